#include "DropFixture.h"
#include "support/DropsHandled.h"

#include "app/AppContext.h"
#include "model/OpenAlbum.h"
#include "render/DisplayFlags.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QUrl>

void DropFixture::SetUp()
{
    prefs = std::make_unique<CountingPreferences>();
    m_savedPrefs = appContext().prefs;
    appContext().prefs = prefs.get();
    OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{W, H, 0, 300}); });
    ModuleImage::Retina = 1.0;
    panel = std::make_unique<ccZeel>();
    panel->show();
    QApplication::processEvents();
    panel->Event_Open(&host);
    spread = Spread::create();
    spread->spreadRTLeft = 0;
    spread->spreadRTTop = 0;
    spread->spreadRTWidth = W;
    spread->spreadRTHeight = H;
    spread->spreadRTScale = 1;
    panel->currentSpread = spread;
}

void DropFixture::TearDown()
{
    panel.reset();
    OpenAlbum::install({});
    appContext().prefs = m_savedPrefs;
}

QString DropFixture::image(const QString& name, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(static_cast<int>(qHash(name) % 360), 200, 200));
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(picture.save(path, name.endsWith(QLatin1String(".png")) ? "PNG" : "JPG"));
    return path;
}

QStringList DropFixture::images(const QString& prefix, int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i)
        files.append(image(prefix + QString::number(i) + QStringLiteral(".jpg")));
    return files;
}

QString DropFixture::unreadable(const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    return path;
}

QString DropFixture::folder(const QString& name)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(path);
    return path;
}

std::unique_ptr<QMimeData> DropFixture::filesDrag(const QStringList& files, bool fromStrip)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    data->setUrls(urls);
    if (fromStrip)
        data->setData(QStringLiteral("application/x-folvane-strip-cells"), QByteArray("1"));
    return data;
}

std::unique_ptr<QMimeData> DropFixture::textDrag(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

bool DropFixture::dragMove(QPoint at, const QMimeData& data)
{
    // The platform enters the canvas once; moves and the drop follow.
    if (!m_dragging) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &enter);
        m_dragging = enter.isAccepted();
    }
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    return move.isAccepted();
}

void DropFixture::dragLeave()
{
    QDragLeaveEvent leave;
    QApplication::sendEvent(canvas(), &leave);
    m_dragging = false;
}

void DropFixture::drop(QPoint at, const QMimeData& data)
{
    if (!m_dragging) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &enter);
    }
    QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &event);
    m_dragging = false;
    EXPECT_TRUE(waitForDropsHandled());
}

void DropFixture::dragAndDrop(QPoint at, const QMimeData& data)
{
    dragMove(at, data);
    drop(at, data);
}

ZeelGroupPtr DropFixture::addGroup(const QStringList& files, double left, double top, double width)
{
    ZeelGroupPtr group = ZeelGroup::create();
    group->t = std::make_shared<Template>();
    for (const QString& file : files)
        group->addImage(QImage(file), file, QStringLiteral("Medium"), nullptr, nullptr);
    group->setWidth(width);
    group->SetWidthAndCheckZGHeightBounds(100, H);
    group->left = left;
    group->top = top;
    // Drawn at half size, as a redraw of the canvas would place it.
    group->setRunTimeScale(kCanvasScale);
    group->setRunTimeLeft(left * kCanvasScale);
    group->setRunTimeTop(top * kCanvasScale);
    group->setRunTimeWidth(group->width() * kCanvasScale);
    group->setRunTimeHeight(group->height() * kCanvasScale);
    spread->ZeelGroups.append(group);
    group->spreadIndex = spread->ZeelGroups.size() - 1;
    return group;
}

QPoint DropFixture::onImage(const ZeelGroup& group, int i, bool upperHalf)
{
    const Layer& item = *group.baseLayer->sublayers.at(i);
    const double s = group.runTimeScale();
    const double y = item.top + item.Height / 2 + (upperHalf ? -item.Height / 4 : item.Height / 4);
    return QPoint(static_cast<int>(group.runTimeLeft() + (item.left + item.Width / 2) * s),
                  static_cast<int>(group.runTimeTop() + y * s));
}

QStringList DropFixture::undoLabels() const
{
    QStringList labels;
    for (qsizetype i = 0; i < spread->History.size(); ++i)
        labels.append(spread->History.at(i)->Description);
    return labels;
}

QStringList DropFixture::pathsOf(const ZeelGroup& group) const
{
    QStringList paths;
    if (group.baseLayer) {
        for (const LayerPtr& item : group.baseLayer->sublayers)
            paths.append(QFileInfo(item->ImagePath).fileName());
    }
    return paths;
}
