#pragma once
// Small spreads made at test time: an album of a given size, solid-colour
// groups placed on the spread, and a preference store for the tests that
// read settings.
#include "../model/GroupFixtures.h"
#include "app/Exceptions.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <QColor>
#include <QImage>
#include <memory>

class Preferences;

namespace RenderFixtures {

std::unique_ptr<FolvaneProject> album(double width, double height, double trim = 0, double dpi = 300);

// A spread of the album with a background colour and no content.
SpreadPtr spread(FolvaneProject& album, const QColor& background = Qt::white);

// A one-image group of a solid colour at left, top with the given size in
// output pixels (no border or margin).
ZeelGroupPtr solidGroup(double left, double top, double width, double height, const QColor& colour);

// A text box at left, top of width x height output pixels.
TextPicturePtr textBox(qint64 left, qint64 top, qint64 width, qint64 height);

// The colour at a pixel, alpha included.
QColor at(const QImage& picture, int x, int y);

// A preference store installed in the application context for the life of
// the object.
class PrefsScope {
public:
    PrefsScope();
    ~PrefsScope();
    void set(const QString& key, const QString& value);

private:
    std::unique_ptr<Preferences> m_prefs;
    Preferences* m_saved;
};

} // namespace RenderFixtures
