#pragma once
// The Zenfolio leg of the gallery upload panel: the JSON-RPC call with its
// sign-in and error handling, the group hierarchy as tree rows (one level
// at a time, without further requests), creation of groups and photo sets,
// and the image upload. It works through the panel's GalleryPanelHost and
// lives on the GUI thread; only zenUploadPic runs on the upload thread, on
// a copy of the account.
//
// Every call of the GUI thread waits for its reply while the event loop
// runs; the panel is disabled meanwhile and a second call is refused.
#include "gallery/GalleryAccountListing.h"
#include "gallery/GalleryPanelHost.h"
#include "gallery/GalleryTransferWatch.h"
#include "gallery/ZenfolioRpc.h"

#include <QJsonValue>
#include <QObject>
#include <QVariant>

class ZenfolioClient : public QObject {
    Q_OBJECT
public:
    // How long Zenfolio is waited for, in seconds: a call, and how long an
    // upload may go without a byte moving. One table, which tests shorten.
    struct Waits {
        int call = 20;
        int uploadStall = 60;
    };
    static Waits& waits();
    // A sign-in's token counts as lapsed this long after it was given.
    static constexpr qint64 kTokenLifetimeSeconds = 82800;

    explicit ZenfolioClient(GalleryPanelHost& panel, QObject* parent = nullptr);

    // --- the call ---
    // One JSON-RPC call for the account (the panel's current one when none
    // is passed; passing one marks the interactive sign-in of the service
    // choice). The parameters go as the list given, each as its own type.
    void zenJSONRPC(const QString& method, const ZenfolioRpc::Params& params, qint64 id, bool omitToken,
                    const GalleryObjectPtr& account = nullptr);
    static QString zenConvertIDtoString(const QString& text);
    // The service choice's sign-in for a new account (also the panel's
    // current one): AuthenticatePlain with its user name and password.
    void zenSignIn(const GalleryObjectPtr& account);
    // The panel's login check for a Zenfolio account.
    bool IsCurrentGalleryAuthed(bool showMessage);

    QString zenUserAgent = QStringLiteral("Pindral integration with Zenfolio");
    QString zenJSONDataRaw;
    bool zenJsonErrored = false;
    QVariant zenGroupHierarchy; // a QJsonObject, or invalid (nil)

    // --- tree ---
    void zenGetGroupHierarchy();
    void zenLoadGrouplist();
    // Appends the rows of a group, a photo set or an array of them.
    void zenShowJSONObject(const QVariant& item);
    // The Zenfolio branches of the panel's loadGallery and ExpandRowAll.
    void loadTree();
    void expandRow(int row);
    // The nearest folder row above row whose depth is one less; -1 if none.
    int getParentRow(int row) const;

    // --- creation ---
    void ZenCreateFolder(const QString& name, const QString& description);
    void ZenCreateGallery(const QString& name, const QString& description);

    // --- upload (upload thread) ---
    using UploadOutcome = GalleryUploadOutcome;
    // Sends one exported spread to the photo set's upload address. account
    // is the run's own copy of the current account; a missing or lapsed
    // token is renewed on it, and the renewal's effects reach the panel's
    // account on the GUI thread.
    UploadOutcome zenUploadPic(const GalleryObjectPtr& account, const QString& filePath, const QString& uploadUrl,
                               const GalleryTransferWatch& watch = {});
    // Whether the address is https on one of the configured upload hosts.
    static bool isUploadAddress(const QString& uploadUrl);

    bool busy() const { return m_busy; }

private:
    bool beginWait();
    void endWait();
    void handleSignIn(const GalleryObjectPtr& account, const QJsonObject& reply, bool interactive);
    void forgetAccount(const GalleryObjectPtr& account);
    // The account holds a password to sign in with; otherwise that is told,
    // the account is forgotten and the choice asks again.
    bool passwordHeld(const GalleryObjectPtr& account);
    // Rows for one item: appended at the end, or (when expanding) inserted
    // one after the other below the expanded row.
    struct Placement {
        bool inserting = false;
        int next = 0;
        int depth = 0;
    };
    void showItem(const QJsonValue& item, Placement& at);
    void addRow(const QString& text, bool folder, Placement& at);
    void createItem(const QString& method, const QString& name, const QString& description);
    // Renews the token of the run's copy on the upload thread; empty text on
    // success, else the report's line.
    QString renewOnUploadThread(const GalleryObjectPtr& account);

    GalleryPanelHost& m_panel;
    bool m_busy = false;
    // The tree load a sign-in's word of success waits on.
    GalleryAccountListing m_listing{m_panel};
};
