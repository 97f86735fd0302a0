#include "EditorTestSupport.h"

#include "app/AppContext.h"
#include "app/HandOff.h"
#include "editor/pictures/DecodingThreads.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <QApplication>

void EditorFixture::SetUp()
{
    prefs = std::make_unique<CountingPreferences>();
    m_saved = appContext().prefs;
    appContext().prefs = prefs.get();
    panel = std::make_unique<ccZeel>();
}

void EditorFixture::TearDown()
{
    panel.reset();
    // A decode the panel let go of may still run, reading the preferences
    // this fixture is about to take away.
    HandOff::waitForDone(DecodingThreads::pool());
    appContext().prefs = m_saved;
}

void EditorFixture::openPanel()
{
    panel->show();
    QApplication::processEvents();
    panel->Event_Open(&host);
}

void EditorFixture::openOnAlbum(FolvaneProject& album, AlbumEditorHost& albumHost, int spreads)
{
    for (int i = 0; i < spreads; ++i) {
        SpreadPtr s = Spread::create();
        s->vqp = &album;
        s->Order = album.Spreads.size();
        album.Spreads << s;
    }
    albumHost.album = &album;
    panel->resize(ccZeel::DesignWidth, ccZeel::DesignHeight);
    panel->show();
    QApplication::processEvents();
    panel->Event_Open(&albumHost);
    panel->loadFolvaneProjectCurrentSpread(0, false);
}

void EditorFixture::resizePanel(int w, int h)
{
    panel->resize(w, h);
    QApplication::processEvents();
}

void EditorFixture::finishDecodes()
{
    // A result may start another decode (the canvas's pictures): until none
    // runs or waits.
    do {
        HandOff::waitForDone(DecodingThreads::pool());
        QApplication::processEvents();
    } while (DecodingThreads::pool().activeThreadCount() > 0);
}
