#pragma once
// The real editor panel on an album of 6000 × 3000 output pixels (2:1,
// 300 pixels per inch) with one spread shown, the dialogs' openers
// installed and the program's questions answered from a script.
#include "../editor/EditorTestSupport.h"
#include "support/ScriptedAnswers.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <QStringList>
#include <QTemporaryDir>

class DialogFixture : public EditorFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    Spread& spread() { return *panel->currentSpread; }
    // Lets closed windows go.
    static void settle();
    // A JPEG of w × h written into the temporary folder.
    QString jpeg(const QString& name, int w, int h, const QColor& colour = QColor(40, 120, 200));
    // A four-component (CMYK) JPEG.
    QString cmykJpeg(const QString& name, int w, int h);
    static void click(QWidget* w);

    FolvaneProject album;
    AlbumEditorHost albumHost;
    QStringList labels;
    std::unique_ptr<ScriptedAnswers> answers;
    QTemporaryDir folder;
};
