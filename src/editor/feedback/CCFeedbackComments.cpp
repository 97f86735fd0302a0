// The feedback panel's comments: loading the current spread's comments (kept
// for three minutes), adding one, and reporting the client's comments read.
#include "editor/feedback/CCFeedback.h"

#include "app/Answers.h"
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"
#include "model/SameAlbum.h"
#include "model/Spread.h"
#include "editor/feedback/FreshClient.h"
#include "proofing/FeedbackReplies.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "widgets/ProgressWheel.h"
#include "widgets/ZSButtonPicture.h"

#include <QLineEdit>

namespace {

constexpr double kCacheSeconds = 180;


} // namespace

void CCFeedback::loadComments(bool force)
{
    ++m_loads;
    fetchComments(force, Marking::MarkShownRead);
}

void CCFeedback::fetchComments(bool force, Marking marking)
{
    FolvaneProject* album = openAlbum();
    const std::shared_ptr<Spread> spread = currentSpread();
    if (!album || !spread)
        return;
    if (album->GalvoAlbID == -1) {
        // Never on the service: comments kept from elsewhere go.
        if (!spread->comments.isEmpty()) {
            spread->comments.clear();
            resetGUI();
        }
        return;
    }
    const double seconds = nowSeconds();
    if (!force && spread->commentAGE + kCacheSeconds > seconds && album->approval) {
        drawComments();
        showIdle(true);
        return;
    }
    loadApproval();
    HttpCURLSMBS* client = freshClient(m_socketGetComments, this);
    const std::weak_ptr<Spread> sent = spread;
    connect(client, &HttpCURLSMBS::Done, this, [this, sentFor = SameAlbum(album), sent, marking](const QString& reply) {
        SocketGalvoGetComments_Done(sentFor, sent, reply, marking);
    });
    GalvoRequests::post(*client, GalvoRequests::spreadComments(album->GalvoAlbID, spread->GalvoSpreadNumber()));
}

void CCFeedback::SocketGalvoGetComments_Done(const SameAlbum& sentFor, const std::weak_ptr<Spread>& spread,
                                             const QString& reply, Marking marking)
{
    FolvaneProject* const album = sentFor.in(openAlbum());
    // Whatever the reply, the panel comes back to its idle face.
    const QString unsure = std::exchange(m_unsureComment, QString());
    bool listed = false;  // the comments came as a list from the service
    bool present = false; // the comment whose post went unanswered is among them
    if (album) {
        const FeedbackReplies::SpreadComments taken = FeedbackReplies::readSpreadComments(reply, now());
        FeedbackReplies::storeSpreadComments(*album, spread.lock(), taken, nowSeconds());
        const bool whole = m_socketGetComments && GalvoRequests::verdict(m_socketGetComments->reply()).answered();
        listed = whole && (taken.kind == FeedbackReplies::SpreadComments::Kind::NoComments
                           || (taken.kind == FeedbackReplies::SpreadComments::Kind::List
                               && reply.contains(QStringLiteral("<<endcomment>>"), Qt::CaseInsensitive)));
        for (const CommentPtr& c : taken.comments)
            present = present || (c && c->author.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0
                                  && c->commentstr == unsure);
    }
    if (unsure.isEmpty() || present) {
        resetGUI(marking);
        return;
    }
    // The comment whose post went unanswered stays in the field: sent
    // again only when the photographer sends it.
    drawComments(marking);
    showIdle(false);
    if (listed)
        Answers::notice(QStringLiteral("Your comment is not among the spread's comments on Galvo, so it did not go: "
                                       "it stays in the field to send again."));
}

void CCFeedback::ZSButtonPicture1_Action()
{
    const QString text = m_comment->text();
    if (text.isEmpty() || text.compare(QLatin1String("Add Comment"), Qt::CaseInsensitive) == 0)
        return;
    addComments();
}

bool CCFeedback::TextFieldComment_KeyDown(const QString& key)
{
    if (!key.isEmpty() && key.at(0).unicode() == 13)
        addComments();
    return false;
}

