#pragma once
// The spread strip's thumbnails, rendered off the GUI thread. Each request
// takes a render copy of the spread on the GUI thread (a few at a time, so
// a long album never holds the GUI thread up) and renders it on the queue's
// own threads at the asked size, from the image strip's thumbnails of its
// photos (a photo the strip lacks is read at "Small"). Results
// are handed back on the GUI thread in the order they were asked for; a
// result for a spread edited since it was asked is dropped and the spread is
// asked again. The copy renders against a frame of its own with the album's
// size and places its groups on that size, so a worker never reads the
// album: closing it neither waits for the renders under way nor pulls
// anything from under them (their late answers are dropped).
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSize>
#include <memory>

class QThreadPool;
class Spread;

class SpreadThumbnailQueue : public QObject {
    Q_OBJECT
public:
    explicit SpreadThumbnailQueue(QObject* parent = nullptr);
    // Drops what is waiting and waits for the renders under way.
    ~SpreadThumbnailQueue() override;

    // Asks for the spread's thumbnail fitted into box (device pixels). A
    // spread asked again before its answer came replaces its first request.
    void ask(const std::shared_ptr<Spread>& spread, QSize box);
    // Forgets every request: answers still to come are dropped. With wait,
    // also waits for the renders under way.
    void forget(bool wait);
    // Waits until no render runs (tests and benches); their answers come
    // with the next events.
    void waitForIdle();
    // Requests not answered yet.
    int pending() const { return int(m_waiting.size() + m_inFlight.size()); }
    int threadCount() const;

    // The worker's rendering of a render copy (exposed for the benchmark):
    // the items' pictures (the strip's thumbnails taken on dispatch, the
    // others decoded at what the box shows of them), then the spread
    // renderer at the box, the groups placed on the copy's album (its vqp).
    static QImage render(Spread& copy, QSize box);

signals:
    // On the GUI thread, in the order asked.
    void arrived(const std::shared_ptr<Spread>& spread, const QImage& picture);

private:
    struct Stamp {
        quint64 edits = 0;
        quint32 background = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Request {
        std::weak_ptr<Spread> spread;
        QSize box;
        Stamp stamp;
        quint64 sequence = 0;
        const Spread* key = nullptr; // the spread's address, for the index of waiting spreads
    };
    struct Result {
        Request request;
        QImage picture;
    };
    static Stamp stampOf(const Spread& spread);
    static void takeStripPictures(Spread& copy);
    static void decodeWhatTheStripLacks(Spread& copy, QSize box);
    void dispatch();
    void postDispatch();
    void finished(quint64 generation, const Request& request, const QImage& picture);
    void deliverInOrder();

    std::unique_ptr<QThreadPool> m_pool;
    QMap<quint64, Request> m_waiting;              // by sequence, the order asked
    QHash<const Spread*, quint64> m_waitingOf;     // each waiting spread's sequence
    QHash<quint64, Request> m_inFlight; // by sequence
    QMap<quint64, Result> m_done;       // finished, waiting for earlier ones
    quint64 m_nextSequence = 0;
    quint64 m_nextToDeliver = 0;
    quint64 m_generation = 0;
    bool m_dispatchPosted = false;
};
