#include "DialogFixture.h"

#include "../imaging/JpegFixtures.h"

#include "dialogs/DialogOpenersSetup.h"
#include "model/UndoEditorLink.h"

#include <QApplication>
#include <QFile>
#include <QTest>

void DialogFixture::SetUp()
{
    EditorFixture::SetUp();
    answers = std::make_unique<ScriptedAnswers>();
    album.setWidth(6000);
    album.setHeight(3000);
    album.DPI = 300;
    SpreadPtr s = Spread::create();
    s->vqp = &album;
    album.Spreads << s;
    albumHost.album = &album;
    panel->resize(ccZeel::DesignWidth, ccZeel::DesignHeight);
    panel->show();
    QApplication::processEvents();
    panel->Event_Open(&albumHost);
    panel->loadFolvaneProjectCurrentSpread(0, false);
    Dialogs::installOpeners();
    // Undo and redo work only while an editor is there.
    UndoEditorLink::install(std::make_shared<UndoEditor>());
    QObject::connect(panel.get(), &ccZeel::undoStateRecorded, [this](const QString& label) { labels << label; });
}

void DialogFixture::TearDown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != panel.get() && w->isVisible())
            w->close();
    settle();
    Dialogs::removeOpeners();
    UndoEditorLink::install(nullptr);
    answers.reset();
    EditorFixture::TearDown();
}

void DialogFixture::settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

QString DialogFixture::jpeg(const QString& name, int w, int h, const QColor& colour)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(JpegFixtures::encodeRgb(JpegFixtures::flat(w, h, colour)));
    return path;
}

QString DialogFixture::cmykJpeg(const QString& name, int w, int h)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(JpegFixtures::encodeCmyk(QByteArray(w * h * 4, char(60)), w, h));
    return path;
}

void DialogFixture::click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}
