#pragma once
// The proofing panel: signs in to the proofing service with the stored
// login (or asks for one), then shows the new-album face (the album's name,
// the client's details, the invitation e-mail and the album's spreads) or,
// for an album the service holds, the existing-album face (the client's
// e-mail, the e-mail to the client and the list of the client's feedback).
// Its form texts are kept in the preferences between openings.
//
// Upload puts the open album on the service spread by spread, Sync sends
// every spread of a linked album again, Send e-mails the client from a
// template, and the heading's buttons delete the album on the service or
// edit its details. Each kind of request has its own HTTP client, so a reply
// always reaches the handler of its kind.
#include "prefs/EmailTemplate.h"
#include "proofing/FeedbackRow.h"
#include "proofing/MadeAlbumOwner.h"
#include "net/ReplyVerdict.h"
#include "proofing/ServiceLookup.h"
#include "proofing/SpreadNumberCheck.h"
#include "proofing/StoppedAlbumInsert.h"
#include "proofing/UnansweredWork.h"
#include "model/SameAlbum.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class CCTextFieldSmall;
class QLabel;
class ProofSpreadList;
class WorkFolder;
class QTimer;
class Spread;
class VQCheckBox;
class ZSProgressBar;
class FeedbackList;
class FolvaneProject;
class HTTPSocketVQ;
class HttpCURLSMBS;
class KestrixHost;
class QAction;
struct SpreadProofImages;
class QMenu;
class ReadMarkPosts;
class WQTextArea;
class ZSButtonIcon;
class ZSButtonPicture;
class ZSLabelHeading;
class ZSLabelLight;
class ZSPopup;

class CCKestrixUpload : public QWidget {
    Q_OBJECT
public:
    // What an Upload pressed asks for.
    struct UploadAsked {
        QString albumName, clientName, clientEmail, passcode;
    };
    explicit CCKestrixUpload(QWidget* parent = nullptr);
    ~CCKestrixUpload() override;

    static constexpr int DesignWidth = 695;
    static constexpr int DesignHeight = 600;

    // The main window; set by it before every Setup.
    KestrixHost* wm = nullptr;
    // The open album as the panel sees it (takeOpenAlbum).
    FolvaneProject* cp = nullptr;
    EmailTemplate currentEmailTemplate;
    bool hasEmailTemplate = false;
    // The album's name on the service and the client's details, as the
    // account reply gives them.
    QString albumname, clientEmail, clientName, clientPass;
    // The e-mail being sent ends an upload or a sync.
    bool emailpostsynch = false;
    // What the upload or sync whose mail is out sent: "Album synced: 3 of 3
    // spreads went up to Galvo."
    QString m_chainWentUp;
    // The chain the mail ends made a new album on the service (an Upload),
    // or sent the spreads of a linked one (a Sync).
    bool m_chainWasUpload = false;
    // The album's spread numbers joined by ",", written when a sync ends.
    QString listOfSpreadNums;
    // The next spread of the upload chain and of the sync chain.
    int spreadsNewIndex = 0;
    int spreadsSyncIndex = 0;

    // --- Sign-in
    void Setup();
    void LoginAndLoadGalvoData();
    void SocketGetAllData_Done(const QString& reply);
    // The client login page of the account.
    QString getLoginLink() const;
    // Logout: what is under way stopped as Cancel stops it (and told), the
    // stored login and account state emptied, both faces hidden, the
    // sign-in window shown.
    void ZSLabelLight1_MouseUp();
    void ZSButtonIconHeading_Action();
    // The window closes: the editor's current spread is drawn anew.
    void Event_Close();

    // --- After sign-in
    void SetupPostAuth();
    void SynchAlbumDetails();
    void buildEmailBody();
    void buildEmailBodyExisting();
    void loadEmailTemplate();
    void loadEmailTemplateExisting();

    // --- Upload of a new album
    void ZSButtonPictureUpload_Action();
    bool tagsAreResolved() const;
    void SocketInsertAlbum_Done(const QString& reply);
    void UploadNextSpread();
    void SocketUploadSpread_Done(const QString& reply);

