#include "MixItUpFixture.h"
#include "../../model/GroupFixtures.h"

#include "app/AppContext.h"
#include "model/LayoutStrings.h"
#include "model/UndoEditorLink.h"
#include "render/DisplayFlags.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace MixItUpTesting {

void MixItUpFixture::SetUp()
{
    EditorFixture::SetUp();
    ModuleImage::Retina = 1.0;
    album.setWidth(W);
    album.setHeight(H);
    album.DPI = 300;
    spread = Spread::create();
    spread->vqp = &album;
    spread->Order = 0;
    album.Spreads << spread;
    m_savedProject = appContext().currentProject;
    appContext().currentProject = [this] { return &album; };
    host2.album = &album;
    panel->currentSpread = spread;
    panel->show();
    QApplication::processEvents();
    panel->Event_Open(&host2);
    panel->inputState.modifiers = [this] { return held; };
    QObject::connect(panel.get(), &ccZeel::undoStateRecorded, [this](const QString& label) { labels << label; });
    auto undo = std::make_shared<UndoEditor>();
    undo->currentGroup = [this] { return panel->currentZG; };
    undo->setCurrentGroup = [this](const ZeelGroupPtr& g) { panel->currentZG = g; };
    UndoEditorLink::install(undo);
}

void MixItUpFixture::TearDown()
{
    UndoEditorLink::install(nullptr);
    appContext().currentProject = m_savedProject;
    EditorFixture::TearDown();
}

ZeelGroupPtr MixItUpFixture::addGroup(const QString& names, const QString& layout, double left, double top,
                                      double width, bool selected)
{
    const QStringList list = names.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<GroupFixtures::ItemShape> items;
    for (qsizetype i = 0; i < list.size(); ++i)
        items.push_back({400, 300, QColor::fromHsv(int(37 * i) % 360, 200, 200)});
    ZeelGroupPtr g = GroupFixtures::group(items, layout, width);
    for (qsizetype i = 0; i < list.size(); ++i)
        g->baseLayer->sublayers[i]->ImagePath = QStringLiteral("/pictures/%1.jpg").arg(list.at(i));
    if (!list.isEmpty()) {
        g->getOutputSizes(true);
        g->setHeight(g->baseLayer->Height);
    }
    g->left = left;
    g->top = top;
    g->selected = selected;
    spread->ZeelGroups.append(g);
    spread->ResetZGIndexes();
    return g;
}

void MixItUpFixture::setMode(const QString& mode)
{
    if (mode.isNull())
        prefs->DeleteValue(QStringLiteral("mixitup"));
    else
        prefs->setValue(QStringLiteral("mixitup"), mode);
}

void MixItUpFixture::press(Way way)
{
    auto click = [](QWidget* w) {
        w->show();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    };
    switch (way) {
    case Way::Button:
        click(panel->WQButtonShuffle());
        return;
    case Way::BackButton:
        click(panel->WQButtonBack());
        return;
    case Way::Space:
    case Way::ShiftSpace:
        break;
    }
    held = way == Way::ShiftSpace ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Space, held, QStringLiteral(" "));
    QApplication::sendEvent(panel->CanvasPreview(), &event);
    held = Qt::NoModifier;
}

QString MixItUpFixture::itemsOf(const ZeelGroup& group)
{
    QStringList names;
    if (group.baseLayer)
        for (const LayerPtr& item : group.baseLayer->sublayers)
            names << item->ImagePath.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    return names.join(QLatin1Char(' '));
}

QString MixItUpFixture::arrangementOf(const Spread& s)
{
    QStringList groups;
    for (const ZeelGroupPtr& g : s.ZeelGroups)
        groups << itemsOf(*g);
    return groups.join(QStringLiteral(" | "));
}

QString MixItUpFixture::lastStateArrangement() const
{
    const UndoRedoStatePtr state = spread->History.at(spread->History.lastIndex());
    return state && state->spreadState ? arrangementOf(*state->spreadState) : QStringLiteral("<no state>");
}

} // namespace MixItUpTesting
