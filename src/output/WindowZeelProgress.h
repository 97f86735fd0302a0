#pragma once
// The small window that follows a zeel run: icon, heading, status line and
// bar while it runs; then either the done view (open-files button) or the
// warnings view (list, copy label, close and open-files buttons), which also
// ends a failed or cancelled run. Both end views name the output folder.
// Cancel and Escape stop the run and show what it made; the close box and
// a quit stop it and close the window once it has stopped.
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QListWidget;
class QWidget;
class ZSButtonPicture;
class ZSLabelHeading;
class ZSLabelStandard;
class ZSProgressBar;
class WorkWindow;

class WindowZeelProgress : public QDialog {
    Q_OBJECT
public:
    explicit WindowZeelProgress(QWidget* parent = nullptr);

    // The run's output folder, set once the run has chosen it.
    QString zeelFolder;
    // The run wrote a file there. When it wrote none, the end views offer
    // no way to open the folder: there is nothing of the run's to see.
    bool filesMade = true;
    // Called when the window closes (the editor shows its cog-button tip).
    std::function<void()> onClosed;
    // How a folder is opened; the desktop's file manager unless replaced.
    std::function<void(const QString&)> openFolder;

    ZSProgressBar* ProgressBar1() const { return m_bar; }
    ZSLabelHeading* ZSLabelHeading1() const { return m_heading; }
    ZSLabelStandard* Label1() const { return m_status; }
    QListWidget* Listbox1() const { return m_list; }
    QLabel* LabelCopy() const { return m_copy; }
    // The end views' line naming the folder the files went to.
    QLabel* LabelFolder() const { return m_folder; }
    ZSButtonPicture* ZSButtonPictureOpenFiles() const { return m_openFiles; }
    ZSButtonPicture* ZSButtonPictureClose() const { return m_close; }
    // Shown while the run goes on; stops the run after the file in hand.
    ZSButtonPicture* ZSButtonPictureCancel() const { return m_cancel; }
    QWidget* Canvas1() const { return m_icon; }

    void addWarningRow(const QString& text);
    // The warnings view; `heading` in place of the usual one when the run
    // has more to say (how many spreads are whole).
    void ConvertToWarnings(const QString& heading = QString());
    void ConvertToNoWarning();
    // The warnings view of a run that did not make every file, or that was
    // cancelled: the same list and buttons under a heading that says so.
    void ConvertToFailed(const QString& heading = QString());
    void ConvertToCancelled();
    // Every row's text, each followed by a line ending.
    QString warningsText() const;
    void copyWarnings() const;

    // The run has ended and the window shows its result.
    bool runOver() const { return m_runOver; }

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openOutputFolder();
    void showWarningsView(const QString& heading);
    void showHeading(const QString& heading);
    static constexpr int kHeadingLineHeight = 21;
    void showFolderLine(int top);
    // The result is on show: a close asked during the run is carried out.
    void endRun();

    ZSProgressBar* m_bar = nullptr;
    ZSLabelHeading* m_heading = nullptr;
    ZSLabelStandard* m_status = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_copy = nullptr;
    QLabel* m_folder = nullptr;
    ZSButtonPicture* m_openFiles = nullptr;
    ZSButtonPicture* m_close = nullptr;
    ZSButtonPicture* m_cancel = nullptr;
    QWidget* m_icon = nullptr;
    WorkWindow* m_work = nullptr;
    bool m_runOver = false;
    bool m_closedOnce = false;
};
