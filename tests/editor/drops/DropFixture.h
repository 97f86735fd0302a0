#pragma once
// An opened editor panel on a fresh spread of a 2000 × 1000 album, whose
// picture is drawn at the canvas's top left at one output pixel per canvas
// point, and tiny image files made for each test. Drops go to the canvas
// as the platform's drag and drop events.
#include "../EditorTestSupport.h"
#include "support/ScriptedAnswers.h"
#include "model/Spread.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <memory>

class DropEditorHost : public FakeEditorHost {
public:
    bool importDialogOpen() const override { return importing; }
    bool importing = false;
};

class DropFixture : public ::testing::Test {
protected:
    static constexpr double W = 2000;
    static constexpr double H = 1000;
    static constexpr double kCanvasScale = 0.5; // canvas pixels per output pixel of the groups

    void SetUp() override;
    void TearDown() override;

    // A JPEG (or, by suffix, PNG) file of the given size in the test folder.
    QString image(const QString& name, int width = 60, int height = 40);
    // count JPEG files named prefix0.jpg, prefix1.jpg, …
    QStringList images(const QString& prefix, int count);
    // A file with the JPEG suffix that holds no picture.
    QString unreadable(const QString& name);
    QString folder(const QString& name);

    // Drag data of local files; from the strip it carries the strip's mark.
    static std::unique_ptr<QMimeData> filesDrag(const QStringList& files, bool fromStrip = false);
    static std::unique_ptr<QMimeData> textDrag(const QString& text);

    // Drag events at a spread point (canvas point here); the move answers
    // whether the canvas accepted it.
    bool dragMove(QPoint at, const QMimeData& data);
    void drop(QPoint at, const QMimeData& data);
    void dragLeave();
    // A move then a drop at the same point.
    void dragAndDrop(QPoint at, const QMimeData& data);

    // A group of the given images laid out at the given width and put on the
    // spread, drawn on the canvas at kCanvasScale.
    ZeelGroupPtr addGroup(const QStringList& files, double left, double top, double width);
    // The centre of image i of group, moved up or down by a quarter of its height.
    static QPoint onImage(const ZeelGroup& group, int i, bool upperHalf);

    QStringList undoLabels() const;
    QStringList pathsOf(const ZeelGroup& group) const;
    EditorCanvas* canvas() const { return panel->CanvasPreview(); }

    std::unique_ptr<CountingPreferences> prefs;
    DropEditorHost host;
    std::unique_ptr<ccZeel> panel;
    SpreadPtr spread;
    QTemporaryDir dir;
    ScriptedAnswers answers;

private:
    Preferences* m_savedPrefs = nullptr;
    bool m_dragging = false;
};
