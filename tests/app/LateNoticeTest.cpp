// A notice that work brings late waits for the photographer's typing to
// rest and for the box on show to go: it never comes up under the keys
// meant for the canvas. One about an album that went first is not told.
#include "app/AppContext.h"
#include "app/Answers.h"
#include "app/LateNotice.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QScopeGuard>
#include <gtest/gtest.h>

class FolvaneProject;

namespace {

TEST(LateNotice, ComesOnceTheKeyboardRestsNoBoxIsOpenAndItsAlbumIsStillThere)
{
    qint64 now = 1000;
    QStringList asked;
    int albumsAt = 0; // two stand-in albums, told apart by their place
    int albumA = 0, albumB = 0;
    appContext().currentProject = [&]() { return reinterpret_cast<FolvaneProject*>(albumsAt == 0 ? &albumA : &albumB); };
    LateNotice::setClock([&now] { return now; });
    const auto reset = qScopeGuard([] {
        Answers::setTestHook({});
        LateNotice::setClock({});
        LateNotice::dropAll();
        appContext().currentProject = {};
    });
    Answers::setTestHook([&](const Question& question) {
        asked << question.text;
        // Asked while this box is on show, a late notice waits for it.
        if (question.text == QStringLiteral("a box"))
            LateNotice::lookNow();
        return Answer{true, 0, {}};
    });
    LateNotice::watchTheKeyboard();
    QObject canvas;
    const auto typeAKey = [&canvas] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &press);
    };

    // The keyboard rests: told at once.
    now += LateNotice::kRestMs;
    LateNotice::tell(QStringLiteral("at rest"));
    EXPECT_EQ(asked, QStringList{"at rest"});

    // Typing: not before the keys have rested for the whole time.
    asked.clear();
    typeAKey();
    LateNotice::tell(QStringLiteral("while typing"));
    now += LateNotice::kRestMs - 1;
    LateNotice::lookNow();
    typeAKey();
    now += LateNotice::kRestMs - 1;
    LateNotice::lookNow();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(" | ").toStdString();
    EXPECT_EQ(LateNotice::waiting(), 1);
    now += 1;
    LateNotice::lookNow();
    EXPECT_EQ(asked, QStringList{"while typing"});

    // A box on show holds it until the box has gone.
    asked.clear();
    typeAKey();
    LateNotice::tell(QStringLiteral("after the box"));
    now += LateNotice::kRestMs;
    Answers::notice(QStringLiteral("a box"));
    EXPECT_EQ(asked, QStringList{"a box"});
    LateNotice::lookNow();
    EXPECT_EQ(asked, (QStringList{"a box", "after the box"}));

    // Its album went meanwhile (another took its place): never told.
    asked.clear();
    typeAKey();
    LateNotice::tell(QStringLiteral("about album A"));
    Answers::withdrawAbout(&albumA);
    albumsAt = 1;
    now += LateNotice::kRestMs;
    LateNotice::lookNow();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(" | ").toStdString();
    EXPECT_EQ(LateNotice::waiting(), 0);
}

} // namespace
