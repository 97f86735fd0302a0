#pragma once
// The SmugMug leg of the gallery upload panel: OAuth 1.0a signing, the
// two-legged sign-in with the browser step between, the folder and album
// listings and their tree rows, creation of folders and albums, and the
// image upload. It works through the panel's GalleryPanelHost and lives on
// the GUI thread; only smugMugUploadPic runs on the upload thread, on a
// copy of the account.
//
// Every call of the GUI thread waits for its reply while the event loop
// runs; the panel is disabled meanwhile and a second call is refused.
#include "gallery/GalleryAccountListing.h"
#include "gallery/GalleryPanelHost.h"
#include "gallery/GalleryTransferWatch.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

class OAuthLoopback;

class SmugMugClient : public QObject {
    Q_OBJECT
public:
    // How long SmugMug is waited for, in seconds: the token legs, the
    // listings, the nickname, creation, and how long an upload may go
    // without a byte moving. One table, which tests shorten.
    struct Waits {
        int token = 40;
        int listing = 50;
        int user = 25;
        int create = 30;
        int uploadStall = 60;
    };
    static Waits& waits();

    explicit SmugMugClient(GalleryPanelHost& panel, QObject* parent = nullptr);
    ~SmugMugClient() override;

    // Opens the authorisation window for the panel's account (the panel
    // installs WindowSmugMugAuth::openFor); listener is the loopback whose
    // address went out as oauth_callback, or null.
    using AuthWindowOpener = std::function<void(OAuthLoopback* listener)>;
    void setAuthWindowOpener(AuthWindowOpener opener) { m_openAuthWindow = std::move(opener); }

    // --- signing and reply check ---
    // The Authorization value for a request of the current account.
    QString smugMugGetAuthHeader(const QString& url, const QString& method);
    // The same for the given record (the upload's copy).
    static QString authHeaderFor(oAuth& record, const QString& url, const QString& method);
    // True when the reply reports success; shows SmugMug's text otherwise.
    bool smugMugResultPassed(const QString& text, bool statMode);

    // --- sign-in ---
    void smugMugGetToken(bool reauthorise);
    void smugMugGetRequestToken();
    void smugMugGetUserAuth();
    void smugMugFinishTokenAndLoad(bool announce);
    void smugMugGetAccessToken();
    // The panel's login check for a SmugMug account.
    bool IsCurrentGalleryAuthed(bool showMessage);

    // --- listing and tree ---
    void SmugMugGetRootCollection(bool flag);
    void SmugMugGetChildren(const QString& uri, int row);
    void smugMugGetUserName();
    void smugMugLoadList(const QVariant& listing);
    void smugMugexpandChildren(int row);
    // The SmugMug branches of the panel's loadGallery and of ExpandRowAll
    // (and DeleteChildrenRows).
    void loadTree();
    void expandRow(int row);
    QVariant smugMugGroupHierarchy;

    // --- creation ---
    void smugMugCreateFolder(const QString& name, const QString& description);
    void smugMugCreateAlbum(const QString& name, const QString& description);
    // The URL names of the two kinds of item.
    static QString folderUrlName(const QString& name);
    static QString albumNiceName(const QString& name);

    // --- upload (upload thread) ---
    using UploadOutcome = GalleryUploadOutcome;
    // Sends one exported spread into the album. account is the run's own
    // copy of the current account. The watch's stop flag ends the transfer;
    // its receiver hears the bytes sent.
    UploadOutcome smugMugUploadPic(const GalleryObjectPtr& account, const QString& filePath, const QString& albumUri,
                                   const GalleryTransferWatch& watch = {});

    bool busy() const { return m_busy; }

private:
    bool beginWait();
    void endWait();
    // One token leg's exchange: the reply (empty when none came); *failure
    // says why it holds no tokens when the exchange failed (nothing is shown:
    // the step that gives up tells it, once).
    QString tokenExchange(const QString& signedUrl, QString* failure);
    // A signed GET of the API with "Accept: application/json"; *status gets
    // the reply's HTTP status (0 when none came).
    QString signedGet(const QString& url, int timeoutSeconds, int* status = nullptr);
    // The folders and albums of one level: the listing object, or an
    // invalid QVariant. rejected tells a rejected token in the folders reply
    // when that case applies (root listing).
    QVariant listLevel(const QString& path, bool rootListing, bool& rejected);
    void createItem(const QString& suffix, const QString& body);
    QString parentPath();
    void refreshAfterFolder();
    void refreshAfterAlbum();

    GalleryPanelHost& m_panel;
    bool m_busy = false;
    // Why the last token leg brought no token; told once, by the step
    // that gives up on it.
    QString m_tokenFailure;
    // The HTTP status with which the root listing refused the token.
    int m_rejectedStatus = 0;
    // The root listing a sign-in's word of success waits on.
    GalleryAccountListing m_listing{m_panel};
    AuthWindowOpener m_openAuthWindow;
    QPointer<OAuthLoopback> m_listener;
};
