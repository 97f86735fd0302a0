#pragma once
// The designs grid's pictures drawn again off the GUI thread, once photos of
// the group it shows got their pictures (a spread's decodes arriving after
// it was opened or shown): the grid keeps its designs, their order and the
// one chosen, and only their pictures are replaced. The GUI thread takes a
// copy of the group when a drawing starts (DesignCandidates::sharingCopy:
// its pictures shared, nothing scaled or drawn), which the drawing alone
// then holds; its pictures are shrunken and the candidates drawn on a
// decoding thread and handed back.
//
// One drawing runs at a time. What is asked meanwhile is drawn once it is
// done, from the pictures the group holds by then: pictures arriving in a
// stream redraw the grid once per batch at most, whatever the size of the
// group. A quit stops a drawing under way (its result is of no use).
#include "editor/groups/DesignCandidates.h"
#include "model/OpenAlbum.h"
#include "prefs/PreferenceValues.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class DesignsRedraw : public QObject {
    Q_OBJECT
public:
    // What one drawing needs, taken on the GUI thread as it starts.
    struct Work {
        ZeelGroupPtr copy;   // the group's sharing copy (DesignCandidates::sharingCopy), its
                             // thumbnail style set, shrunken on the worker; null: nothing to draw
        QStringList layouts; // in the grid's order
        quint64 stamp = 0;   // told back with the result: the grid's fill it was asked for
        std::optional<OpenAlbum::Size> album; // the open album's size, read on the GUI thread
        PreferenceValues settings;            // WorkerSettings::now(), read on the GUI thread
    };
    using Taking = std::function<Work()>;

    explicit DesignsRedraw(Taking take, QObject* parent = nullptr);

    // A drawing is due: started on the next turn of the event loop, or once
    // the drawing under way is done.
    void ask();
    // Nothing asked is drawn and a result still to come is dropped.
    void forget();
    // Nothing asked, waiting or under way.
    bool idle() const { return !m_asked && !m_underway; }
    // Drawings started since this object was made (for tests and benches).
    int drawingsStarted() const { return m_started; }

signals:
    // On the GUI thread: the candidates drawn for `stamp`, in the order of
    // the layouts asked.
    void drawn(quint64 stamp, const QList<DesignCandidates::Candidate>& candidates, const QStringList& messages);

private:
    void start();

    Taking m_take;
    bool m_asked = false;
    bool m_underway = false;
    bool m_startPosted = false;
    quint64 m_generation = 0;
    int m_started = 0;
};
