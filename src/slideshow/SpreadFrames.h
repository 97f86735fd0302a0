#pragma once
// The slideshow's pictures of spreads, prepared ahead. The spread on show
// and its two neighbours are rendered on a worker, each from a copy taken on
// the GUI thread (the album's own spreads keep their "Small" pictures), at
// the canvas size in device pixels; loads there are quiet, a missing image
// is drawn as the pipeline's placeholder. At most the three pictures around
// the spread on show are kept. A result for another album opening, another
// size or another spread position than those wanted when it arrives is
// dropped.
#include "app/PictureMemory.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <memory>
#include <optional>

class FolvaneProject;
class Spread;

class SpreadFrames : public QObject {
    Q_OBJECT
public:
    explicit SpreadFrames(QObject* parent = nullptr);

    // The album and the pixel box pictures are made for. A change of either
    // forgets every picture and every render under way.
    void setTarget(const std::shared_ptr<FolvaneProject>& album, QSizeF box);
    QSizeF box() const { return m_box; }
    // Forgets everything (a new opening of the slideshow).
    void clear();

    // The picture of the spread at index when it is ready (a null picture
    // when rendering gave none); nothing while it is still to come.
    std::optional<QImage> ready(qint64 index) const;
    // The spread at index is the one on show: keeps its picture and its
    // neighbours', drops the rest, and starts what is missing, the spread
    // itself first.
    void want(qint64 index);

    // Renders started so far, per spread index (for the tests and the bench).
    int rendersStarted(qint64 index) const { return m_started.value(index); }
    int rendersStarted() const;
    // True while a render of the spread at index is under way.
    bool pending(qint64 index) const { return m_inFlight.contains(index); }

    // The render itself, as the worker runs it: the copy's photos loaded for
    // the box (FramePictures), drawn fitted into it, its pictures let go.
    static QImage render(Spread& copy, QSizeF box);

signals:
    // A wanted picture has come (index in the album).
    void arrived(qint64 index);

private:
    void start(qint64 index);
    void keepAround(qint64 index);

    std::shared_ptr<FolvaneProject> m_album;
    QSizeF m_box;
    quint64 m_generation = 0;
    qint64 m_centre = -1;
    QHash<qint64, QImage> m_ready;
    QSet<qint64> m_inFlight;
    QHash<qint64, int> m_started;
    // While pictures are prepared, a decode's memory let go is kept for the
    // next one of its size instead of being cleared anew by the system.
    PictureMemory::KeepSpare m_spare;
};
