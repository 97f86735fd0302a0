#pragma once
// A panel with an open album and a folder of tiny JPEG files made for the
// test.
#include "EditorTestSupport.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "support/ScriptedAnswers.h"

#include <QTemporaryDir>

class StripFixture : public EditorFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A small JPEG file in the test folder (or at `folder`), its absolute path.
    QString makeJpeg(const QString& name, QColor colour = Qt::darkCyan, const QString& folder = QString());
    // Puts an image group using `paths` on a new spread of the album.
    LayerList placeOnSpread(const QStringList& paths);
    // Imports files into the strip and waits for the cells.
    void importFiles(const QStringList& paths, bool addToAlbum = true);
    ImageBrowser* strip() const { return panel->ImageBrowser1(); }
    WQCellRef cellOf(const QString& path) const;
    void selectOnly(const QStringList& paths);

    QTemporaryDir dir;
    std::unique_ptr<FolvaneProject> album;
    ScriptedAnswers answers;

private:
    std::function<FolvaneProject*()> m_savedProject;
};
