#pragma once
// The gallery upload panel reaches each service's client through one small
// table of hooks, so the panel holds no service's own code. A service is
// installed by one call that gives its name and a function making the
// service's hooks for one panel:
//
//   GalleryServices::install(QStringLiteral("SmugMug"), &smugMugServiceHooks);
//
// Each panel calls the function once, when it is made, with itself as the
// client's GalleryPanelHost; the hooks it returns live as long as the panel.
// PhotoShelter, SmugMug, ShootProof and Zenfolio are installed from the
// start. Names
// compare without regard to case; installing a name again replaces the
// earlier function (panels made afterwards get the new one).
#include "gallery/GalleryPanelHost.h"
#include "gallery/GalleryUploadRun.h"
#include "gallery/GalleryUploadTarget.h"

#include <functional>
#include <memory>
#include <optional>

struct GalleryServiceHooks {
    // CCGallery.IsCurrentGalleryAuthed for the service: the login check of
    // the panel's current account, renewing what it can; a message on
    // failure only when asked. Runs on the GUI thread.
    std::function<bool(bool showMessage)> isAuthed;
    // The service's branch of CCGallery.loadGallery: sign in when needed and
    // list the account's top level into the tree (status rows included).
    std::function<void()> loadTree;
    // The service's branch of CCGallery.ExpandRowAll: the folder row's
    // children from its row tag, or fetched once and kept there.
    std::function<void(int row)> expandRow;
    // CCGallery.createFolder / createGallery for the service; the parent is
    // the row selected when they run. They report their own failures.
    std::function<void(const QString& name, const QString& description)> createFolder;
    std::function<void(const QString& name, const QString& description)> createGallery;
    // The service choice's sign-in of a newly entered account (which is
    // already the panel's current one): on success the client stores it and
    // switches the window to "gallery".
    std::function<void(const GalleryObjectPtr& account)> signIn;
    // The last leg of a browser authorisation (SmugMug, ShootProof): the
    // code is in the record; showMessage as GalleryPanelHost's finishers.
    std::function<void(bool showMessage, const std::shared_ptr<oAuth>& record)> finishAuthorisation;
    // The upload run's hook for one run, made on the GUI thread when the run
    // starts: bound to the run's own copy of the account and to the target
    // the Upload button accepted. Empty hook: the service has no upload.
    std::function<GalleryUploadRun::Uploader(const GalleryObjectPtr& accountCopy,
                                             const GalleryUploadTarget::Target& target)>
        uploader;
};

namespace GalleryServices {

using Factory = std::function<GalleryServiceHooks(GalleryPanelHost& panel)>;

// Installs (or replaces) the service's hook maker.
void install(const QString& service, Factory factory);
// Removes a service; tests use it to restore the table.
void uninstall(const QString& service);
// The hook maker of the service, or an empty function when none is
// installed.
Factory factory(const QString& service);
// The installed services' names as installed.
QStringList installed();

} // namespace GalleryServices
