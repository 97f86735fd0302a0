#pragma once
// The gallery window "Send To Gallery": one at a time, made on first use
// and again after it was closed, beside the main window and not modal. It
// shows one of three panels: the service choice (CCGalleryChoices1), the
// upload panel (CCGallery1) or the file-only export (CCGalleryOther1), and
// keeps what they share: the account, the chosen picture size, the run's
// failure lines and the main window. It has no close button; Escape is the
// shown panel's Cancel. Closing it during an upload or an export (a quit,
// the window manager) stops the run, and the window closes once it has
// ended. Closing it brings the main window back to the album editor.
#include "gallery/GalleryUploadRun.h"
#include "prefs/GalleryObject.h"

#include <QDialog>
#include <QStringList>

class CCGallery;
class CCGalleryChoices;
class CCGalleryOther;
class GalleryMainHost;
class WorkWindow;

class WindowGallery : public QDialog {
    Q_OBJECT
public:
    // The one window, made (as a child window of parent) when there is none.
    static WindowGallery* window(QWidget* parent = nullptr);
    // The window when one is open, else null.
    static WindowGallery* existing();
    ~WindowGallery() override;

    GalleryObjectPtr currentgallery;
    QStringList errors;
    QString size;
    GalleryMainHost* wm = nullptr;

    CCGalleryChoices* CCGalleryChoices1() const { return m_choices; }
    CCGallery* CCGallery1() const { return m_panel; }
    CCGalleryOther* CCGalleryOther1() const { return m_other; }

    // Links the panels, empties the size, hands the account to the upload
    // panel and sets the choice up again.
    void setup();
    // "gallery": the upload panel, its tree loaded; "other": the file-only
    // export; anything else: the service choice, with the service (when it
    // is one of the choice's) as its choice.
    void setccstate(const QString& state, const QString& service);
    // The state shown: "gallery", "other" or "choices".
    QString ccstate() const { return m_state; }

    // The project file of the album open now, as its records name it
    // (FolvaneProject::recordsFile); empty when none is, or it was never
    // saved.
    QString albumFile() const;
    // The identity of the album open now (see FolvaneProject::identity):
    // the one its file holds, else the one made from its file, which the
    // album's next save writes; nothing of the album is written. Empty
    // when no album is open.
    QString albumIdentity();
    // The photographer said the open album's file is the album a record of
    // an earlier upload was made for: the album takes that identity
    // (FolvaneProject::becomesAlbum), which its next save writes. False
    // when no album is open or it had that identity already.
    bool takeRecordedIdentity(const QString& identity);
    // The name of the album open now, for the records that tell it once it
    // has gone should no album file hold its identity; empty when none is
    // open.
    QString albumName() const;
    // The upload run's job, taken now on the GUI thread: a copy of the open
    // album's spreads, its output size and resolution, the chosen size.
    // False (nothing set) when no album is open.
    bool uploadJob(GalleryUploadRun::Job& job) const;
    // Renders spread `index` of the open album at the chosen size into
    // `folder`; the file, or an empty text (a line added to errors).
    QString exportSpread(int index, const QString& folder);
    // The name, or the name with "1" added until no stored gallery account
    // has it (names compare without regard to case).
    static QString CheckForDuplicateName(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape: the window closes as the shown panel's Cancel closes it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit WindowGallery(QWidget* parent);

    CCGalleryChoices* m_choices;
    CCGallery* m_panel;
    CCGalleryOther* m_other;
    // The runs of both panels end the window alike.
    WorkWindow* m_work = nullptr;
    QString m_state = QStringLiteral("choices");
};
