#pragma once
// The gallery window's service choice: the gallery services in a pop-up
// (stored accounts first, then every service once, "Other ..." last), the
// login rows a service signs in with (PhotoShelter: e-mail address and
// password, Zenfolio: user name and password, unless an account is stored),
// and OK and Cancel. OK reuses a stored account (the upload panel), starts
// the sign-in of a new one through the upload panel, or hands over to the
// file-only panel for the services without upload.
#include "prefs/GalleryObject.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class CCTextFieldSmall;
class QLabel;
class WindowGallery;
class ZSButtonPicture;
class ZSLabelLight;
class ZSPopup;

class CCGalleryChoices : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 600;
    static constexpr int DesignHeight = 313;
    // The fixed list, in its order.
    static const QStringList kServices;
    // The example address shown in an empty e-mail field.
    static const QString kEmailCue;

    explicit CCGalleryChoices(QWidget* parent = nullptr);

    QPointer<WindowGallery> parentwindow;

    // --- controls, in creation order
    ZSButtonPicture* ZSButtonPictureOK() const { return m_ok; }
    ZSButtonPicture* ZSButtonPictureCancel() const { return m_cancel; }
    ZSLabelLight* ZSLabelPassword() const { return m_passwordLabel; }
    CCTextFieldSmall* Textfieldpassword() const { return m_password; }
    CCTextFieldSmall* Textfieldusername() const { return m_username; }
    ZSLabelLight* ZSLabelUsername() const { return m_usernameLabel; }
    ZSPopup* ZSPopupGalleryCompanies() const { return m_services; }
    ZSLabelLight* ZSLabelUsername1() const { return m_providerLabel; }
    QLabel* Label6() const { return m_heading; }

    // --- handlers
    void ZSButtonPictureOK_Action();
    void ZSButtonPictureCancel_Action();
    void ZSPopupGalleryCompanies_Change(const QString& text);
    void Event_Open();

    // --- methods (the flags have no effect)
    void getdefaults();
    void populateGalleryDetails();
    void setup(bool flag);
    void rezorGallerytime();
    void TestConnection() {}
    void UpdateFieldLabels(bool flag);
    // The login form shown anew for an account whose password was missing
    // or refused: its name or address filled in, the password field empty,
    // the focus in the first field still empty.
    void signInAgainAs(const QString& username);

private:
    void mapValuesTocurrentgallery();
    // The framework's standard message box (one OK button).
    void tell(const QString& text);

    ZSButtonPicture* m_ok;
    ZSButtonPicture* m_cancel;
    ZSLabelLight* m_passwordLabel;
    CCTextFieldSmall* m_password;
    CCTextFieldSmall* m_username;
    ZSLabelLight* m_usernameLabel;
    ZSPopup* m_services;
    ZSLabelLight* m_providerLabel;
    QLabel* m_heading;
};