    // --- Sync of a linked album
    void ZSButtonPictureSynch_Action();
    void SynchNextSpread();
    void SocketSyncSpread_Done(const QString& reply);
    // The read marks set in the feedback list go to Galvo, by the one way
    // every view of the comments sends them.
    void updateReadComments();
    ReadMarkPosts* readMarks() const { return m_readMarks; }

    // --- Client e-mail
    void emailClient(const QString& to, const QString& subject, const QString& body, const QString& extra);
    void emailClientSync(const QString& to, const QString& subject, const QString& body, const QString& extra);
    void socketForEmail_Done(const QString& reply);
    void socketForEmailSync_Done(const QString& reply);
    void ZSButtonPicture3_Action();

    // --- Templates and the form's fields
    void ZSPopup1_Change(const QString& text);
    void ZSPopup2_Change(const QString& text);
    void TextFieldAlbumName_TextChanged();
    void TextFieldClientEmailExisting_TextChanged();

    // --- Delete and edit of the album on the service
    void ZSButtonPictureDelete_Action() { deleteAlbum(); }
    void deleteAlbum();
    void SocketGalvoDeleteAlbum_Done(const QString& reply);
    void ZSButtonPictureEdit_Action();
    // The edit dialog's confirmed values written back into the panel.
    void albumDetailsUpdated(const QString& newAlbumName, const QString& newClientName,
                             const QString& newClientEmail, const QString& newClientPass);
    // The service has no album with the linked id any more: said, and the
    // album unlinked (the account's album count set when known, ≥ 0).
    void albumGoneFromService(qint64 albumCount);

    // No action.
    void LogIntoGalvo(bool) {}

    // --- Feedback rows
    void loadAlbum();
    // A page of album-comment records (the older text feed).
    void SocketGalvoGetComments_PageReceived(const QString& content);

    // --- Feedback list events
    bool ListboxAlbumGalvoNotifications_CellClick(int row);
    bool ListboxAlbumGalvoNotifications_ConstructContextualMenu(QMenu* base);
    bool ListboxAlbumGalvoNotifications_ContextualMenuAction(QAction* hitItem);
    void ListboxAlbumGalvoNotifications_DoubleClick();

    // --- Form persistence
    void saveGalvoFields(bool newAlbumFace);
    void loadGalvoFields(bool newAlbumFace);
    // The cancel buttons of the new-album and the existing-album face.
    void ZSButtonPicture4_Action();
    void ZSButtonPicture5_Action();
    // An upload, a sync or an album insert is under way.
    bool working() const { return m_chain != Chain::None || m_insertOut; }
    // The shown face's Cancel: what runs stops, the photographer is told
    // how far it got, and the window is asked to close.
    void leave();

