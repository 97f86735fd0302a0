#include "output/WindowZeelProgress.h"

#include "ui/WindowKeyboard.h"
#include "ui/WorkWindow.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QClipboard>
#include <algorithm>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QUrl>

namespace {

const QColor kPanel(0xEA, 0xEA, 0xEA);
const QColor kRowLine(0xF2, 0xF2, 0xF2);
const QColor kText(0x42, 0x42, 0x42);
constexpr int kRowHeight = 50;

// Flat grey rows with a light line on top, the warning mark and the text
// wrapped beside it; a selected row looks like any other.
class WarningRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect cell = option.rect;
        painter->save();
        painter->fillRect(cell, kPanel);
        painter->setPen(kRowLine);
        painter->drawLine(cell.left(), cell.top(), cell.right(), cell.top());
        const QImage mark = PictureResources::picture(QStringLiteral("bluewarning"));
        int textLeft = 20;
        if (!mark.isNull()) {
            painter->drawImage(cell.left() + 5, cell.top() + static_cast<int>((cell.height() - mark.height()) / 2.0), mark);
            textLeft = mark.width() + 20;
        }
        // The list's own font at the theme's regular size (a point of the
        // design is a pixel here, as everywhere in the theme).
        QFont font = painter->font();
        font.setPixelSize(widgetTheme().FontSizeRegular);
        painter->setFont(font);
        painter->setPen(kText);
        const int width = cell.width() - textLeft;
        const QString text = index.data().toString();
        const QRect bounds = painter->fontMetrics().boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text);
        const int top = cell.top() + static_cast<int>((kRowHeight - bounds.height()) / 2.0);
        painter->drawText(QRect(cell.left() + textLeft, top, width, bounds.height()), Qt::TextWordWrap, text);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), kRowHeight);
    }
};

// The icon left of the heading: the application icon, or the warning icon
// while the warnings list is shown.
class IconCanvas : public QWidget {
public:
    IconCanvas(QWidget* parent, const QListWidget* list) : QWidget(parent), m_list(list) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QImage icon = PictureResources::picture(m_list->isVisible() ? QStringLiteral("warningicon")
                                                                           : QStringLiteral("vq2appicon128"));
        if (!icon.isNull())
            painter.drawImage(rect(), icon);
    }

private:
    const QListWidget* m_list;
};

ZSButtonPicture* pictureButton(QWidget* parent, const QString& picture, const QRect& geometry)
{
    auto* button = ZSButtonPicture::withOnePicture(parent, picture, geometry, QColor(0xE6, 0xE6, 0xE6));
    button->hide();
    return button;
}

} // namespace

WindowZeelProgress::WindowZeelProgress(QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Zeeling Album"));
    setFixedSize(600, 196);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, kPanel);
    setPalette(look);

    m_bar = new ZSProgressBar(this);
    m_bar->setGeometry(100, 123, 400, 15);
    m_bar->Maximum = 100;
    m_bar->min = 0;
    m_bar->setValue(0);

    m_heading = new ZSLabelHeading(this);
    m_heading->setGeometry(163, 62, 366, kHeadingLineHeight);
    m_heading->setWordWrap(true);
    m_heading->setText(QStringLiteral("Zeeling in progress."));

    m_list = new QListWidget(this);
    m_list->setGeometry(100, 270, 400, 151);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setItemDelegate(new WarningRowDelegate(m_list));
    m_list->hide();
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { openOutputFolder(); });

    m_openFiles = pictureButton(this, QStringLiteral("greyopenfiles"), QRect(608, 136, 120, 33));
    connect(m_openFiles, &ZSButtonPicture::Action, this, [this] {
        openOutputFolder();
        if (!m_list->isVisible())
            close();
    });

    m_copy = new QLabel(QStringLiteral("Copy to clipboard"), this);
    m_copy->setGeometry(-15, 377, 103, 33);
    QFont copyFont = m_copy->font();
    copyFont.setPixelSize(10);
    m_copy->setFont(copyFont);
    m_copy->setStyleSheet(QStringLiteral("color: #666666;"));
    m_copy->installEventFilter(this);
    m_copy->hide();

    m_folder = new QLabel(this);
    m_folder->setGeometry(100, 0, 400, 18);
    m_folder->setFont(copyFont);
    m_folder->setStyleSheet(QStringLiteral("color: #666666;"));
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folder->hide();

    m_status = new ZSLabelStandard(this);
    m_status->setGeometry(163, 89, 366, 21);
    m_status->setWordWrap(true);
    m_status->setText(QStringLiteral("Starting Zeel-a-tron!"));

    m_icon = new IconCanvas(this, m_list);
    m_icon->setGeometry(100, 60, 48, 48);

    m_close = pictureButton(this, QStringLiteral("greyclose"), QRect(248, 123, 120, 33));
    connect(m_close, &ZSButtonPicture::Action, this, [this] { close(); });

    m_cancel = pictureButton(this, QStringLiteral("greycancel"), QRect(380, 150, 120, 33));
    m_cancel->show();
    m_work = WorkWindow::adopt(this, [this] { emit cancelRequested(); });
    connect(m_work, &WorkWindow::stopRequested, this, [this] {
        m_cancel->setEnabled(false);
        m_status->setText(QStringLiteral("Stopping after the file in hand…"));
    });
    m_work->started();
    connect(m_cancel, &ZSButtonPicture::Action, m_work, &WorkWindow::cancel);
    // Escape is the shown button: Cancel while the run goes on, Close once
    // it is over.
    WindowKeyboard::adopt(this, {.escape = [work = m_work] { work->escape(); }});
}

