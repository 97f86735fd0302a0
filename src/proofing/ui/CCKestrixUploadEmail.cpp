// The proofing panel's client e-mail: the template pop-ups, the merge of the
// client's details into the body, the album-name rule, and the e-mail posted
// to the maker's relay (at the end of an upload or a sync, or from Send).
#include "proofing/ui/CCKestrixUpload.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/EmailSyntax.h"
#include "app/SettingsSource.h"
#include "net/HttpCURLSMBS.h"
#include "prefs/Preferences.h"
#include "proofing/AlbumNameRule.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingLogin.h"
#include "proofing/UnansweredWork.h"
#include "proofing/ui/KestrixHost.h"
#include "proofing/ui/WindowEmailTemplates.h"
#include "widgets/WQTextArea.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/SystemBeep.h"

#include <QLabel>

namespace {

const QString kManageTemplates = QStringLiteral("Manage email templates...");
const QString kEmailing = QStringLiteral("Emailing the client... ");
const QString kEmailSent = QStringLiteral("Email sent ");
const QString kSendFailed = QStringLiteral("We were unable to send the email.  Please try again later. - ");

bool isAllGood(const QString& reply) { return GalvoRequests::isWord(reply, QStringLiteral("all good")); }

// What the relay's reply says of the mail, for a message; empty when it was
// sent. The mail's record was written before it was sent: a mail whose
// answer never came whole may have gone, and its record stays, so that
// sending that message again is asked first; any other answer settles it.
QString mailNotSent(const HttpReply& exchange, const QString& reply, const UnansweredWork::Mail& mail)
{
    const Net::ReplyVerdict verdict = GalvoRequests::verdict(exchange);
    if (verdict.answered() && isAllGood(reply)) {
        UnansweredWork::mailSettled(mail);
        return QString();
    }
    if (verdict.unknown())
        return GalvoRequests::didNotSay(QStringLiteral("sent the email to ") + mail.to, verdict.cause)
               + QStringLiteral(" Please check with your client before you send it again.");
    UnansweredWork::mailSettled(mail);
    if (verdict.notDone())
        return QStringLiteral("We were unable to send the email: ") + verdict.cause
               + QStringLiteral(". Please try again later.");
    return kSendFailed + GalvoRequests::serverText(reply);
}

} // namespace

// --- Templates

void CCKestrixUpload::ZSPopup1_Change(const QString& text) { chooseTemplate(m_popup1, text, true); }

void CCKestrixUpload::ZSPopup2_Change(const QString& text) { chooseTemplate(m_popup2, text, false); }

void CCKestrixUpload::chooseTemplate(ZSPopup* popup, const QString& text, bool newFace)
{
    if (text.compare(kManageTemplates, Qt::CaseInsensitive) == 0) {
        openTemplateManager(popup);
        return;
    }
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return;
    for (const QString& option : popup->Options) {
        if (option.compare(text, Qt::CaseInsensitive) != 0)
            continue;
        currentEmailTemplate = prefs->getEmailTemplate(option);
        hasEmailTemplate = true;
        if (newFace)
            loadEmailTemplate();
        else
            loadEmailTemplateExisting();
        return;
    }
}

void CCKestrixUpload::openTemplateManager(ZSPopup* popup)
{
    auto* manager = new WindowEmailTemplates(window());
    manager->ccku = this;
    const int row = hasEmailTemplate ? int(popup->Options.indexOf(currentEmailTemplate.name)) : -1;
    manager->selectRow(row);
    manager->show();
    manager->raise();
    popup->setCurrentText(hasEmailTemplate ? currentEmailTemplate.name : QString());
}

void CCKestrixUpload::setBody(WQTextArea* area, QString& lastMerged, const QString& merged)
{
    // A rebuild that comes out as before keeps what the user typed in the
    // body (a change of the album name, which no tag carries, for one).
    if (!lastMerged.isNull() && merged == lastMerged)
        return;
    area->clear();
    area->setPlainText(merged);
    lastMerged = merged;
}

