#include "ColourFixture.h"

#include "editor/colours/BackgroundDialogOpener.h"
#include "model/Spread.h"
#include "support/Patience.h"

#include <QApplication>
#include <QTest>

void ColourFixture::SetUp()
{
    EditorFixture::SetUp();
    album.setWidth(7200);
    album.setHeight(3600);
    album.DPI = 300;
    album.Name = QStringLiteral("Wedding");
    for (int i = 0; i < 2; ++i) {
        SpreadPtr s = Spread::create();
        s->vqp = &album;
        s->Order = i;
        album.Spreads << s;
    }
    album.Spreads.first()->BGimage = Layer::create();
    for (ZeelGroupPtr* g : {&group, &otherGroup}) {
        *g = GroupFixtures::group({GroupFixtures::ItemShape{400, 300}}, QStringLiteral("1/0"), 1000);
        (*g)->marginColor = Color{255, 0, 0, 0};
        (*g)->transparentMargin = false;
        album.Spreads.first()->ZeelGroups.append(*g);
    }
    album.Spreads.first()->ResetZGIndexes();
    loggingHost.album = &album;
    loggingHost.log = &log;
    panel->resize(ccZeel::DesignWidth, ccZeel::DesignHeight);
    panel->show();
    QApplication::processEvents();
    panel->Event_Open(&loggingHost);
    panel->loadFolvaneProjectCurrentSpread(0, false);
    panel->setRightPanelState(QStringLiteral("tools"));
    QApplication::processEvents();
    QObject::connect(panel.get(), &ccZeel::undoStateRecorded,
                     [this](const QString& label) { log.append(QStringLiteral("undo ") + label); });
    QObject::connect(panel.get(), &ccZeel::beep, [this] {
        ++beeps;
        log.append(QStringLiteral("beep"));
    });
    for (EditorCanvas* swatch : {panel->CanvasBGColor(), panel->CanvasMarginColor()}) {
        auto paint = swatch->Paint;
        swatch->Paint = [this, paint, swatch](QPainter& g) {
            log.append(QStringLiteral("repaint ") + swatch->objectName());
            paint(g);
        };
    }
}

void ColourFixture::TearDown()
{
    BackgroundDialogOpener::install({});
    Answers::setTestHook({});
    EditorFixture::TearDown();
}

void ColourFixture::choose(const ZeelGroupPtr& g)
{
    g->selected = true;
    panel->currentZG = g;
}

void ColourFixture::answerColour(std::optional<QColor> choice)
{
    Answer a;
    a.accepted = choice.has_value();
    a.colour = choice.value_or(QColor());
    answers.push(a);
}

void ColourFixture::click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

int ColourFixture::tipCount() const
{
    return prefs->getValue(QStringLiteral("BackgroundColor")).toInt();
}

void ColourFixture::clearLog()
{
    // What the editor still has under way (pictures arriving, the designs
    // drawn beside the window, a deferred reload) redraws the canvas and
    // its swatches when it comes: it comes first, and so does every paint
    // asked for so far, however long a loaded machine takes for them.
    if (panel) {
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return panel->picturesSettled() && !panel->TimerFuzzyLoad()->isActive(); }, Patience::kMs));
        panel->repaint();
    }
    QApplication::processEvents();
    log.clear();
}
