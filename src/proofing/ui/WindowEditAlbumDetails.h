#pragma once
// The album-details dialog: the album's name on the proofing service and its
// client's name, e-mail address and password. OK posts them to the service;
// once it confirms, the values posted go back into the proofing panel and
// the open album, and the dialog closes. Nothing changes before that.
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <memory>

class CCKestrixUpload;
class CCTextField;
class HttpCURLSMBS;
class ZSButtonPicture;

class WindowEditAlbumDetails : public QDialog {
    Q_OBJECT
public:
    explicit WindowEditAlbumDetails(QWidget* parent = nullptr);
    ~WindowEditAlbumDetails() override;

    // The panel that opened the dialog and takes the confirmed values.
    QPointer<CCKestrixUpload> cck;

    CCTextField* TextFieldalbumname() const { return m_albumName; }
    CCTextField* TextFieldclientName() const { return m_clientName; }
    CCTextField* TextFieldclientEmail() const { return m_clientEmail; }
    CCTextField* TextFieldClientPW() const { return m_clientPassword; }
    ZSButtonPicture* WQButtonEditAlbum() const { return m_ok; }
    ZSButtonPicture* WQButtonCancel1() const { return m_cancel; }
    QWidget* ProgressWheel1() const { return m_wheel; }
    HttpCURLSMBS* SocketGalvoEditAlbumDetails() const { return m_socket.get(); }

    void TextFieldalbumname_TextChanged();
    void WQButtonEditAlbum_Action();
    void albumUpdate();
    void SocketGalvoEditAlbumDetails_Done(const QString& reply);
    void WQButtonCancel1_Action() { close(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The request has ended: the wheel goes, OK comes back.
    void editEnded();
    // The service holds the values posted: the message, the values into the
    // panel and the album, the dialog closed.
    void confirmed(const QString& message);
    CCTextField* m_albumName;
    CCTextField* m_clientName;
    CCTextField* m_clientEmail;
    CCTextField* m_clientPassword;
    ZSButtonPicture* m_cancel;
    ZSButtonPicture* m_ok;
    QWidget* m_wheel;
    std::unique_ptr<HttpCURLSMBS> m_socket;
    // What was posted, written back once the service confirms it.
    QStringList m_posted;
};