    // Controls.
    ZSButtonIcon* ZSButtonIconHeading() const { return m_heading; }
    ZSLabelLight* ZSLabelLight1() const { return m_link; }
    QWidget* ProgressWheel1() const { return m_wheel; }
    QWidget* CanvasNew() const { return m_canvasNew; }
    QWidget* CanvasExisting() const { return m_canvasExisting; }
    CCTextFieldSmall* TextFieldAlbumName() const { return m_albumName; }
    CCTextFieldSmall* TextFieldClientName() const { return m_clientName; }
    CCTextFieldSmall* TextFieldClientEmail() const { return m_clientEmail; }
    CCTextFieldSmall* TextFieldClientPassword() const { return m_clientPassword; }
    CCTextFieldSmall* CCTextFieldSubject() const { return m_subject; }
    WQTextArea* TextAreaBody() const { return m_body; }
    ZSPopup* ZSPopup1() const { return m_popup1; }
    ProofSpreadList* Listbox1() const { return m_spreadList; }
    ZSButtonPicture* ZSButtonPicture4() const { return m_cancelNew; }
    ZSPopup* ZSPopup2() const { return m_popup2; }
    CCTextFieldSmall* TextFieldClientEmailExisting() const { return m_clientEmailExisting; }
    CCTextFieldSmall* CCTextFieldSubjectExisting() const { return m_subjectExisting; }
    WQTextArea* TextAreaBodyExisting() const { return m_bodyExisting; }
    ZSLabelHeading* ZSLabelHeadingExisting() const { return m_headingExisting; }
    FeedbackList* ListboxAlbumGalvoNotifications() const { return m_feedback; }
    ZSButtonPicture* ZSButtonPicture5() const { return m_cancelExisting; }
    HttpCURLSMBS* SocketGetAllData() const { return m_socketGetAllData.get(); }
    ZSButtonPicture* ZSButtonPictureUpload() const { return m_upload; }
    VQCheckBox* VQCheckBox1() const { return m_emailNew; }
    QLabel* LabelStatus() const { return m_status; }
    ZSProgressBar* ProgressBar1() const { return m_bar; }
    ZSButtonPicture* ZSButtonPictureSynch() const { return m_sync; }
    ZSLabelHeading* ZSLabelHeading2() const { return m_heading2; }
    ZSProgressBar* ProgressBar2() const { return m_bar2; }
    QLabel* LabelStatus2() const { return m_status2; }
    ZSButtonPicture* ZSButtonPictureDelete() const { return m_delete; }
    ZSButtonPicture* ZSButtonPictureEdit() const { return m_edit; }
    ZSButtonPicture* ZSButtonPicture3() const { return m_send; }
    VQCheckBox* VQCheckBox2() const { return m_emailExisting; }
    HttpCURLSMBS* SocketInsertAlbum() const { return m_socketInsertAlbum.get(); }
    HttpCURLSMBS* SocketUploadSpread() const { return m_socketUploadSpread.get(); }
    HttpCURLSMBS* SocketSyncSpread() const { return m_socketSyncSpread.get(); }
    HttpCURLSMBS* SocketGalvoDeleteAlbum() const { return m_socketDeleteAlbum.get(); }
    HttpCURLSMBS* socketForEmail() const { return m_socketForEmail.get(); }
    HttpCURLSMBS* socketForEmailSync() const { return m_socketForEmailSync.get(); }
    HTTPSocketVQ* SocketGalvoGetComments() const { return m_socketGalvoGetComments; }
    // The private folder of the running upload or sync chain (made again
    // should it be removed meanwhile); empty when none runs.
    QString chainFolder() const;

signals:
    // The panel asks its window to close (the cancel buttons, the end of an
    // upload, a sync or an e-mail).
    void closeRequested();
    // The sign-in window is to be shown for this panel.
    void signInRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateNewFace();
    void CreateExistingFace();
    void signInPrompt();
    // After a sign-in that found the server out of reach.
    void serverOutOfReach();
    void placeFace(QWidget* face);
    void addFeedbackRows(const QList<FeedbackRow>& rows);
    // The comment records of the feedback list's rows.
    QList<CommentPtr> listedComments() const;
    // Galvo may or may not hold marks sent on these albums: the open one's
    // comments are asked for, and the list takes Galvo's read marks.
    void askListedMarksAgain(const QSet<qint64>& albums);
    void SocketReadMarks_Done(const QString& reply);
    void newAllDataSocket();
    QString photographerName() const;

