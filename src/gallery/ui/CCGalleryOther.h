#pragma once
// The gallery window's file-only panel, for the services the program does
// not upload to (Pixieset, Pic-Time, Pass and "Other ..."): the service's
// logo and a prompt, the picture-size menu, and Upload, which renders every
// spread at the chosen size into "Gallery Files" inside the album's output
// folder, then opens that folder and the service's page and closes the
// window. The run is the upload panel's (GalleryUploadRun): copies of the
// spreads taken when it starts, rendered on its thread, each file moved into
// the folder; Cancel stops it and closes the window.
#include "gallery/GalleryUploadRun.h"
#include "prefs/GalleryObject.h"

#include <QPointer>
#include <QWidget>

class WindowGallery;
class ZSButtonIcon;
class ZSButtonPicture;
class ZSLabelStandard;
class ZSLabelStandardSmall;
class ZSProgressBar;
class ZeelMenu;

class CCGalleryOther : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 600;
    static constexpr int DesignHeight = 317;
    static const QString kFolderName; // "Gallery Files"

    explicit CCGalleryOther(QWidget* parent = nullptr);
    ~CCGalleryOther() override;

    // The chosen service's record; none for "Other ...".
    GalleryObjectPtr currentGO;
    QPointer<WindowGallery> parentwindow;
    // The "Gallery Files" folder of the run under way or last started.
    QString destination;

    // --- controls, in creation order
    ZSLabelStandard* Label4() const { return m_prompt; }
    ZSButtonPicture* ZSButtonPictureCancel() const { return m_cancel; }
    ZSProgressBar* ZSProgressBar1() const { return m_progress; }
    ZSLabelStandardSmall* ZSLabelStandardSmall1() const { return m_status; }
    ZSButtonPicture* ZSButtonPictureUpload() const { return m_upload; }
    ZSButtonPicture* WQButtonConfigureZeel() const { return m_sizeButton; }
    ZeelMenu* ZeelMenu1() const { return m_sizeMenu; }
    // The run: its 700 ms progress timer (TimerProgress) and its thread
    // (ThreadUploading).
    GalleryUploadRun* uploadRun() const { return m_run; }
    ZSButtonIcon* CanvasLogo() const { return m_logo; }

    // --- handlers and methods
    void ZSButtonPictureCancel_Action();
    void ZSButtonPictureUpload_Action();
    void WQButtonConfigureZeel_Action();
    void startUploadProgress();
    void updateProgress(qint64 current, qint64 total, const QString& suffix);
    void finishUploadProgress(const QStringList& errors);
    // The logo and prompt of currentGO's service; replacePictures puts the
    // service's logo on the logo control.
    void UpdateIcons(bool replacePictures);

    // The move of one rendered spread into the folder, as the run's hook:
    // a file of the same name is replaced, a folder or link there is not.
    static GalleryUploadRun::Uploader mover(const QString& folder);
    // The logo picture of a file-only service; empty for any other.
    static QString logoFor(const QString& type);
    // Tests run the progress timer faster than 700 ms.
    void setProgressInterval(int milliseconds);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setRunControlsEnabled(bool enabled);
    void closeWindow();

    ZSLabelStandard* m_prompt;
    ZSButtonPicture* m_cancel;
    ZSProgressBar* m_progress;
    ZSLabelStandardSmall* m_status;
    ZSButtonPicture* m_upload;
    ZSButtonPicture* m_sizeButton;
    ZeelMenu* m_sizeMenu;
    GalleryUploadRun* m_run;
    ZSButtonIcon* m_logo;
    qint64 m_spreads = 0;
};
