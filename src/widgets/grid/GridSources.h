#pragma once
// What the spreads and undo-state fills of the thumbnail grid need of the
// album model, as small interfaces: the grid knows no model class, and the
// model side answers through adapters (tests through fixtures).
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class Spread;

// One spread of the album.
class GridSpread {
public:
    virtual ~GridSpread() = default;
    // The spread's 0-based place in the album (Spread.Order).
    virtual qint64 order() const = 0;
    virtual void setOrder(qint64 order) = 0;
    // "Spread " followed by order() + 1 (Spread.Name).
    virtual QString name() const = 0;
    // The spread's picture fitted into width x height pixels, aspect ratio
    // kept (Spread.Thumbnail, from the spread's own cache).
    virtual QImage thumbnail(int width, int height) = 0;
    // The model object a cell refers to as spread1 (may be null in tests).
    virtual std::shared_ptr<Spread> spread() const = 0;
};

// One recorded undo step of a spread.
class GridUndoState {
public:
    virtual ~GridUndoState() = default;
    // The label of the editing action.
    virtual QString description() const = 0;
    // The state's picture; a null image when it has none.
    virtual QImage thumbnail() const = 0;
    // The copy of the spread taken when the state was recorded.
    virtual std::shared_ptr<GridSpread> spreadState() const = 0;
};

using GridSpreadRef = std::shared_ptr<GridSpread>;
using GridUndoStateRef = std::shared_ptr<GridUndoState>;

// How an undo-states grid reaches the album editor: recording a state in the
// spread the editor currently shows. The main window installs it while it
// and its editor exist; without one, nothing is recorded.
namespace GridEditorLink {
using StateRecorder = std::function<void(const QString& label)>;
void setCurrentSpreadStateRecorder(StateRecorder recorder);
// False when no recorder is installed (no main window or no editor).
bool recordStateInCurrentSpread(const QString& label);
} // namespace GridEditorLink