    enum class Chain { None, Upload, Sync };
    std::unique_ptr<HttpCURLSMBS> newSocket(const char* name, void (CCKestrixUpload::*handler)(const QString&));
    // The request out on the client is abandoned: its reply is dropped.
    void abandon(std::unique_ptr<HttpCURLSMBS>& socket, const char* name,
                 void (CCKestrixUpload::*handler)(const QString&));
    void startChain(Chain chain);
    // Ends the running chain: its folder goes, its buttons come back.
    void endChain();
    // Cancel: the chain stops, the request out is abandoned (an album
    // insert's is handed over, see handOverInsert).
    void abandonChain();
    // The album insert out is given up by the panel, not by the service,
    // which may still make the album: its reply is awaited apart from the
    // panel, which may go before it comes.
    void handOverInsert();
    // What Cancel tells of the chain it stops (how many spreads went up);
    // empty when none runs.
    QString cancelledChainText() const;
    void scheduleStep(void (CCKestrixUpload::*step)());
    void refreshBusyButtons();
    // cp becomes the album open in the main window now.
    void takeOpenAlbum();
    // cp is still the album open in the main window: the very album taken,
    // not another opened since.
    bool projectStillOpen() const;
    static bool hasMergeTag(const QString& body);
    // What keeps a client mail of this subject and body from going (no
    // subject, no message: no template is stored after Restore Defaults),
    // in the photographer's words; empty when it can go. `byCheckBox`: the
    // mail goes because "Email your client…" is ticked, which can be
    // unticked instead.
    static QString blankMailText(const QString& subject, const QString& body, bool byCheckBox);
    void hideUploadProgress();
    void hideSyncProgress();
    // A spread of the upload failed: the chain ends, the album stays linked
    // and the linked album's face shows.
    void uploadStopped();
    // A spread of the chain was not taken, or its answer was lost: the chain
    // ends with one message naming the cause and how many spreads went up.
    // A refusal in the service's own words first asks what the service
    // holds (the album may be gone there).
    // `sentAs`: what the request answered sent for the spread.
    void spreadNotTaken(Chain chain, const std::shared_ptr<Spread>& sent, const Net::ReplyVerdict& verdict,
                        const QString& reply, SpreadNumberCheck::Sent sentAs = SpreadNumberCheck::Sent::Picture);
    // The album on show is no longer the one the chain sends into (a Save
    // As under another name made it a new album, linked to no Galvo album):
    // the chain ends, sending nothing more, and one message says what went
    // up, where the Galvo album stays and what the photographer can do.
    // False while the album is still the chain's.
    bool albumLeftTheChain();
    // Renders the spread and posts its picture into the linked album under
    // the number it has now; when its pictures cannot be made, the chain
    // ends, told why.
    void postSyncSpread(const std::shared_ptr<Spread>& spread, int index, SpreadNumberCheck::Sent sentAs);
    // The sync's spread Galvo answered "nothing" for (SpreadNumberCheck):
    // its place alone is sent, or its picture as a new spread.
    void AskWhetherGalvoHoldsSpread();
    void SendCheckedSpreadAsNew();
    // The delete's unlink: the album unlinked, the panel's details emptied,
    // the new-album face laid out; the account's count set when given.
    void unlinkAlbum(std::optional<qint64> albumCount);
    // The delete request has ended.
    void deleteAnswered();
    // Before an album is made, Galvo is asked what it holds. With the
    // record of an earlier upload of this album (`unanswered`): which album
    // it made (its answer lost), or whether the album its answer named is
    // still there; then the upload goes on into that album, makes one, or
    // asks. Without: which albums the account holds, so that an album of
    // this name for this client that no file here is linked to is asked
    // about, and what was listed before the send proves later which album
    // the insert made, should its answer be lost.
    void askGalvoFirst(const std::optional<UnansweredWork::AlbumInsert>& unanswered, const UploadAsked& asked);
    // What the album files and records here hold of Galvo's albums, read
    // from those files beside the window (one may lie on a disk that does
    // not answer), in turn with the saves that record them: the claims on
    // the albums Galvo listed (when the question needs them) and, for an
    // earlier upload of this album, whether the file it was sent from holds
    // this album too. Until it comes Upload and Sync wait, and a wait for a
    // disk is said in the status line.
    struct FilesLooked {
        std::optional<QList<MadeAlbumOwner::Claim>> claims;
        bool anotherFileHoldsIt = false;
        bool ranOut = false; // no memory to look
    };
    void lookAtTheFilesThen(const ServiceLookup::Answer& answer,
                            const std::optional<UnansweredWork::AlbumInsert>& unanswered, const UploadAsked& asked,
                            bool alreadyAsked);
    void decideOnEarlierUpload(const UnansweredWork::AlbumInsert& unanswered, const ServiceLookup::Answer& answer,
                               const UploadAsked& asked, const FilesLooked& looked);
    void insertAfterLooking(const ServiceLookup::Answer& answer, const UploadAsked& asked, bool alreadyAsked,
                            const FilesLooked& looked);
    // A look before the album is made has ended (Galvo's answer, the files
    // read): Upload and Sync no longer wait; true when the upload goes on,
    // its sign-in and its album still those it began with.
    bool lookEndedForTheUpload(int round, const QString& album);
    // The listing the Upload's question goes by: Galvo's answer now, else
    // the one of this run's sign-in.
    static std::optional<QList<ServiceLookup::ListedAlbum>> listedNow(const ServiceLookup::Answer& answer);
    // Galvo holds albums of the upload's name that may be for its client
    // (`alike`; `claims`: who here holds which): the photographer says
    // whether this album goes on into the one nobody here holds, another is
    // made, or nothing is sent.
    struct AlikeChoice {
        qint64 into = 0; // the album to go on into; 0: make another (unless stop)
        bool stop = false;
    };
    AlikeChoice askAboutAlike(const QList<ServiceLookup::ListedAlbum>& alike,
                              const QList<MadeAlbumOwner::Claim>& claims, const UploadAsked& asked);
    // The photographer chose to go on into the album Galvo holds: every
    // spread goes into it, and what else it held goes at the chain's end.
    void uploadIntoHeldAlbum(qint64 albumId, const UploadAsked& asked, const QList<qint64>& held, bool listed);
    // The open album is the service's album of this id from now on (countIt:
    // the account has one album more), and its spreads go up into it;
    // mayHoldSpreads: an earlier run into it may have left spreads there,
    // which go at the chain's end.
    void albumMadeOnService(qint64 albumId, bool countIt, bool mayHoldSpreads);
    void showUploadStarting(const QString& albumName);
    // Upload and sync end alike: the existing face shows, the album is saved
    // and its revision posted; then the client e-mail or the login page.
    void finishChain(Chain chain, bool emailWanted, CCTextFieldSmall* to, CCTextFieldSmall* subject, WQTextArea* body);
    void leaveToEditor(bool openLoginPage);
    void showStepFault(const SpreadProofImages& images);
    void chooseTemplate(ZSPopup* popup, const QString& text, bool newFace);
    void openTemplateManager(ZSPopup* popup);
    void setBody(WQTextArea* area, QString& lastMerged, const QString& merged);
    // True when the e-mail was posted.
    bool sendEmail(HttpCURLSMBS& socket, const QString& to, const QString& subject, const QString& body);
    // The e-mail's request has ended: the status lines say it was sent, or
    // no longer say it is being sent.
    void endMailLine(bool sent);
    void rebuildSpreadList(FolvaneProject& album);

