#pragma once
// The small window that follows Export Used Images while it copies: heading,
// the count of images copied, a bar and Cancel. The album stays open to work
// on beside it; it closes when the run ends.
#include <QDialog>

class ZSButtonPicture;
class ZSLabelHeading;
class ZSLabelStandard;
class ZSProgressBar;

class UsedImagesExportWindow : public QDialog {
    Q_OBJECT
public:
    explicit UsedImagesExportWindow(QWidget* parent = nullptr);

    void showProgress(qsizetype done, qsizetype total);

    ZSLabelStandard* status() const { return m_status; }
    ZSProgressBar* bar() const { return m_bar; }
    ZSButtonPicture* cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    ZSLabelHeading* m_heading = nullptr;
    ZSLabelStandard* m_status = nullptr;
    ZSProgressBar* m_bar = nullptr;
    ZSButtonPicture* m_cancel = nullptr;
};
