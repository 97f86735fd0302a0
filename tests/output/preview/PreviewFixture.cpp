#include "PreviewFixture.h"

#include "app/AppContext.h"
#include "model/GroupHooks.h"
#include "output/preview/PreviewRenderQueue.h"
#include "output/preview/WindowPreview.h"
#include "render/RenderSetup.h"

#include <QElapsedTimer>
#include <QTest>

void PreviewFixture::SetUp()
{
    prefs = std::make_unique<Preferences>();
    appContext().prefs = prefs.get();
    RenderSetup::installSharpening();
    project.setWidth(1200);
    project.setHeight(400);
    project.DPI = 100;
    const QList<PhotoSpreads::Photo> photos = {
        {"a.jpg", {480, 320}, 1, {0, 0, 1280, 853}},
        {"b.jpg", {320, 480}, 1, {100, 200, 700, 1000}},
    };
    for (int i = 0; i < 2; ++i) {
        SpreadPtr spread = PhotoSpreads::spreadOf(project, dir.path(), photos, 1000);
        spread->Order = i;
        spreads << spread;
    }
}

void PreviewFixture::TearDown()
{
    for (const QPointer<WindowPreview>& w : windows)
        delete w.data();
    PreviewRenderQueue::waitForIdle();
    GroupHooks::installSharpener({});
    appContext().prefs = nullptr;
}

void PreviewFixture::storeSettings(const std::map<QString, QString>& values)
{
    for (const auto& [key, value] : values)
        prefs->setValue(key, value);
}

PreviewSubject PreviewFixture::subject()
{
    PreviewSubject s;
    s.currentSpread = [this] { return spreads.value(0); };
    s.albumSize = [this] { return QSize(int(project.Width()), int(project.Height())); };
    s.redrawEditor = [this] { ++editorRedraws; };
    return s;
}

WindowPreview* PreviewFixture::open()
{
    auto* w = new WindowPreview(subject());
    windows << w;
    return w;
}

bool PreviewFixture::waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}
