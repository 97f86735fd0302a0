#pragma once
// A panel bound to a fake main window and a preference store of its own.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "prefs/Preferences.h"

#include <QApplication>
#include <QList>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// Counts saves and the order in which keys were written.
class CountingPreferences : public Preferences {
public:
    void setValue(const QString& key, const QVariant& value) override
    {
        written.append(key);
        Preferences::setValue(key, value);
    }
    // Every save, and those of them the window waited for the disk for.
    bool save() override
    {
        ++saves;
        ++waitedFor;
        return true;
    }
    void saveBeside() override { ++saves; }
    QStringList written;
    int saves = 0;
    int waitedFor = 0;
};

class FakeEditorHost : public EditorHost {
public:
    QRect windowFrame() const override { return frame; }
    bool zeelATronEntireProcessList() const override { return rendering; }
    void refreshHeaderButtons() override { ++headerRefreshes; }
    void showTip(int x, int y, const QString& heading, const QString& text, const QString& arrow, const QString&,
                 const QString&, int tip) override
    {
        tips.append({x, y, heading, text, arrow, tip});
        if (onTip)
            onTip();
    }
    struct Tip {
        int x, y;
        QString heading, text, arrow;
        int tip;
    };
    QRect frame{100, 50, 1100, 700};
    bool rendering = false;
    int headerRefreshes = 0;
    QList<Tip> tips;
    // Called after a tip was recorded (a test may show one for real).
    std::function<void()> onTip;
};

// An editor host whose open album is the one the test sets.
class AlbumEditorHost : public FakeEditorHost {
public:
    FolvaneProject* openAlbum() const override { return album; }
    FolvaneProject* album = nullptr;
};

class EditorFixture : public ::testing::Test {
public:
    // Lets the decoding threads finish and their results reach the GUI
    // thread (the crop panel's, a dialog's or a relink's picture).
    static void finishDecodes();

protected:
    void SetUp() override;
    void TearDown() override;
    // Shows the panel at its design size and opens it.
    void openPanel();
    // Resizes the shown panel and lets the size change be handled.
    void resizePanel(int w, int h);
    // Gives the album `spreads` empty spreads, shows the panel at its design
    // size and opens it through albumHost on the album's first spread.
    void openOnAlbum(FolvaneProject& album, AlbumEditorHost& albumHost, int spreads);

    std::unique_ptr<CountingPreferences> prefs;
    FakeEditorHost host;
    std::unique_ptr<ccZeel> panel;

private:
    Preferences* m_saved = nullptr;
};

// Chooses the item with the caption from the menu that pops up next (a
// dismissal when the caption is empty).
inline void chooseFromNextPopup(const QString& caption)
{
    // Tried again until the menu is shown, however long the build takes.
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, caption] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A submenu the pointer happened to open: back to the menu.
        while (menu && qobject_cast<QMenu*>(menu->parentWidget())) {
            QTest::keyClick(menu, Qt::Key_Escape);
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        }
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        for (QAction* a : menu->actions())
            // Separators have no text either: an empty caption dismisses.
            if (!caption.isEmpty() && a->text() == caption) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    timer->start();
}
