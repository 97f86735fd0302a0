#include "ProjectFixtures.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace ProjectFixtures {

LayerPtr imageItem(const QString& path, double cropLeft, double cropTop, double cropWidth, double cropHeight)
{
    auto layer = std::make_shared<Layer>();
    layer->ImagePath = path;
    layer->pictureCropLeft = cropLeft;
    layer->pictureCropTop = cropTop;
    layer->pictureCropWidth = cropWidth;
    layer->pictureCropHeight = cropHeight;
    return layer;
}

LayerPtr colourItem(const Color& colour, qint64 width, qint64 height)
{
    auto layer = std::make_shared<Layer>();
    layer->ImagePath = QStringLiteral("THISISACOLORLAYER=color");
    layer->colorpic = std::make_shared<ColorPicture>();
    layer->colorpic->bgCol = colour;
    layer->colorpic->width = width;
    layer->colorpic->height = height;
    return layer;
}

ZeelGroupPtr group(const QString& layout, const QList<LayerPtr>& items, const QString& id)
{
    auto g = std::make_shared<ZeelGroup>();
    g->LayoutCode = layout;
    g->UniqueId = id;
    g->baseLayer = std::make_shared<Layer>();
    g->baseLayer->sublayers = items;
    return g;
}

TextPicturePtr textBox(const QString& text)
{
    auto box = std::make_shared<TextPicture>();
    box->textString = text;
    box->fontName = QStringLiteral("Helvetica Neue");
    box->fontSize = 48;
    box->textcol = Color::rgb(20, 30, 40);
    box->bgCol = Color::rgb(250, 240, 230);
    box->justification = QStringLiteral("Left");
    box->left = 120;
    box->top = 340;
    box->width = 900;
    box->height = 200;
    box->linespacing = 1.15;
    return box;
}

std::unique_ptr<FolvaneProject> richAlbum()
{
    auto album = std::make_unique<FolvaneProject>();
    album->setWidth(6000.4);
    album->setHeight(3000);
    album->Trim = 37.5;
    album->DPI = 300;
    album->Units = QStringLiteral("Inches");
    album->AlbumCompany = QStringLiteral("Graphistudio & Sons");
    album->AlbumCompanySize = QStringLiteral("10x10 \"Flush\"");
    album->minSpreadCount = 10;
    album->maxSpreadCount = 40;
    album->currentSpreadIndex = 1;
    album->GalvoAlbID = 77;
    album->clientemail = QStringLiteral("bride@example.com");
    album->Images = {QStringLiteral("/photos/b.jpg"), QStringLiteral("/photos/A.jpg"), QStringLiteral("/photos/a.jpg")};

    auto s0 = std::make_shared<Spread>();
    s0->Order = 0;
    s0->bgColor = Color::rgb(255, 255, 255);
    s0->setGalvoSpreadNumber(501);
    auto columns = group(QStringLiteral("1|2"),
                         {imageItem(QStringLiteral("/photos/A.jpg"), 10.25, 0, 640.5, 427),
                          imageItem(QStringLiteral("/photos/b.jpg"), 0, 33.333333333333336, 1280, 853.3),
                          imageItem(QStringLiteral("/photos/a.jpg"))},
                         QStringLiteral("g-columns"));
    columns->left = 150.5;
    columns->top = 0.1;
    columns->setWidth(2700.75);
    columns->setHeight(1800);
    columns->margin = 12;
    columns->border = 24.5;
    columns->marginColor = Color::rgb(1, 2, 3);
    columns->strokewidth = 2;
    columns->strokeColor = Color::rgb(200, 100, 0);
    columns->insideStrokeWidth = 3;
    columns->roundedCorner = 8;
    columns->overallTransparency = 12.5;
    columns->transparentMargin = false;
    columns->persistMaxPage = true;
    columns->spreadIndex = 0;
    s0->ZeelGroups << columns;
    auto empty = std::make_shared<ZeelGroup>(); // not written: no items
    s0->ZeelGroups << empty;
    s0->txt << textBox(QStringLiteral("First dance\nand <cake> & \"toasts\""));
    auto background = imageItem(QStringLiteral("/photos/back.jpg"), 0, 0, 1280, 640);
    background->opaqueness = 35;
    s0->BGimage = background;

    auto s1 = std::make_shared<Spread>();
    s1->Order = 1;
    s1->bgColor = Color::rgb(0, 0, 0);
    auto rows = group(QStringLiteral("2/1"),
                      {imageItem(QStringLiteral("/photos/c.jpg")), imageItem(QStringLiteral("/photos/d.jpg")),
                       colourItem(Color::rgb(90, 80, 70), 300, 200)},
                      QStringLiteral("g-rows"));
    rows->left = 3100;
    rows->top = 200;
    rows->setWidth(2600);
    rows->setHeight(2600);
    rows->setDrawMaxVert(true);
    rows->persistMaxSpread = true;
    rows->spreadIndex = 0;
    auto single = group(QStringLiteral("1/0"), {imageItem(QStringLiteral("/photos/e.jpg"))}, QStringLiteral("g-single"));
    single->left = -20;
    single->top = 1e-7;
    single->setWidth(1e6);
    single->setHeight(0.3);
    single->spreadIndex = 1;
    s1->ZeelGroups << rows << single;
    auto bold = textBox(QStringLiteral("Bold, not auto-sized"));
    bold->isBold = true;
    bold->isAutoSized = false;
    bold->isUnderlined = true;
    s1->txt << bold;

    auto s2 = std::make_shared<Spread>();
    s2->Order = 2;
    s2->bgColor = Color::rgb(12, 34, 56);
    auto five = group(QStringLiteral("2|1|2"),
                      {imageItem(QStringLiteral("/photos/f1.jpg")), imageItem(QStringLiteral("/photos/f2.jpg")),
                       colourItem(Color::rgb(255, 0, 0), 10, 10), imageItem(QStringLiteral("/photos/f3.jpg")),
                       imageItem(QStringLiteral("/photos/f4.jpg"))},
                      QStringLiteral("g-five"));
    five->setWidth(2000);
    five->setHeight(1000);
    s2->ZeelGroups << five;

    for (const auto& spread : {s0, s1, s2}) {
        spread->vqp = album.get();
        album->Spreads << spread;
    }
    return album;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<FolvaneProject> readXml(const QTemporaryDir& dir, const QByteArray& xml, bool silent,
                                        const QString& fileName)
{
    const QString path = dir.filePath(fileName);
    writeFile(path, xml);
    return std::make_unique<FolvaneProject>(path, silent);
}

QImage gradientPicture(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv(seed * 47 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 91 % 360, 160, 90));
    painter.fillRect(image.rect(), gradient);
    return image;
}

QSizeF basisOf(QSize stored)
{
    return stored.width() >= stored.height()
               ? QSizeF(1280, std::round(1280.0 * stored.height() / stored.width()))
               : QSizeF(std::round(1280.0 * stored.width() / stored.height()), 1280);
}

} // namespace ProjectFixtures
