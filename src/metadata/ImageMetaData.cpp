#include "metadata/ImageMetaData.h"

#include "metadata/ByteCursor.h"
#include "metadata/ReadState.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QTextStream>
#include <atomic>

namespace {
std::atomic<bool> g_logging{false};
QMutex g_logLock;
std::function<void(const QString&)>& logSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}
} // namespace

ImageMetaData::ImageMetaData() : m_read(std::make_unique<ReadState>()) {}

ImageMetaData::~ImageMetaData() = default;

bool ImageMetaData::EnableLogging()
{
    return g_logging.load(std::memory_order_relaxed);
}

void ImageMetaData::setEnableLogging(bool on)
{
    g_logging.store(on, std::memory_order_relaxed);
}

void ImageMetaData::setLogSink(std::function<void(const QString&)> sink)
{
    QMutexLocker lock(&g_logLock);
    logSink() = std::move(sink);
}

void ImageMetaData::AppendToStringResult(const QString& text)
{
    if (!EnableLogging())
        return;
    QMutexLocker lock(&g_logLock);
    if (logSink()) {
        logSink()(text);
        return;
    }
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QDir().mkpath(desktop))
        return;
    QFile log(QDir(desktop).filePath(QStringLiteral("ImageMetaData.log")));
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return; // no file to append to: the line is dropped
    QTextStream out(&log);
    out << text << Qt::endl;
}

void ImageMetaData::ErrorOccured(qint64 code, const QString& message)
{
    ErrorID = code;
    ErrorMessage = message;
    if (onError)
        onError(code, message);
    if (EnableLogging())
        AppendToStringResult(QStringLiteral("ERROR: ") + QString::number(code) + QLatin1Char(' ') + message);
}

QString ImageMetaData::ReadAsHex(ByteCursor& stream, int count)
{
    return stream.readAsHex(count);
}

QByteArray ImageMetaData::CString(ByteCursor& stream)
{
    return stream.cString();
}

QByteArray ImageMetaData::ReadDirectIntoMemory(ByteCursor& stream, qint64 n)
{
    if (n < 0)
        n = 0;
    QByteArray block = stream.read(n);
    block.append('\0');
    return block;
}

QByteArray ImageMetaData::writeAsHex(const QString& text)
{
    QByteArray out;
    for (qsizetype at = 0; at < text.size(); at += 2) {
        bool ok = false;
        const uint value = text.mid(at, 2).toUInt(&ok, 16);
        out.append(char(ok ? value : 0));
    }
    return out;
}

bool ImageMetaData::chargeBudget(qint64 bytes)
{
    m_read->budget -= bytes;
    return m_read->budget >= 0;
}