void WindowZeelProgress::addWarningRow(const QString& text)
{
    m_list->addItem(text);
}

void WindowZeelProgress::ConvertToWarnings(const QString& heading)
{
    showWarningsView(heading.isEmpty() ? QStringLiteral("Zeeling is complete! But there are some warnings!") : heading);
}

void WindowZeelProgress::ConvertToFailed(const QString& heading)
{
    showWarningsView(heading.isEmpty() ? QStringLiteral("Zeeling failed! Not every file could be made.") : heading);
}

void WindowZeelProgress::ConvertToCancelled()
{
    showWarningsView(QStringLiteral("Zeeling was cancelled."));
}

// A heading too long for one line grows upward, so every line shows and the
// last stays just above the status line.
void WindowZeelProgress::showHeading(const QString& heading)
{
    const int bottom = m_heading->geometry().bottom() + 1;
    m_heading->setText(heading);
    const int needed = std::max(kHeadingLineHeight, m_heading->heightForWidth(m_heading->width()));
    m_heading->setGeometry(m_heading->x(), bottom - needed, m_heading->width(), needed);
}

void WindowZeelProgress::showWarningsView(const QString& heading)
{
    m_runOver = true;
    m_cancel->hide();
    showHeading(heading);
    m_status->setText(QStringLiteral("Please check your spreads BEFORE printing!"));
    setFixedSize(width(), 387);
    m_bar->hide();
    m_list->move(m_list->x(), m_bar->y());
    m_list->show();
    m_copy->show();
    m_openFiles->setVisible(filesMade);
    m_close->show();
    m_openFiles->move(m_bar->x() + m_bar->width() - m_openFiles->width(), m_list->y() + m_list->height() + 20);
    // Without Open Files, Close stands where it would have.
    m_close->move(filesMade ? m_openFiles->x() - 20 - m_close->width() : m_openFiles->x(),
                  m_list->y() + m_list->height() + 20);
    m_copy->move(m_list->x(), static_cast<int>(m_openFiles->y() + (m_openFiles->height() - m_copy->height()) / 2.0));
    showFolderLine(m_openFiles->y() + m_openFiles->height() + 10);
    m_icon->update();
    endRun();
}

void WindowZeelProgress::endRun()
{
    m_work->ended();
}

void WindowZeelProgress::ConvertToNoWarning()
{
    m_runOver = true;
    m_cancel->hide();
    showHeading(QStringLiteral("Zeeling is complete. Whoop whoop!"));
    m_status->setText(QStringLiteral("Please check your spreads BEFORE printing!"));
    setFixedSize(width(), height() + 30);
    m_bar->hide();
    m_openFiles->move(m_bar->x() + m_bar->width() - m_openFiles->width(), m_openFiles->y());
    m_openFiles->show();
    showFolderLine(m_openFiles->y() + m_openFiles->height() + 10);
    m_icon->update();
    endRun();
}

void WindowZeelProgress::showFolderLine(int top)
{
    // Under the buttons, as wide as the bar: where the files are, the long
    // middle of a deep path left out.
    if (zeelFolder.isEmpty())
        return;
    const QString folder = QDir::toNativeSeparators(zeelFolder);
    const QString prefix = QStringLiteral("Output folder: ");
    const QFontMetrics metrics(m_folder->font());
    // The prefix and the shortened path measured apart can come out a few
    // pixels narrower than the line they make, which would clip its end.
    QString line;
    for (int room = m_folder->width() - metrics.horizontalAdvance(prefix); room > 0; room -= 2) {
        line = prefix + metrics.elidedText(folder, Qt::ElideMiddle, room);
        if (metrics.horizontalAdvance(line) <= m_folder->width())
            break;
    }
    m_folder->setText(line);
    m_folder->setToolTip(folder);
    m_folder->move(m_folder->x(), top);
    m_folder->show();
}

QString WindowZeelProgress::warningsText() const
{
    QString text;
    for (int row = 0; row < m_list->count(); ++row)
        text += m_list->item(row)->text() + QLatin1Char('\n');
    return text;
}

void WindowZeelProgress::copyWarnings() const
{
    QGuiApplication::clipboard()->setText(warningsText());
}

void WindowZeelProgress::openOutputFolder()
{
    if (zeelFolder.isEmpty() || !filesMade)
        return;
    if (openFolder)
        openFolder(zeelFolder);
    else
        DesktopOpen::open(QUrl::fromLocalFile(zeelFolder));
}

bool WindowZeelProgress::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_copy) {
        QFont font = m_copy->font();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return true;
        case QEvent::MouseButtonRelease:
            copyWarnings();
            return true;
        case QEvent::Enter:
        case QEvent::Leave:
            font.setUnderline(event->type() == QEvent::Enter);
            m_copy->setFont(font);
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WindowZeelProgress::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (!m_closedOnce) {
        m_closedOnce = true;
        if (onClosed)
            onClosed();
    }
}
