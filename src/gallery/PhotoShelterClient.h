#pragma once
// The PhotoShelter leg of the gallery upload panel: sign-in, the reply
// envelope's judge, the collection listing and its tree rows, creation of
// collections and galleries, and the image upload. It works through the
// panel's GalleryPanelHost and lives on the GUI thread; only
// photoShelterUploadPic runs on the upload thread, on a copy of the account.
//
// Every call of the GUI thread waits for its reply while the event loop
// runs; the panel is disabled meanwhile and a second call is refused.
#include "gallery/GalleryAccountListing.h"
#include "gallery/GalleryPanelHost.h"
#include "gallery/GalleryTransferWatch.h"
#include "gallery/PhotoShelterSignIn.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class CurlTransfer;

class PhotoShelterClient : public QObject {
    Q_OBJECT
public:
    explicit PhotoShelterClient(GalleryPanelHost& panel, QObject* parent = nullptr);

    // --- sign-in and envelope ---
    // Signs the account (the panel's current one when none is passed) in,
    // unless renew is false and it holds a token already.
    void photoShelterGetToken(bool renew, const GalleryObjectPtr& account = nullptr);
    // True exactly when the reply is an envelope with status "ok"; shows
    // PhotoShelter's error otherwise.
    // httpStatus: the reply's HTTP status, when known.
    bool photoShelterResultPassed(const QString& reply, int httpStatus = 0);
    // The panel's login check for a PhotoShelter account: false without a
    // token; a lapsed token is renewed (silently unless showMessage).
    bool IsCurrentGalleryAuthed(bool showMessage);

    // --- listing and tree ---
    void photoShelterGetRootCollection(bool isRetry);
    void photoShelterGetChildCollection(const QString& collectionID, int row);
    void photoShelterLoadGrouplist();
    void photoShelterShowJSONObject(const QVariant& children);
    void photoShelterExpandChildren(int row);
    // The PhotoShelter branches of the panel's loadGallery and ExpandRowAll.
    void loadTree();
    void expandRow(int row);
    QVariant photoShelterGroupHierarchy;

    // --- creation ---
    void photoShelterCreateFolder(const QString& name, const QString& description);
    void photoShelterCreateGallery(const QString& name, const QString& description);

    // --- upload (upload thread) ---
    using UploadOutcome = GalleryUploadOutcome;
    // Sends one exported spread into the gallery. account is the run's own
    // copy of the current account; a lapsed token is renewed on it, and the
    // renewal's effects reach the panel's account on the GUI thread.
    // The watch's stop flag ends the transfer (nothing is sent when it is
    // set already); its receiver hears the bytes sent.
    UploadOutcome photoShelterUploadPic(const GalleryObjectPtr& account, const QString& filePath,
                                        const QString& galleryId, const GalleryTransferWatch& watch = {});

    // Whether a request of the GUI thread is waiting for its reply.
    bool busy() const { return m_busy; }

private:
    // Runs a synchronous exchange with the panel disabled; false when one
    // is already waiting (the call is refused).
    bool beginWait();
    void endWait();
    void createItem(const QString& path, const QString& name, const QString& description);
    // The outcome of a sign-in, applied on the GUI thread: token, store,
    // messages, window state.
    void applySignIn(const GalleryObjectPtr& account, const PhotoShelterSignIn::Outcome& outcome, bool announce);
    void forgetRefusedAccount();
    void showListingFailure(const PhotoShelterSignIn::Envelope& envelope);
    // Renews a lapsed token of the run's copy on the upload thread; the
    // panel's account follows on the GUI thread. Empty text on success.
    QString renewOnUploadThread(const GalleryObjectPtr& account);

    // Whether the panel still exists: an upload run keeps the client after
    // the panel (and its window) has gone, and what the run's thread posts
    // back must then leave the panel alone.
    bool panelAlive() const;

    GalleryPanelHost& m_panel;
    std::weak_ptr<const void> m_panelLifetime;
    bool m_busy = false;
    // The root listing a sign-in's word of success waits on.
    GalleryAccountListing m_listing{m_panel};
};
