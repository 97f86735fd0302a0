#include "EditorTestSupport.h"

#include "app/AppContext.h"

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
    appContext().prefs = m_saved;
}

void EditorFixture::openPanel()
{
    panel->show();
    QApplication::processEvents();
    panel->Event_Open(&host);
}

void EditorFixture::resizePanel(int w, int h)
{
    panel->resize(w, h);
    QApplication::processEvents();
}
