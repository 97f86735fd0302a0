#pragma once
// The small window that follows Export Used Images while it copies: heading,
// the count of images copied, a bar and Cancel. The album stays open to work
// on beside it. Cancel, Escape, the close box and a quit stop the run; the
// window goes when the run ends, however it ends (finish()).
#include <QDialog>

class ZSButtonPicture;
class ZSLabelHeading;
class ZSLabelStandard;
class ZSProgressBar;
class WorkWindow;

class UsedImagesExportWindow : public QDialog {
    Q_OBJECT
public:
    explicit UsedImagesExportWindow(QWidget* parent = nullptr);

    void showProgress(qsizetype done, qsizetype total);

    ZSLabelStandard* status() const { return m_status; }
    ZSProgressBar* bar() const { return m_bar; }
    ZSButtonPicture* cancelButton() const { return m_cancel; }

    // The run has ended: the window goes.
    void finish();

signals:
    void cancelRequested();

private:
    WorkWindow* m_work = nullptr;
    ZSLabelHeading* m_heading = nullptr;
    ZSLabelStandard* m_status = nullptr;
    ZSProgressBar* m_bar = nullptr;
    ZSButtonPicture* m_cancel = nullptr;
};
