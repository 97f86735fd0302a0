#include "proofing/ui/ProofingControls.h"

#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>

ZSButtonPicture* ProofingControls::pictureButton(QWidget* parent, const char* name, const QRect& geometry,
                                                 const char* picture, const QColor& background)
{
    auto* b = ZSButtonPicture::withOnePicture(parent, QString::fromLatin1(picture), geometry, background);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

void ProofingControls::frameSheet(QDialog* dialog, const char* name, const QString& title, const QSize& size)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFixedSize(size);
    dialog->setAutoFillBackground(true);
    QPalette p = dialog->palette();
    p.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    dialog->setPalette(p);
}

QLabel* ProofingControls::label(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                                int pointSize, const QColor& colour, bool bold)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    QFont font = l->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

bool ProofingControls::swallowEscape(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    event->accept();
    return true;
}

QString ProofingControls::lineNaming(const QLabel* line, const QString& before, const QString& name,
                                     const QString& after)
{
    const QFontMetrics metrics(line->font());
    const int room = line->wordWrap() ? line->width()
                                      : line->width() - metrics.horizontalAdvance(before + after);
    return before + metrics.elidedText(name, Qt::ElideRight, qMax(0, room)) + after;
}

namespace {
// The height a status line has for one line of progress.
const char* const kProgressHeight = "folvaneProgressHeight";
} // namespace

void ProofingControls::showOutcome(QLabel* line, const QString& text)
{
    if (!line->property(kProgressHeight).isValid())
        line->setProperty(kProgressHeight, line->height());
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setText(text);
    int height = line->heightForWidth(line->width());
    if (const QWidget* face = line->parentWidget())
        height = qMin(height, face->height() - line->y());
    line->resize(line->width(), qMax(height, line->property(kProgressHeight).toInt()));
    line->setVisible(true);
}

void ProofingControls::progressLine(QLabel* line)
{
    const QVariant height = line->property(kProgressHeight);
    if (!height.isValid())
        return;
    line->setWordWrap(false);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->resize(line->width(), height.toInt());
}