void CCKestrixUpload::buildEmailBody()
{
    if (!hasEmailTemplate)
        return;
    setBody(m_body, m_lastMergedNew,
            currentEmailTemplate.getMergedBody(m_clientName->textDefault(), getLoginLink(), photographerName(),
                                               m_clientEmail->textDefault().trimmed(),
                                               m_clientPassword->textDefault()));
}

void CCKestrixUpload::buildEmailBodyExisting()
{
    if (!hasEmailTemplate)
        return;
    setBody(m_bodyExisting, m_lastMergedExisting,
            currentEmailTemplate.getMergedBody(clientName, getLoginLink(), photographerName(), clientEmail, clientPass));
}

void CCKestrixUpload::loadEmailTemplate()
{
    if (!hasEmailTemplate)
        return;
    m_subject->setTextDefault(currentEmailTemplate.subject);
    m_body->clear();
    m_lastMergedNew = QString();
    buildEmailBody();
}

void CCKestrixUpload::loadEmailTemplateExisting()
{
    if (!hasEmailTemplate)
        return;
    m_subjectExisting->setTextDefault(currentEmailTemplate.subject);
    m_bodyExisting->clear();
    m_lastMergedExisting = QString();
    buildEmailBodyExisting();
}

// --- The form's fields

void CCKestrixUpload::TextFieldAlbumName_TextChanged()
{
    // Setting the cleaned text runs this handler again, so a text with both
    // characters loses its "/" first and its "," in the nested run.
    if (const auto step = AlbumNameRule::step(m_albumName->textDefault())) {
        Answers::notice(step->message);
        m_albumName->setTextDefault(step->cleaned);
    }
    buildEmailBody();
}

void CCKestrixUpload::TextFieldClientEmailExisting_TextChanged() { buildEmailBodyExisting(); }

// --- Sending

void CCKestrixUpload::emailClient(const QString& to, const QString& subject, const QString& body, const QString&)
{
    // Nothing sent, no reply to end the chain with.
    if (!sendEmail(*m_socketForEmail, to, subject, body))
        emailpostsynch = false;
}

void CCKestrixUpload::emailClientSync(const QString& to, const QString& subject, const QString& body, const QString&)
{
    if (sendEmail(*m_socketForEmailSync, to, subject, body)) {
        m_emailSyncOut = true;
        refreshBusyButtons();
    }
}

bool CCKestrixUpload::sendEmail(HttpCURLSMBS& socket, const QString& to, const QString& subject, const QString& body)
{
    if (!GalvoRequests::serverAddressOrTell())
        return false;
    // Nothing goes out: no line says it is being sent.
    if (subject.compare(QStringLiteral("Album revision 132"), Qt::CaseInsensitive) == 0) {
        SystemBeep::beep();
        Answers::notice(QStringLiteral("We can't let you send this email!"));
        return false;
    }
    QString address = to;
    QString subjectText = subject;
    QString bodyText = body;
    if (to.isEmpty() && subject.isEmpty() && body.isEmpty() && !m_clientEmail->textDefault().isEmpty()) {
        address = m_clientEmail->textDefault().trimmed();
        subjectText = QStringLiteral("Your Album has been updated!");
        bodyText = QStringList{
            QStringLiteral("Hi ") + m_clientName->textDefault() + QLatin1Char(','),
            QStringLiteral("Your Album has been uploaded is ready for your review. To access, please use the "
                           "following link."),
            ProofingLogin::loginLink(GalvoAccount::instance().GalvoAdminId),
            QString(),
            QStringLiteral("Username: ") + address,
            QStringLiteral("Password: ") + m_clientPassword->textDefault(),
            QString(),
            QStringLiteral("Enjoy!"),
        }.join(u'\n');
    } else if (to.isEmpty()) {
        return false;
    }
    const UnansweredWork::Mail mail{address, subjectText, bodyText};
    // This very message may have gone already: it goes again only when
    // asked for, and the answer settles it ("No": the client has it, or is
    // not to get it again).
    if (UnansweredWork::mailMayHaveGone(mail)
        && !Answers::yesNo(QStringLiteral("The email to ") + address
                           + QStringLiteral(" may have gone already: Galvo did not say whether it sent it. Send it "
                                            "again?"))) {
        UnansweredWork::mailSettled(mail);
        return false;
    }
    // Recorded before it goes: should the answer be lost, even to a kill,
    // the record says this message may have gone.
    QString problem;
    if (!UnansweredWork::mailSending(mail, &problem)) {
        Answers::notice(QStringLiteral("The email to ") + address
                        + QStringLiteral(" was not sent: Folvane could not write down that it is sending it (") + problem
                        + QStringLiteral("), and without that it could not tell, should Galvo's answer be lost, "
                                         "whether the mail went."));
        return false;
    }
    for (QLabel* status : {m_status, m_status2}) {
        status->setVisible(true);
        status->setText(kEmailing);
    }
    (&socket == m_socketForEmail.get() ? m_mailOut : m_mailSyncOut) = mail;
    Preferences* prefs = appContext().prefs;
    const QString from = prefs ? prefs->getValue(QStringLiteral("galvoAdminEmail")).toString() : QString();
    GalvoRequests::post(socket, GalvoRequests::emailRelay(
                                    address, SettingsSource::instance().value(QStringLiteral("relayAccessValue")),
                                    subjectText, bodyText, from));
    return true;
}

