#pragma once
// The proofing panel: signs in to the proofing service with the stored
// login (or asks for one), then shows the new-album face (the album's name,
// the client's details, the invitation e-mail and the album's spreads) or,
// for an album the service holds, the existing-album face (the client's
// e-mail, the e-mail to the client and the list of the client's feedback).
// Its form texts are kept in the preferences between openings.
//
// This panel holds the sign-in, the faces after sign-in, the feedback list
// and the form persistence; the upload, sync, delete and e-mail buttons of
// the faces belong to the album upload work.
#include "prefs/EmailTemplate.h"
#include "proofing/FeedbackRow.h"

#include <QDateTime>
#include <QWidget>

#include <memory>

class CCTextFieldSmall;
class FeedbackList;
class FolvaneProject;
class HTTPSocketVQ;
class HttpCURLSMBS;
class KestrixHost;
class QAction;
class QListWidget;
class QMenu;
class WQTextArea;
class ZSButtonIcon;
class ZSButtonPicture;
class ZSLabelHeading;
class ZSLabelLight;
class ZSPopup;

class CCKestrixUpload : public QWidget {
    Q_OBJECT
public:
    explicit CCKestrixUpload(QWidget* parent = nullptr);
    ~CCKestrixUpload() override;

    static constexpr int DesignWidth = 695;
    static constexpr int DesignHeight = 600;

    // The main window; set by it before every Setup.
    KestrixHost* wm = nullptr;
    // The open album as the panel sees it.
    FolvaneProject* cp = nullptr;
    EmailTemplate currentEmailTemplate;
    bool hasEmailTemplate = false;
    // The album's name on the service and the client's details, as the
    // account reply gives them.
    QString albumname, clientEmail, clientName, clientPass;

    // --- Sign-in
    void Setup();
    void LoginAndLoadGalvoData();
    void SocketGetAllData_Done(const QString& reply);
    // The client login page of the account.
    QString getLoginLink() const;
    // Logout: the stored login and account state emptied, both faces hidden,
    // the sign-in window shown.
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
    QListWidget* Listbox1() const { return m_spreadList; }
    ZSButtonPicture* ZSButtonPicture4() const { return m_cancelNew; }
    ZSPopup* ZSPopup2() const { return m_popup2; }
    CCTextFieldSmall* TextFieldClientEmailExisting() const { return m_clientEmailExisting; }
    CCTextFieldSmall* CCTextFieldSubjectExisting() const { return m_subjectExisting; }
    WQTextArea* TextAreaBodyExisting() const { return m_bodyExisting; }
    ZSLabelHeading* ZSLabelHeadingExisting() const { return m_headingExisting; }
    FeedbackList* ListboxAlbumGalvoNotifications() const { return m_feedback; }
    ZSButtonPicture* ZSButtonPicture5() const { return m_cancelExisting; }
    HttpCURLSMBS* SocketGetAllData() const { return m_socketGetAllData.get(); }

signals:
    // The panel asks its window to close (the cancel buttons).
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
    void placeFace(QWidget* face);
    void addFeedbackRows(const QList<FeedbackRow>& rows);
    void newAllDataSocket();
    QString photographerName() const;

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
    QListWidget* m_spreadList = nullptr;
    ZSButtonPicture* m_cancelNew = nullptr;
    ZSPopup* m_popup2 = nullptr;
    CCTextFieldSmall* m_clientEmailExisting = nullptr;
    CCTextFieldSmall* m_subjectExisting = nullptr;
    WQTextArea* m_bodyExisting = nullptr;
    ZSLabelHeading* m_headingExisting = nullptr;
    FeedbackList* m_feedback = nullptr;
    ZSButtonPicture* m_cancelExisting = nullptr;
    std::unique_ptr<HttpCURLSMBS> m_socketGetAllData;
    // The older socket whose pages feed the text comments; nothing starts a
    // request on it.
    HTTPSocketVQ* m_socketGalvoGetComments = nullptr;
};
