#include "albums/AlbumFormParts.h"

#include "albums/AlbumFormHost.h"
#include "albums/AlbumGeometry.h"
#include "albums/AlbumPictures.h"
#include "albums/PaintedCanvas.h"
#include "app/Answers.h"
#include "app/AppContext.h"
#include "prefs/Preferences.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

namespace AlbumFormParts {

QString preference(const char* key)
{
    Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getValue(QLatin1String(key)).toString() : QString();
}

QWidget* makeGround(QWidget* form, QSize designSize)
{
    auto* ground = new QWidget(form);
    ground->setObjectName(QStringLiteral("Rectangle1"));
    ground->setGeometry(QRect(QPoint(0, 0), designSize));
    ground->setAutoFillBackground(true);
    QPalette palette = ground->palette();
    palette.setColor(QPalette::Window, kFormGround);
    ground->setPalette(palette);
    return ground;
}

PaintedCanvas* makePreviewCanvas(QWidget* form, std::function<void(QPainter&)> paint)
{
    auto* canvas = new PaintedCanvas(form);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    canvas->setGeometry(30, 202, 350, 218);
    canvas->setAttribute(Qt::WA_OpaquePaintEvent);
    canvas->Paint = std::move(paint);
    return canvas;
}

int sizeFieldWidth(const CCTextFieldSmall& field)
{
    constexpr int kDesignedWidth = 50;
    const QFontMetrics metrics(field.TextField1()->font());
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    const QString widestSize = QString(AlbumGeometry::kShownSignificantDigits, widest) + QLatin1Char('.');
    return std::max(kDesignedWidth, field.widthShowing(widestSize));
}

ZSButtonPicture* makePictureButton(QWidget* parent, const char* name, QRect at, const QImage& face,
                                   const QColor& ground, bool shown)
{
    auto* button = new ZSButtonPicture(parent);
    button->setObjectName(QString::fromLatin1(name));
    AlbumPictures::setOneFace(button, face, ground);
    button->setGeometry(at);
    button->setVisible(shown);
    return button;
}

void offerSpreadCounts(ZSPopup& popup, qint64 first, qint64 last)
{
    popup.DeleteAllRows();
    const QString remembered = preference("lastAlbumSpreadCount");
    const double wanted = AlbumGeometry::typedNumber(remembered);
    bool chosen = false;
    for (qint64 n = first; n <= last; ++n) {
        popup.Options << QString::number(n);
        if (!remembered.isEmpty() && wanted == double(n)) {
            popup.setCurrentText(QString::number(n));
            chosen = true;
        }
    }
    if (!chosen)
        popup.setCurrentText(QString::number(first));
}

void warnOfUnfitNameKey(const QString& key)
{
    static const QString unfit = QStringLiteral("\\/*?\"<>|:,");
    if (key.size() == 1 && unfit.contains(key.at(0)))
        Answers::notice(QStringLiteral("Please do not use these characters:  \\/*?\"<>|:,"));
}

bool nameEntered(const QString& name)
{
    if (!name.isEmpty())
        return true;
    Answers::notice(QStringLiteral("Please enter an album name!"));
    return false;
}

bool pageSizeEntered(double width, double height)
{
    if (!(width > 0)) {
        Answers::notice(QStringLiteral("It's a little bit important to enter the width of the album!"));
        return false;
    }
    if (!(height > 0)) {
        Answers::notice(QStringLiteral("It's a little bit important to enter the height of the album!"));
        return false;
    }
    return true;
}

bool resolutionEntered(double dpi)
{
    if (dpi > 0)
        return true;
    Answers::notice(QStringLiteral("It's a little bit important to enter the resolution of the album!"));
    return false;
}

void showResizeButtons(QWidget* create, QWidget* ok, QWidget* cancel)
{
    create->setVisible(false);
    ok->move(ok->x(), create->y());
    cancel->move(cancel->x(), create->y());
    ok->setVisible(true);
    cancel->setVisible(true);
}

void sayNoAlbumToResize()
{
    Answers::notice(QStringLiteral("There is no Album to redimension"));
}

FolvaneProject* albumToResize(QWidget* form)
{
    AlbumFormHost* host = albumFormHost();
    FolvaneProject* album = host ? host->openAlbum() : nullptr;
    if (album)
        return album;
    sayNoAlbumToResize();
    form->hide();
    form->deleteLater();
    return nullptr;
}

void selectName(CCTextFieldSmall* name)
{
    name->TextField1()->setFocus();
    name->TextField1()->selectAll();
}

QString resizeQuestion(const QString& spreadsNote)
{
    QString question = QStringLiteral("Changing album sizes is a oneway process. Your design will need to be "
                                      "revised for the new album size.\n");
    if (!spreadsNote.isEmpty())
        question += spreadsNote + QLatin1Char('\n');
    return question + QStringLiteral("\nAre you sure you want to continue?");
}

void closeHostWindow(QWidget* form)
{
    if (QWidget* w = form->window(); w && w != form)
        w->close();
}

} // namespace AlbumFormParts