void CCKestrixUpload::endMailLine(bool sent)
{
    // The line says what is so: the mail sent, or nothing once it is no
    // longer being sent.
    for (QLabel* status : {m_status, m_status2}) {
        if (sent) {
            status->setText(kEmailSent);
        } else if (status->text() == kEmailing) {
            status->clear();
            status->setVisible(false);
        }
    }
}

void CCKestrixUpload::socketForEmail_Done(const QString& reply)
{
    const bool endsChain = std::exchange(emailpostsynch, false);
    const QString failed = mailNotSent(m_socketForEmail->reply(), reply, m_mailOut);
    endMailLine(failed.isEmpty());
    if (!failed.isEmpty()) {
        // The mail ends an upload or a sync whose spreads did go up: that is
        // said with it.
        Answers::notice(endsChain ? failed + QLatin1Char(' ') + m_chainWentUp : failed);
        return;
    }
    if (!endsChain)
        return;
    // A new album's first upload made the album; only a sync synced one.
    Answers::notice(m_chainWasUpload ? QStringLiteral("Album uploaded and email sent ;-)")
                                     : QStringLiteral("Album synced and email sent ;-)"));
    leaveToEditor(true);
}

void CCKestrixUpload::socketForEmailSync_Done(const QString& reply)
{
    m_emailSyncOut = false;
    refreshBusyButtons();
    const QString failed = mailNotSent(m_socketForEmailSync->reply(), reply, m_mailSyncOut);
    if (!failed.isEmpty()) {
        endMailLine(false);
        Answers::notice(failed);
        return;
    }
    Answers::notice(QStringLiteral("Email Sent ;-)"));
    endMailLine(true);
    leaveToEditor(false);
}

void CCKestrixUpload::ZSButtonPicture3_Action()
{
    if (m_emailSyncOut)
        return; // the e-mail is already on its way
    const QString email = m_clientEmailExisting->textDefault().trimmed();
    if (!EmailSyntax::isWellFormed(email)) {
        Answers::notice(QStringLiteral("Invalid Email"));
        m_clientEmailExisting->TextField1()->setFocus();
        return;
    }
    saveGalvoFields(false);
    if (!tagsAreResolved()) {
        Answers::notice(QStringLiteral("Please check your email body before sending"));
        return;
    }
    if (const QString blank = blankMailText(m_subjectExisting->textDefault(), m_bodyExisting->toPlainText(), false);
        !blank.isEmpty()) {
        Answers::notice(blank);
        return;
    }
    emailClientSync(email, m_subjectExisting->textDefault(), m_bodyExisting->toPlainText(), QString());
}
