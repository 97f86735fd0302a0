#include "RenderFixtures.h"

#include "app/AppContext.h"
#include "prefs/Preferences.h"

namespace RenderFixtures {

std::unique_ptr<FolvaneProject> album(double width, double height, double trim, double dpi)
{
    auto project = std::make_unique<FolvaneProject>();
    project->setWidth(width);
    project->setHeight(height);
    project->Trim = trim;
    project->DPI = dpi;
    return project;
}

SpreadPtr spread(FolvaneProject& album, const QColor& background)
{
    SpreadPtr s = Spread::create();
    s->vqp = &album;
    s->bgColor = Color::fromQColor(background);
    return s;
}

ZeelGroupPtr solidGroup(double left, double top, double width, double height, const QColor& colour)
{
    ZeelGroupPtr g = GroupFixtures::group({{int(width), int(height), colour}}, QStringLiteral("1|0"), width);
    g->left = left;
    g->top = top;
    g->setHeight(height);
    return g;
}

TextPicturePtr textBox(qint64 left, qint64 top, qint64 width, qint64 height)
{
    auto box = std::make_shared<TextPicture>();
    box->left = left;
    box->top = top;
    box->width = width;
    box->height = height;
    return box;
}

QColor at(const QImage& picture, int x, int y)
{
    return picture.pixelColor(x, y);
}

PrefsScope::PrefsScope()
    : m_prefs(std::make_unique<Preferences>())
    , m_saved(appContext().prefs)
{
    appContext().prefs = m_prefs.get();
}

PrefsScope::~PrefsScope()
{
    appContext().prefs = m_saved;
}

void PrefsScope::set(const QString& key, const QString& value)
{
    m_prefs->setValue(key, value);
}

} // namespace RenderFixtures