void CCFeedback::addComments()
{
    // One post at a time: Return while a post is out does nothing.
    if (m_sending)
        return;
    FolvaneProject* album = openAlbum();
    const std::shared_ptr<Spread> spread = currentSpread();
    if (!ccs || !spread)
        return;
    if (!album || album->GalvoAlbID < 1) {
        Answers::notice(QStringLiteral("You have not synced this album to Galvo yet."));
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
    if (spread->GalvoSpreadNumber() < 1) {
        Answers::notice(QStringLiteral("We are going to sync this Spread online first before you can comment."));
        spread->SynchToGalvo();
        return;
    }
    m_sending = true;
    m_send->setEnabled(false);
    m_wheel->setVisible(true);
    HttpCURLSMBS* client = freshClient(m_socketAddComment, this);
    const std::weak_ptr<Spread> sent = spread;
    connect(client, &HttpCURLSMBS::Done, this,
            [this, sentFor = SameAlbum(album), sent](const QString& reply) { SocketAddComment_Done(sentFor, sent, reply); });
    GalvoRequests::post(*client, GalvoRequests::addComment(album->GalvoAlbID, spread->GalvoSpreadNumber(), m_comment->text()));
}

void CCFeedback::SocketAddComment_Done(const SameAlbum& sentFor, const std::weak_ptr<Spread>& spread,
                                       const QString& reply)
{
    const bool stillOpen = sentFor.is(openAlbum());
    m_sending = false;
    const Net::ReplyVerdict verdict =
        m_socketAddComment ? GalvoRequests::verdict(m_socketAddComment->reply()) : Net::ReplyVerdict{Net::ReplyVerdict::Kind::Answered, {}};
    if (!verdict.answered() && stillOpen) {
        if (verdict.unknown()) {
            // Galvo may hold the comment: the spread's comments, fetched
            // again, tell, before the photographer sends it a second time.
            Answers::notice(GalvoRequests::didNotSay(QStringLiteral("took your comment"), verdict.cause)
                            + QStringLiteral(" The spread's comments are fetched again: if yours is among them, it "
                                             "went."));
            m_unsureComment = m_comment->text();
            if (const std::shared_ptr<Spread> commented = spread.lock())
                commented->commentAGE = -1;
            loadComments(true);
            return;
        }
        Answers::notice(QStringLiteral("The comment was not posted to Galvo: ") + verdict.cause
                        + QStringLiteral(". It stays in the field to send again."));
        showIdle(false);
        return;
    }
    const FeedbackReplies::Outcome outcome = FeedbackReplies::addCommentReply(reply);
    if (outcome.kind == FeedbackReplies::Outcome::Kind::Done && stillOpen) {
        // The commented spread's kept list lacks the new comment: it is
        // fetched anew when shown. The current spread is fetched back now,
        // and that reply brings the panel back to idle.
        if (const std::shared_ptr<Spread> commented = spread.lock())
            commented->commentAGE = -1;
        loadComments(true);
        return;
    }
    if (outcome.kind == FeedbackReplies::Outcome::Kind::Message && stillOpen)
        Answers::notice(outcome.text);
    // The typed comment stays, so a failed post can be sent again.
    showIdle(false);
}

void CCFeedback::updateReadComments()
{
    FolvaneProject* album = openAlbum();
    if (!album || album->GalvoAlbID < 1)
        return;
    m_readMarks->queue().gather(*album);
    m_readMarks->post();
}

void CCFeedback::askMarksAgain(const QSet<qint64>& albums)
{
    FolvaneProject* album = openAlbum();
    if (!album || !albums.contains(album->GalvoAlbID))
        return;
    // Every spread's kept comments are fetched anew when shown; the one on
    // show now.
    for (const auto& spread : album->Spreads)
        if (spread)
            spread->commentAGE = -1;
    if (currentSpread())
        fetchComments(true, Marking::LeaveMarks);
}
