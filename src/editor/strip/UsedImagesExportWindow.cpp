#include "editor/strip/UsedImagesExportWindow.h"

#include "ui/WindowKeyboard.h"
#include "ui/WorkWindow.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/controls/ZSProgressBar.h"

namespace {
const QColor kPanel(0xEA, 0xEA, 0xEA);
}

UsedImagesExportWindow::UsedImagesExportWindow(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("UsedImagesExportWindow"));
    setWindowTitle(QStringLiteral("Export Used Images"));
    setFixedSize(460, 170);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, kPanel);
    setPalette(look);

    m_heading = new ZSLabelHeading(this);
    m_heading->setGeometry(30, 24, 400, 21);
    m_heading->setText(QStringLiteral("Exporting the used images."));

    m_status = new ZSLabelStandard(this);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    m_status->setGeometry(30, 52, 400, 21);
    m_status->setText(QStringLiteral("Starting…"));

    m_bar = new ZSProgressBar(this);
    m_bar->setGeometry(30, 84, 400, 15);
    m_bar->Maximum = 100;
    m_bar->setValue(0);

    m_cancel = ZSButtonPicture::withOnePicture(this, QStringLiteral("greycancel"), QRect(310, 116, 120, 33),
                                               QColor(0xE6, 0xE6, 0xE6));
    m_cancel->setObjectName(QStringLiteral("ZSButtonPictureCancel"));
    // Cancel, Escape, the close box and a quit all stop the run; the window
    // goes once it has ended.
    m_work = WorkWindow::adopt(this, [this] { emit cancelRequested(); });
    connect(m_work, &WorkWindow::stopRequested, this, [this] {
        m_cancel->setEnabled(false);
        m_status->setText(QStringLiteral("Stopping…"));
    });
    m_work->started();
    connect(m_cancel, &ZSButtonPicture::Action, m_work, &WorkWindow::cancel);
    WindowKeyboard::adopt(this, {.escape = [work = m_work] { work->escape(); }});
}

void UsedImagesExportWindow::finish()
{
    m_work->ended(true);
}

void UsedImagesExportWindow::showProgress(qsizetype done, qsizetype total)
{
    if (!m_cancel->isEnabled())
        return;
    m_status->setText(QStringLiteral("%1 of %2 images copied").arg(done).arg(total));
    m_bar->Maximum = std::max<qsizetype>(1, total);
    m_bar->setValue(done);
}
