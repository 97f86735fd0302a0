#pragma once
// The editor's pictures of an album's photos, within a budget. The spread
// shown and its two neighbours keep pictures decoded for the canvas; every
// other spread goes down to the strip's thumbnails (Spread::releasePictures),
// so paging through a long album does not grow memory. A picture the strip
// has no thumbnail for (yet) is scaled down on a worker and taken once it
// comes, unless its spread is kept again or its item holds another picture
// by then. The image strip and the spread strip keep their thumbnails.
//
// Showing a spread decodes nothing on the GUI thread: its images take what
// is at hand at once (PicturesAtHand) and their photos are decoded on worker
// threads at the size the canvas needs (CanvasPictureNeeds), the shown
// spread's first, then the next spread's, then the previous one's. A result
// is dropped when its spread is no longer kept, when its item shows another
// file by then or already holds as many pixels (but not when it holds far
// more: a "Medium" picture a drop, a relink or an undo gave is decoded again
// at the size its cell needs), or when the album went; it
// waits while a gesture or the crop panel works on the pictures. The shown
// spread's groups keep the pictures their photos hold in their caches, so a
// render that gives the spread back its run-time pictures reads no file.
// The workers belong to no window: a decode under way is never waited for,
// except for the few running when the program quits.
#include "model/Layer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

class FolvaneProject;
class Spread;

class EditorPictures : public QObject {
    Q_OBJECT
public:
    struct Host {
        // The open album (null when none).
        std::function<FolvaneProject*()> album;
        // The canvas's picture pixels per output pixel of the album.
        std::function<double()> canvasScale;
        // True while the pictures must not change under the user.
        std::function<bool()> busy;
    };

    explicit EditorPictures(Host host, QObject* parent = nullptr);
    ~EditorPictures() override;

    // The spread is about to be shown: spreads that are neither it nor its
    // neighbours are released, and its images take what is at hand.
    void show(const std::shared_ptr<Spread>& spread);
    // Asks for the decodes the shown spread and its neighbours lack at the
    // canvas's scale (after the spread was drawn, or an edit, an undo or a
    // render changed what it holds).
    void refresh();
    // The same once the window has finished what it is doing now (an undo
    // shows the design it gives back, with the pictures at hand, before the
    // decodes of its thousands of photos are planned).
    void refreshSoon();
    // An edit of the spread shown ended (a zoom, a crop, a resize, any
    // command): once the window has finished what it is doing now, its
    // photos that now show larger than the pictures they hold are decoded
    // at their new size, as showing the spread decodes them. The
    // neighbours, which no edit of this spread changes, are not planned
    // again.
    void refreshShownSoon();
    // The spread shown reloads its photos (after a save) at the size the
    // canvas needs, on the workers like every decode; each result replaces
    // what its item holds unless the item shows another file or the spread
    // went by then. Planned once the window has finished what it is doing
    // now: the plan of thousands of photos is no part of the save's step.
    void reloadShown();
    // The album goes or another comes: nothing waiting is decoded and no
    // result still to come is applied.
    void forget();

    // True when nothing is waiting, under way or held back for the spread
    // shown.
    bool settled() const;
    // True when nothing is waiting, under way or held back for any spread,
    // and the spread shown and its neighbours have been planned.
    bool idle() const
    {
        return m_waiting.isEmpty() && m_inFlight.isEmpty() && m_held.isEmpty() && !m_neighboursAsked
               && !planWaiting() && m_scalingDown == 0;
    }
    // A plan asked for later (the timer, or put off by a long drawing) has
    // not run yet.
    bool planWaiting() const { return m_refreshLater.isActive() || !m_refreshPutOff.expired(); }
    // Decodes started since this object was made, one for all the items
    // that show one file at one size (for tests and benches).
    int decodesStarted() const { return m_started; }
    // Pictures of released spreads sent to the workers to be scaled down
    // since this object was made (for tests and benches).
    int scalingsStarted() const { return m_scalingsStarted; }
    int threadCount() const;

signals:
    // Pictures were given to items of the spread shown; `fromNeutral`
    // holds those of them that stood in a neutral cell until now (a drawing
    // made meanwhile, such as the designs grid's, showed them grey).
    // `arrived` holds every item of it given a picture (or found missing),
    // `shapesKept` whether each of them lays out as before: a layout of the
    // spread then puts every item where it stood.
    void picturesArrived(const QSet<const Layer*>& fromNeutral, const QSet<const Layer*>& arrived, bool shapesKept);

private:
    struct Request {
        std::weak_ptr<Layer> item;
        std::weak_ptr<Spread> spread;
        QString path;
        int reduction = 0;
        QSize fit;     // the decode scaled down into it; empty: as decoded
        QSize picture; // what the item is to hold; empty when not known
        int rank = 0; // 0 the spread shown, 1 the next, 2 the previous
        quint64 generation = 0;
        bool reload = false; // replaces the item's picture whatever its size
    };
    struct Result {
        Request request;
        QImage picture;
        bool missing = false;
        QStringList messages;
        PhotoFault fault = PhotoFault::None;
        bool noMemory = false; // the decode found no memory for the picture
    };

