#include "StripFixture.h"

#include "app/AppContext.h"
#include "imaging/pipeline/JpegEncoder.h"

#include <QDir>

void StripFixture::SetUp()
{
    EditorFixture::SetUp();
    album = std::make_unique<FolvaneProject>();
    album->setWidth(2000);
    album->setHeight(1000);
    m_savedProject = appContext().currentProject;
    appContext().currentProject = [this] { return album.get(); };
    ASSERT_TRUE(dir.isValid());
}

void StripFixture::TearDown()
{
    if (panel)
        strip()->waitForImports();
    EditorFixture::TearDown();
    appContext().currentProject = m_savedProject;
}

QString StripFixture::makeJpeg(const QString& name, QColor colour, const QString& folder)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    const QString base = folder.isEmpty() ? dir.path() : folder;
    QDir().mkpath(base);
    const QString path = QDir(base).absoluteFilePath(name);
    JpegEncoder::writeFile(picture, path, JpegEncoder::Settings{});
    return path;
}

LayerList StripFixture::placeOnSpread(const QStringList& paths)
{
    auto spread = Spread::create();
    spread->vqp = album.get();
    spread->Order = album->Spreads.size();
    auto group = ZeelGroup::create();
    group->baseLayer = Layer::create();
    LayerList layers;
    for (const QString& path : paths) {
        LayerPtr layer = Layer::create();
        layer->ImagePath = path;
        group->baseLayer->sublayers << layer;
        layers << layer;
    }
    spread->ZeelGroups << group;
    album->Spreads << spread;
    return layers;
}

void StripFixture::importFiles(const QStringList& paths, bool addToAlbum)
{
    strip()->AddImages(paths, addToAlbum);
    strip()->waitForImports();
}

WQCellRef StripFixture::cellOf(const QString& path) const
{
    const qint64 index = strip()->indexOfPath(path);
    return index >= 0 ? strip()->cells.at(index) : nullptr;
}

void StripFixture::selectOnly(const QStringList& paths)
{
    for (const WQCellRef& cell : strip()->cells)
        cell->selected = paths.contains(cell->filePath);
}
