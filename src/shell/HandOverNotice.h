#pragma once
// What the photographer is told of albums handed to the running program
// that wait: a note in the title of the window in front (the box or dialog
// that holds them, else the main window), which goes once they no longer
// wait; and the question an album that waited asks before it takes the
// place of an album the photographer opened meanwhile.
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

class HandOverNotice {
public:
    HandOverNotice() = default;
    HandOverNotice(const HandOverNotice&) = delete;
    HandOverNotice& operator=(const HandOverNotice&) = delete;
    ~HandOverNotice() { clear(); }

    // `files` wait until `until` ("this window is closed"): said in the
    // title of `window`, and no more in that of a window it was in before.
    void show(QWidget* window, const QStringList& files, const QString& until);
    // Nothing waits: the note goes from the title it is in (which is kept
    // as its window has it, should the window have named itself anew).
    void clear();

    // "“Five.Folvane” opens once <until>", or "… and 2 more albums open …".
    static QString note(const QStringList& files, const QString& until);
    // Asks whether the album in `file`, which waited, is opened in place of
    // `albumOnShow` (its name); true for Open.
    static bool takesThePlaceOf(const QString& file, const QString& albumOnShow);

private:
    QPointer<QWidget> m_window;
    QString m_titleBefore;
    QString m_titleShown;
};
