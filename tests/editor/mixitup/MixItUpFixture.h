#pragma once
// The real editor panel on a small album made at test time (4000 × 2000 at
// 300 DPI, one spread), with groups of 400 × 300 pictures whose items are
// named by their file names, and Mix it Up pressed as the user does: space
// and Shift+space on the canvas, or the two buttons.
#include "../EditorTestSupport.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <functional>

namespace MixItUpTesting {

inline constexpr double W = 4000;
inline constexpr double H = 2000;
inline const QString kCycling = QStringLiteral("Original ( cycle image placement )");
inline const QString kDesigns = QStringLiteral("New ( cycle possible designs )");

enum class Way { Space, ShiftSpace, Button, BackButton };
inline bool isForward(Way way) { return way == Way::Space || way == Way::Button; }

class WizardHost : public FakeEditorHost {
public:
    FolvaneProject* openAlbum() const override { return album; }
    bool openTemplateWizard(ccZeel&, qint64 imageCount) override
    {
        wizards << imageCount;
        return true;
    }
    FolvaneProject* album = nullptr;
    QList<qint64> wizards;
};

class MixItUpFixture : public EditorFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A group of the named items ("a1 a2 a3"; "" for none) in `layout`,
    // `width` wide, at (left, top), laid out and appended to the spread.
    ZeelGroupPtr addGroup(const QString& names, const QString& layout, double left, double top,
                          double width = 600, bool selected = true);
    void setMode(const QString& mode);
    void press(Way way);
    // The items of each group in stacking order: "a1 a2 | b1".
    static QString arrangementOf(const Spread& spread);
    QString arrangement() const { return arrangementOf(*spread); }
    static QString itemsOf(const ZeelGroup& group);
    // The arrangement the last undo state holds.
    QString lastStateArrangement() const;

    FolvaneProject album;
    SpreadPtr spread;
    WizardHost host2;
    QStringList labels;
    Qt::KeyboardModifiers held;

private:
    std::function<FolvaneProject*()> m_savedProject;
};

} // namespace MixItUpTesting