    Chain m_chain = Chain::None;
    // The Galvo album the chain sends into, and the album file it sends
    // for, as they were when it started.
    qint64 m_chainAlbumId = -1;
    QString m_chainFile;
    std::unique_ptr<WorkFolder> m_chainFolder;
    std::weak_ptr<Spread> m_sentSpread;
    // What the sync's request out sent for m_sentSpread.
    SpreadNumberCheck::Sent m_sentAs = SpreadNumberCheck::Sent::Picture;
    // The sync's spread Galvo answered "nothing" for, asked about next.
    std::weak_ptr<Spread> m_checkedSpread;
    QTimer* m_stepTimer = nullptr;
    // While the files are looked at: says a wait for a disk.
    QTimer* m_filesWait = nullptr;
    void (CCKestrixUpload::*m_nextStep)() = nullptr;
    bool m_insertOut = false;
    // What the album insert out sent.
    StoppedAlbumInsert::Upload m_insertUpload;
    // The next Upload makes the album without looking for a lost insert's
    // (the photographer asked for it).
    bool m_makeAnew = false;
    // The photographer has just said to make the album: the next Upload
    // asks nothing of the albums alike that Galvo holds.
    bool m_madeAnewAsked = false;
    // The upload chain runs into an album that may hold spreads of an
    // earlier run.
    bool m_intoHeldAlbum = false;
    // Cancel was pressed: the panel's window is closing.
    bool m_leaving = false;
    bool m_emailSyncOut = false;
    bool m_deleteOut = false;
    // The service is being asked what it holds (before an Upload, after a
    // refused spread): Upload and Sync wait.
    bool m_lookupOut = false;
    // Counts the sign-outs: a look-up's answer that comes after one (its
    // sign-in ended) starts no work.
    int m_signInRound = 0;
    // The album cp was taken as (takeOpenAlbum).
    SameAlbum m_cpTaken;
    // The recipient, subject and body of the e-mail last posted through each
    // of the two clients (the chain's, the Send button's).
    UnansweredWork::Mail m_mailOut, m_mailSyncOut;
    // The merged body each face last showed: a rebuild to the same text
    // leaves the face's body (and the user's edits) alone.
    QString m_lastMergedNew, m_lastMergedExisting;

