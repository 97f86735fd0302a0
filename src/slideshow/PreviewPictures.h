#pragma once
// The image preview's pictures, decoded ahead on a worker: the image shown
// and its two neighbours in the strip, each at the smallest libjpeg-turbo
// reduction that still covers its fitted box, upright and in sRGB as the
// pipeline loads it, then scaled to that box. Worker loads are quiet; a load
// that failed is kept as failed, and the window loads that file again on the
// GUI thread, with the pipeline's messages, when it is to be shown. Results
// for another picture size, or for a cell that now holds another file, are
// dropped.
#include "app/PictureMemory.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

struct PreviewPicture {
    QString file;
    // The upright size of the stored image (the fit is measured on it).
    QSize imageSize;
    // The image at its fitted size; null when the fit box is empty.
    QImage fitted;
    // The reduction it was decoded at.
    int denominator = 1;
    // False when the quiet load gave nothing.
    bool ok = false;
};

class PreviewPictures : public QObject {
    Q_OBJECT
public:
    explicit PreviewPictures(QObject* parent = nullptr);

    // The picture size the images are fitted for; a change forgets all.
    void setBufferSize(QSize size);
    QSize bufferSize() const { return m_buffer; }
    void clear();

    // The result for the cell at index when it is there and still for `file`.
    std::optional<PreviewPicture> ready(qint64 index, const QString& file) const;
    // The cell at index is shown: keeps it and its neighbours, starts their
    // decodes (the shown first). pathAt gives a cell's file, empty for none.
    void want(qint64 index, const std::function<QString(qint64)>& pathAt);
    // Forgets one result (a failed one that is about to be loaded aloud).
    void forget(qint64 index) { m_ready.remove(index); }

    int decodesStarted() const { return m_started; }

    // The decode as the worker runs it (quiet).
    static PreviewPicture decode(const QString& file, QSize buffer);
    // The same on the GUI thread with the pipeline's messages and its offer
    // to relocate a missing file.
    static PreviewPicture decodeAloud(const QString& file, QSize buffer);

signals:
    void arrived(qint64 index);

private:
    void start(qint64 index, const QString& file);

    QSize m_buffer;
    quint64 m_generation = 0;
    qint64 m_centre = -1;
    QHash<qint64, PreviewPicture> m_ready;
    QHash<qint64, QString> m_inFlight;
    int m_started = 0;
    // While pictures are prepared, a decode's memory let go is kept for the
    // next one of its size instead of being cleared anew by the system.
    PictureMemory::KeepSpare m_spare;
};
