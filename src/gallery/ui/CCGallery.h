#pragma once
// The gallery upload panel: the connected account's folders and galleries
// as a tree, the new-folder and new-gallery buttons, the size menu, and the
// upload of every spread of the open album to the selected gallery, with
// progress and Cancel. It sits in the gallery window (WindowGallery) and is
// shown in the window's "gallery" state.
//
// Everything a service does is reached through that service's hooks
// (GalleryServices): the panel is each client's GalleryPanelHost and holds
// one set of hooks per installed service, made when the panel is made.
#include "gallery/GalleryPanelHost.h"
#include "gallery/GalleryPicturesNow.h"
#include "gallery/GalleryServices.h"
#include "gallery/GalleryUnansweredSpreads.h"
#include "gallery/GalleryUploadRun.h"

#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>

class GalleryLinkLabel;
class GalleryTreeList;
class GalleryUploadRun;
class QLabel;
class WindowGallery;
class ZSButtonIcon;
class ZSButtonPicture;
class ZSLabelStandardSmall;
class ZSProgressBar;
class ZeelMenu;

class CCGallery : public QWidget, public GalleryPanelHost {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 600;
    static constexpr int DesignHeight = 513;

    explicit CCGallery(QWidget* parent = nullptr);
    ~CCGallery() override;

    // --- members
    GalleryObjectPtr currentGOAccount; // CCGallery.currentGO
    QPointer<WindowGallery> parentwindow;
    QString currentalbumurl;
    bool disclosureclicked = false;
    // The upload target copied from the selected row when a run starts.
    QVariant currentcelltagforThread;

    // --- controls, in creation order
    QLabel* Label4() const { return m_heading; }
    ZSButtonPicture* ZSButtonPictureCancel() const { return m_cancel; }
    ZSProgressBar* ZSProgressBar1() const { return m_progress; }
    ZSLabelStandardSmall* ZSLabelStandardSmall1() const { return m_status; }
    ZSButtonPicture* ZSButtonPictureUpload() const { return m_upload; }
    ZSButtonPicture* WQButtonConfigureZeel() const { return m_sizeButton; }
    ZeelMenu* ZeelMenu1() const { return m_sizeMenu; }
    // The run: its 700 ms progress timer (TimerProgress) and its thread
    // (ThreadUploading) live in it.
    GalleryUploadRun* uploadRun() const { return m_run; }
    ZSLabelStandardSmall* ZSLabelRefresh1() const;
    ZSButtonIcon* CanvasLogo() const { return m_logo; }
    GalleryTreeList* JSONList() const { return m_tree; }
    ZSButtonIcon* CanvasGalleryFolder() const { return m_newFolder; }
    ZSButtonIcon* CanvasGallery() const { return m_newGallery; }
    ZSLabelStandardSmall* ZSLabelRefresh() const;
    ZSLabelStandardSmall* ZSLabelRefresh2() const;

    // --- handlers
    void ZSButtonPictureCancel_Action();
    // The run under way stops; its report follows.
    void stopUpload();
    void ZSButtonPictureUpload_Action();
    void WQButtonConfigureZeel_Action();
    void JSONList_ExpandRow(int row);
    // True consumes the click (no selection).
    bool JSONList_CellClick(int row, int column, int x, int y);
    void JSONList_CollapseRow(int row);
    // True: the menu with "Open This Gallery" is to be shown.
    bool JSONList_ConstructContextualMenu(int x, int y);
    void JSONList_ContextualMenuAction(const QString& item);
    bool JSONList_MouseDown(int x, int y);
    void CanvasGalleryFolder_Action();
    void CanvasGallery_Action();
    void ZSLabelRefresh_MouseUp();
    void ZSLabelRefresh2_MouseUp();

    // --- methods
    void ExpandRowAll(int row);
    void DeleteChildrenRows(int row) { ExpandRowAll(row); }
    int getParentRow(int row) const;
    QString getURLfromRow(int row) const;
    bool IsCurrentGalleryAuthed(bool showMessage);
    void startUploadProgress();
    // The Upload's look-up of its records is under way (startUploadProgress).
    bool lookingUp() const { return m_lookingUp; }
    void updateProgress(qint64 current, qint64 total, const QString& suffix);
    void finishUploadProgress(const QStringList& errors);
    void UpdateIcons(bool withLogo);
    // The service choice's sign-in of a newly entered account.
    void signInNewAccount(const GalleryObjectPtr& account);

    // The service's hooks for the panel's account; null when the service is
    // not installed (or there is no account).
    const GalleryServiceHooks* hooks() const;
    // Tests run the progress timer faster than 700 ms.
    void setProgressInterval(int milliseconds);