    ZSButtonIcon* m_heading = nullptr;
    ZSLabelLight* m_link = nullptr;
    QWidget* m_wheel = nullptr;
    QWidget* m_canvasNew = nullptr;
    QWidget* m_canvasExisting = nullptr;
    CCTextFieldSmall* m_albumName = nullptr;
    CCTextFieldSmall* m_clientName = nullptr;
    CCTextFieldSmall* m_clientEmail = nullptr;
    CCTextFieldSmall* m_clientPassword = nullptr;
    CCTextFieldSmall* m_subject = nullptr;
    WQTextArea* m_body = nullptr;
    ZSPopup* m_popup1 = nullptr;
    ZSButtonPicture* m_cancelNew = nullptr;
    ZSPopup* m_popup2 = nullptr;
    CCTextFieldSmall* m_clientEmailExisting = nullptr;
    CCTextFieldSmall* m_subjectExisting = nullptr;
    WQTextArea* m_bodyExisting = nullptr;
    ZSLabelHeading* m_headingExisting = nullptr;
    FeedbackList* m_feedback = nullptr;
    ZSButtonPicture* m_cancelExisting = nullptr;
    ProofSpreadList* m_spreadList = nullptr;
    ZSButtonPicture* m_upload = nullptr;
    VQCheckBox* m_emailNew = nullptr;
    QLabel* m_status = nullptr;
    ZSProgressBar* m_bar = nullptr;
    ZSButtonPicture* m_sync = nullptr;
    ZSLabelHeading* m_heading2 = nullptr;
    ZSProgressBar* m_bar2 = nullptr;
    QLabel* m_status2 = nullptr;
    ZSButtonPicture* m_delete = nullptr;
    ZSButtonPicture* m_edit = nullptr;
    ZSButtonPicture* m_send = nullptr;
    VQCheckBox* m_emailExisting = nullptr;
    std::unique_ptr<HttpCURLSMBS> m_socketInsertAlbum;
    std::unique_ptr<HttpCURLSMBS> m_socketUploadSpread;
    std::unique_ptr<HttpCURLSMBS> m_socketSyncSpread;
    std::unique_ptr<HttpCURLSMBS> m_socketDeleteAlbum;
    std::unique_ptr<HttpCURLSMBS> m_socketForEmail;
    std::unique_ptr<HttpCURLSMBS> m_socketForEmailSync;
    std::unique_ptr<HttpCURLSMBS> m_socketGetAllData;
    ReadMarkPosts* m_readMarks = nullptr;
    // Asks for the album's comments once Galvo left read marks untold.
    std::unique_ptr<HttpCURLSMBS> m_socketReadMarks;
    // The older socket whose pages feed the text comments; nothing starts a
    // request on it.
    HTTPSocketVQ* m_socketGalvoGetComments = nullptr;
};