    // The pictures of a spread no longer kept that release scales down.
    struct ScaledDown {
        std::weak_ptr<Spread> spread;
        QList<std::weak_ptr<Layer>> items;
        QList<qint64> from; // the cache key of the picture each item held
        QList<QImage> pictures;
    };
    void release(const std::shared_ptr<Spread>& spread);
    void takeScaledDown(const ScaledDown& scaled);
    void ask(const std::shared_ptr<Spread>& spread, int rank);
    void dispatch();
    void finished(const Result& result);
    void applyHeld();
    bool apply(const Result& result, QSet<const Layer*>& fromNeutral, bool& shapesKept);
    bool kept(const std::shared_ptr<Spread>& spread) const;
    // Both ask for the same file at the same size (one decode serves both).
    static bool sameDecode(const Request& a, const Request& b);
    static QString decodeKey(const Request& request);
    // Where each item's request waits (m_waiting) and its decoded result is
    // held back (m_held), for queued().
    struct Pending {
        QHash<const Layer*, qsizetype> waitingAt;
        QHash<const Layer*, qsizetype> heldAt;
    };
    Pending pending() const;
    bool queued(const Pending& pending, const Layer* item, int reduction, QSize picture) const;

    Host m_host;
    std::weak_ptr<Spread> m_shown;
    QList<Request> m_waiting;               // in rank order
    QHash<const Layer*, Request> m_inFlight; // one decode per item at a time
    QSet<QString> m_decodesUnderway;         // decodeKey of each decode on the workers
    QList<Result> m_held;                   // came while busy
    // Files that gave no picture since the album opened: asked no more.
    QSet<QString> m_failed;
    QTimer m_retry;
    // A timer, not a posted call: the window answers its input and paints
    // before the plan runs.
    QTimer m_refreshLater;
    // The plan a long drawing put off until it is whole (see refresh()).
    std::weak_ptr<const bool> m_refreshPutOff;
    // The plan of the spread shown, and of its neighbours with `neighbours`.
    void plan(bool neighbours);
    // The spread shown's photos asked for again whatever they hold.
    void planReload();
    // What the timer runs: what was asked for later.
    void planAskedLater();
    // True when `then` was put off until a long drawing that lets the
    // window answer is whole (the spread it draws stands half laid out).
    bool putOffWhileAnswering(std::function<void()> then);
    // What the timer is to plan: the spread shown (with its neighbours:
    // refreshSoon), and the reload of a save.
    bool m_planLater = false;
    bool m_laterWithNeighbours = false;
    bool m_reloadLater = false;
    quint64 m_generation = 0;
    bool m_neighboursAsked = false;
    bool m_applyPosted = false;
    int m_started = 0;
    int m_scalingDown = 0; // releases being scaled down on the workers
    int m_scalingsStarted = 0;
    // Each item whose picture is being scaled down, with that picture's
    // cache key: every showing releases every spread far from it, and a
    // spread left behind again before its pictures came back (the
    // photographer paging on) sends none of them again.
    QHash<const Layer*, std::pair<std::weak_ptr<Layer>, qint64>> m_beingScaled;
};
