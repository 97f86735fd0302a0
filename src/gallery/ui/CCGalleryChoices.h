#pragma once
// The gallery window's service choice, in its least form: a PhotoShelter
// account's e-mail address and password and a Connect button. A stored
// PhotoShelter account fills the fields; Connect takes the account over as
// the window's and signs in through the upload panel, which switches the
// window to its "gallery" state when the sign-in is good.
#include "prefs/GalleryObject.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class WindowGallery;
class ZSButtonPicture;
class ZSLabelStandard;

class CCGalleryChoices : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 600;
    static constexpr int DesignHeight = 313;

    explicit CCGalleryChoices(QWidget* parent = nullptr);

    QPointer<WindowGallery> parentwindow;

    QLineEdit* TextFieldEmail() const { return m_email; }
    QLineEdit* TextFieldPassword() const { return m_password; }
    ZSButtonPicture* ZSButtonPictureConnect() const { return m_connect; }
    ZSButtonPicture* ZSButtonPictureCancel() const { return m_cancel; }

    // Fills the fields from the stored PhotoShelter account, if any.
    void setup(bool unused);
    void ZSButtonPictureConnect_Action();

    // The stored PhotoShelter account, or null.
    static GalleryObjectPtr storedAccount();

private:
    ZSLabelStandard* m_heading;
    ZSLabelStandard* m_explanation;
    QLineEdit* m_email;
    QLineEdit* m_password;
    ZSButtonPicture* m_connect;
    ZSButtonPicture* m_cancel;
};
