#pragma once
// The ShootProof leg of the gallery upload panel: the OAuth 2 sign-in (the
// browser step in WindowShootProofAuth, then the code exchange) and the
// refresh of a lapsed token, the reply check, the event and album listings
// and their tree rows, creation of events and albums, and the photo upload.
// It works through the panel's GalleryPanelHost and lives on the GUI
// thread; only shootProofUploadPic runs on the upload thread, on a copy of
// the account.
//
// Every request is a multipart form post; the GUI thread's wait for the
// reply keeps the event loop running, with the panel disabled and a second
// call refused.
#include "gallery/GalleryAccountListing.h"
#include "gallery/GalleryPanelHost.h"
#include "gallery/GalleryTransferWatch.h"
#include "gallery/ShootProofRequest.h"

#include <QJsonObject>
#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class ShootProofClient : public QObject {
public:
    // The permissions the program asks ShootProof for.
    static const QString kScopes;
    // What the authorisation window says when ShootProof refused the
    // sign-in stored before: why it asks again.
    static const QString kRefusedNote;
    // The report's one line for an upload whose sign-in ShootProof refused,
    // with the one next step: the token is dropped, so Refresh or Upload
    // opens the authorisation again.
    static QString refusedSignInText(int httpStatus);

    explicit ShootProofClient(GalleryPanelHost& panel, QObject* parent = nullptr);

    // Opens the authorisation window for the panel's account (the panel's
    // openShootProofAuthWindow).
    void setAuthWindowOpener(std::function<void()> opener) { m_openAuthWindow = std::move(opener); }

    // --- sign-in ---
    // Signs the account (the panel's current one when none is passed) in:
    // the browser authorisation when it holds no token (always with
    // reauthorise, the token dropped first), else its events are listed.
    void shootProofGetToken(bool reauthorise, const GalleryObjectPtr& account = nullptr);
    void shootProofGetUserAuth(const GalleryObjectPtr& account = nullptr);
    // The last leg after the browser: the record holds the code. Works on
    // the account that owns the record.
    void shootProofFinishTokenAndLoad(bool showMessage, const std::shared_ptr<oAuth>& record = nullptr);
    void shootProofGetAccessToken(const GalleryObjectPtr& account = nullptr);
    void shootProofRefreshAccessToken();
    // True when the reply reports success; a rejected token is dropped from
    // the panel's account, a status other than "ok" or "fail" is shown.
    bool shootProofResultPassed(const QString& reply, bool useStat = true);
    // The panel's login check for a ShootProof account.
    bool IsCurrentGalleryAuthed(bool showMessage);

    // --- listing and tree ---
    void shootProofGetRootCollection(bool flag);
    void shoofProofGetChildren(const QString& eventId, int row);
    void shootProofLoadList(const QVariant& listing);
    void shootProofexpandChildren(int row);
    // The ShootProof branches of the panel's loadGallery and ExpandRowAll.
    void loadTree();
    void expandRow(int row);
    // The last root listing: {"Events": [...]}, or invalid.
    QVariant shootProofGroupHierarchy;

    // --- creation ---
    void shootProofCreateEvent(const QString& name, const QString& description);
    void shootProofCreateAlbum(const QString& name, const QString& description);

    // --- upload (upload thread) ---
    using UploadOutcome = GalleryUploadOutcome;
    // Sends one exported spread to the target: an event id (isEvent), or
    // "albumId,eventId". account is the run's own copy; a lapsed token is
    // refreshed on it, and what that changes reaches the panel's account on
    // the GUI thread. The watch's stop flag ends the transfer.
    UploadOutcome shootProofUploadPic(const GalleryObjectPtr& account, const QString& filePath, const QString& target,
                                      bool isEvent, const GalleryTransferWatch& watch = {});

    bool busy() const { return m_busy; }

private:
    bool beginWait();
    void endWait();
    // One API method's post for the panel's account; the reply or empty,
    // and its HTTP status (0 when none came).
    QString callApi(const QString& method, const ShootProofRequest::Fields& ownFields, int* status);
    // True when the reply passed; otherwise one message says why (lead:
    // what was not done) and a refused token is dropped.
    bool passedOrTold(const QString& lead, const QString& reply, int status);
    // A token the service refused goes from the panel's account.
    void dropRejectedToken(const ShootProofRequest::Verdict& verdict);
    // Calls the method and answers the reply's object when the call passed
    // and the object holds `key`; a missing or failed reply is said in the
    // panel.
    std::optional<QJsonObject> callForObject(const QString& method, const ShootProofRequest::Fields& ownFields,
                                             const QString& key);
    // A token request from the GUI thread: the reply when it passed, else
    // empty with m_tokenFailure saying why (nothing shown: the step that
    // gives up tells it, once).
    QString tokenRequest(const ShootProofRequest::Fields& fields);
    void storeAccount(const GalleryObjectPtr& account, bool save);
    GalleryObjectPtr accountOwning(const std::shared_ptr<oAuth>& record) const;
    // The refresh on the upload thread, on the run's copy; empty on success.
    QString refreshOnUploadThread(const GalleryObjectPtr& account);
    // Posts a copy's token state to the panel's account when it still shows
    // that account (tokenDropped: the service rejected it).
    void followOnGuiThread(const GalleryObjectPtr& account, bool save);
    bool panelAlive() const;

    GalleryPanelHost& m_panel;
    std::weak_ptr<const void> m_panelLifetime;
    std::function<void()> m_openAuthWindow;
    // The account whose authorisation window is open.
    std::weak_ptr<GalleryObject> m_authorising;
    bool m_busy = false;
    QString m_tokenFailure;
    bool m_tokenUnanswered = false; // the last token request got no reply at all
    // The event listing a sign-in's word of success waits on.
    GalleryAccountListing m_listing{m_panel};
};