    // --- GalleryPanelHost
    GalleryObjectPtr currentGO() const override { return currentGOAccount; }
    int ListIndex() const override;
    int ListCount() const override;
    int LastIndex() const override;
    void DeleteAllRows() override;
    void AddRow(const QString& text) override;
    void AddStatusRow(const QString& text) override;
    void AddFolder(const QString& text) override;
    void InsertRow(int index, const QString& text, int depth) override;
    void InsertFolder(int index, const QString& text, int depth) override;
    QString CellText(int row) const override;
    QVariant CellTag(int row) const override;
    void setCellTag(int row, const QVariant& tag) override;
    QVariant RowTag(int row) const override;
    void setRowTag(int row, const QVariant& tag) override;
    int RowDepth(int row) const override;
    bool Expanded(int row) const override;
    void setExpanded(int row, bool expanded) override;
    void setListEnabled(bool enabled) override;
    void setPanelEnabled(bool enabled) override;
    void loadGallery(bool flag) override;
    void setccstate(const QString& state, const QString& service) override;
    void refillChoices() override;
    void updateChoiceFieldLabels() override;
    void signInAgainAs(const QString& username) override;
    void createFolder(const QString& name, const QString& description) override;
    void createGallery(const QString& name, const QString& description) override;
    void smugMugFinishTokenAndLoad(bool showMessage) override;
    void shootProofFinishTokenAndLoad(bool showMessage, const std::shared_ptr<oAuth>& record) override;
    void openSmugMugAuthWindow(OAuthLoopback* listener) override;
    void openShootProofAuthWindow() override;
    void authorisationWindowClosed() override;
    QWidget* panelWidget() const override { return const_cast<CCGallery*>(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void presentMessage(const QString& text, const QString& title) override;

private:
    void CreateControls();
    // The Upload once its records are looked up: the question they call for,
    // then the run.
    void continueUpload(GalleryUploadRun::Job job, const GalleryUnansweredSpreads::LookUp& found,
                        const GalleryPicturesNow::Compared& compared, const QString& album, const QString& file,
                        const QString& place, int row, const QString& albumName);
    // Once the records are looked up: the album's spreads compared with
    // what the record says they sent, then continueUpload.
    void compareThenContinue(const std::shared_ptr<GalleryUploadRun::Job>& pending,
                             const GalleryUnansweredSpreads::LookUp& found, const QString& album,
                             const QString& file, const QString& place, int row, const QString& albumName);
    // The look-up makes the `spread`-th (from 1) of the `of` spreads it
    // compares.
    void showPicturesCompared(int spread, int of);
    // Before that question: the records of earlier uploads to the place
    // whose file Folvane cannot prove this album's are asked about
    // (GalleryRecordOwner). True to go on; false when the photographer
    // cancelled, or the Upload began again because the album took the
    // identity such a record was made for.
    bool settleRecordOwners(const QList<GalleryUnansweredSpreads::Unproven>& unproven, const QString& file);
    QString service() const;
    void setUploadControlsEnabled(bool enabled);
    // The status line goes with the run it told of.
    void clearRunStatus();
    void showRowMenu(const QPoint& position);
    void closeWindow();

    QLabel* m_heading = nullptr;
    ZSButtonPicture* m_cancel = nullptr;
    ZSProgressBar* m_progress = nullptr;
    ZSLabelStandardSmall* m_status = nullptr;
    ZSButtonPicture* m_upload = nullptr;
    ZSButtonPicture* m_sizeButton = nullptr;
    ZeelMenu* m_sizeMenu = nullptr;
    GalleryUploadRun* m_run = nullptr;
    bool m_lookingUp = false;
    // Set as the panel goes: the Upload's look-up under way (off the
    // window's thread) makes no more spreads.
    std::shared_ptr<std::atomic<bool>> m_panelGone = std::make_shared<std::atomic<bool>>(false);
    // While the look-up makes spreads, the status line counts them.
    QTimer* m_lookUpTicker = nullptr;
    ZSLabelStandardSmall* m_instruction = nullptr;
    ZSButtonIcon* m_logo = nullptr;
    GalleryTreeList* m_tree = nullptr;
    ZSButtonIcon* m_newFolder = nullptr;
    ZSButtonIcon* m_newGallery = nullptr;
    GalleryLinkLabel* m_refresh = nullptr;
    GalleryLinkLabel* m_unlink = nullptr;

    // One set of hooks per installed service, by the service's name in
    // lower case.
    QMap<QString, GalleryServiceHooks> m_services;
    // The service of the run under way, for its report.
    QString m_runService;
    // The account whose run the status line tells of: another account on
    // the panel (an unlink and a sign-in elsewhere) finds the line gone.
    GalleryObjectPtr m_statusAccount;
};
