#include "SlideshowFixtures.h"
#include "app/HandOff.h"

#include "imaging/JpegFixtures.h"
#include "model/Layer.h"
#include "model/Spread.h"
#include "model/Template.h"
#include "model/ZeelGroup.h"
#include "slideshow/SlideshowWorkers.h"
#include "slideshow/WindowIPS.h"
#include "slideshow/WindowImagePreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTest>
#include <QThreadPool>

namespace SlideshowFixtures {

QString writePhoto(const QString& folder, const QString& name, QSize size, const QColor& colour)
{
    const QString path = QDir(folder).absoluteFilePath(name);
    JpegFixtures::writeFile(path, JpegFixtures::encodeRgb(JpegFixtures::flat(size.width(), size.height(), colour), 90));
    return path;
}

QString writeCmykPhoto(const QString& folder, const QString& name, QSize size)
{
    const QString path = QDir(folder).absoluteFilePath(name);
    const QByteArray ink(size.width() * size.height() * 4, char(60));
    JpegFixtures::writeFile(path, JpegFixtures::encodeCmyk(ink, size.width(), size.height()));
    return path;
}

std::shared_ptr<FolvaneProject> album(const QString& folder, int spreads, int missing)
{
    auto project = std::make_shared<FolvaneProject>();
    project->setWidth(7200);
    project->setHeight(3600);
    for (int i = 0; i < spreads; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        const QString file = QDir(folder).absoluteFilePath(name);
        if (i != missing)
            writePhoto(folder, name, QSize(300, 200), QColor::fromHsv((i * 47) % 360, 180, 200));
        SpreadPtr spread = Spread::create();
        spread->vqp = project.get();
        spread->Order = i;
        ZeelGroupPtr group = ZeelGroup::create();
        group->t = std::make_shared<Template>();
        group->left = 300;
        group->top = 300;
        group->setWidth(3000);
        group->LayoutCode = QStringLiteral("1/0");
        group->baseLayer = Layer::create();
        LayerPtr item = Layer::create();
        item->ImagePath = file;
        group->baseLayer->sublayers << item;
        spread->ZeelGroups << group;
        project->Spreads << spread;
    }
    return project;
}

void closeWindows()
{
    if (WindowIPS* w = WindowIPS::existing())
        w->close();
    if (WindowImagePreview* p = WindowImagePreview::existing())
        p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Renders still under way end before the test's album and files go.
    HandOff::waitForDone(SlideshowWorkers::pool());
    QCoreApplication::processEvents();
}

bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    return QTest::qWaitFor(done, milliseconds);
}

} // namespace SlideshowFixtures
