// The feedback panel's approval box: the album's approval asked with every
// fetch of comments, and set by the photographer after a question.
#include "editor/feedback/CCFeedback.h"

#include "app/Answers.h"
#include "model/FolvaneProject.h"
#include "model/SameAlbum.h"
#include "model/Spread.h"
#include "editor/feedback/FreshClient.h"
#include "proofing/Approval.h"
#include "proofing/FeedbackReplies.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "widgets/controls/VQCheckBox.h"

namespace {


const QString kNotSynced = QStringLiteral("You have not synced this album to Galvo yet.");

} // namespace

void CCFeedback::loadApproval()
{
    FolvaneProject* album = openAlbum();
    const std::shared_ptr<Spread> spread = currentSpread();
    if (!album || !spread)
        return;
    album->approval = std::make_shared<Approval>();
    HttpCURLSMBS* client = freshClient(m_socketGetApproval, this);
    connect(client, &HttpCURLSMBS::Done, this,
            [this, sentFor = SameAlbum(album)](const QString& reply) { SocketGetApproval_Done(sentFor, reply); });
    GalvoRequests::post(*client, GalvoRequests::approval(album->GalvoAlbID, spread->GalvoSpreadNumber()));
}

void CCFeedback::SocketGetApproval_Done(const SameAlbum& sentFor, const QString& reply)
{
    FolvaneProject* album = sentFor.in(openAlbum());
    if (!album || !album->approval)
        return;
    FeedbackReplies::takeApproval(*album->approval, reply);
    m_approval->setState(album->approval->approved);
}

void CCFeedback::VQCheckBox1_valuedChanged()
{
    FolvaneProject* album = openAlbum();
    if (!album || album->GalvoAlbID <= 0) {
        Answers::notice(kNotSynced);
        return;
    }
    if (!album->approval) {
        Answers::notice(QStringLiteral("We have not finished loading approval data yet, try again in a minute"));
        return;
    }
    if (Answers::yesNo(QStringLiteral("This is usually done by your client.  Still want to continue?"))) {
        album->approval->approved = m_approval->state();
        UpdateApproval();
    } else {
        m_approval->setState(!m_approval->state());
    }
}

void CCFeedback::UpdateApproval()
{
    FolvaneProject* album = openAlbum();
    if (!album || album->GalvoAlbID == -1)
        return;
    if (album->GalvoAlbID < 1) {
        Answers::notice(kNotSynced);
        return;
    }
    // Without an address nobody can be signed in: the address is the cause.
    if (!GalvoRequests::serverAddressOrTell())
        return;
    const GalvoAccount& account = GalvoAccount::instance();
    if (account.GalvoAdminId < 1 || !account.galvoAuthed) {
        Answers::notice(QStringLiteral("You have not logged in to Galvo yet."));
        return;
    }
    const bool approved = album->approval && album->approval->approved;
    HttpCURLSMBS* client = freshClient(m_socketSetApproval, this);
    connect(client, &HttpCURLSMBS::Done, this,
            [this, sentFor = SameAlbum(album)](const QString& reply) { SocketSetApproval_Done(sentFor, reply); });
    GalvoRequests::post(*client, GalvoRequests::setApproval(album->GalvoAlbID, approved));
}

void CCFeedback::SocketSetApproval_Done(const SameAlbum& sentFor, const QString& reply)
{
    FolvaneProject* album = sentFor.in(openAlbum());
    if (!album)
        return;
    if (const Net::ReplyVerdict verdict = m_socketSetApproval ? GalvoRequests::verdict(m_socketSetApproval->reply())
                                                              : Net::ReplyVerdict{Net::ReplyVerdict::Kind::Answered, {}};
        !verdict.answered()) {
        // The box shows what Galvo holds, asked again, not what was asked.
        Answers::notice(verdict.unknown()
                            ? GalvoRequests::didNotSay(QStringLiteral("set the album's approval"), verdict.cause)
                                  + QStringLiteral(" The approval shown is asked of Galvo again.")
                            : QStringLiteral("The approval was not set on Galvo: ") + verdict.cause
                                  + QStringLiteral(". The approval shown is asked of Galvo again."));
        loadApproval();
        return;
    }
    const FeedbackReplies::Outcome outcome = FeedbackReplies::setApprovalReply(reply);
    if (outcome.kind == FeedbackReplies::Outcome::Kind::Message)
        Answers::notice(outcome.text);
    else if (outcome.kind == FeedbackReplies::Outcome::Kind::Done)
        m_approval->setCaption(outcome.text);
}
