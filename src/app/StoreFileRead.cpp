#include "app/StoreFileRead.h"

#include "app/FileProbes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace StoreFileRead {

namespace {

const QString kNotUtf8 = QStringLiteral("it is not UTF-8 text");

// The bytes as text, or none when they are no UTF-8.
std::optional<QString> utf8Text(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString utf8OrLatin1(QByteArrayView bytes, QList<qsizetype>* starts)
{
    if (!starts) {
        if (std::optional<QString> text = utf8Text(bytes))
            return *std::move(text);
    } else {
        starts->clear();
        starts->reserve(bytes.size() + 1);
    }
    QString text;
    text.reserve(bytes.size());
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned lead = at[i];
        const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                         : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool whole = length > 0 && i + length <= size;
        for (int k = 1; whole && k < length; ++k) {
            whole = (at[i + k] & 0xC0) == 0x80;
            point = (point << 6) | (at[i + k] & 0x3F);
        }
        // No overlong form, no surrogate, nothing past the last code point.
        if (whole && length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF)))
            whole = false;
        if (whole && length == 4 && (point < 0x10000 || point > 0x10FFFF))
            whole = false;
        const qsizetype before = text.size();
        if (whole) {
            text += QString::fromUcs4(&point, 1);
        } else {
            text += QChar(char16_t(lead));
        }
        if (starts)
            for (qsizetype k = before; k < text.size(); ++k)
                starts->append(i);
        i += whole ? length : 1;
    }
    if (starts)
        starts->append(size);
    return text;
}

Contents read(const QString& path, Bytes bytesRead)
{
    Contents contents;
    QFile file;
    if (!Globals::openRegularFile(file, path, &contents.problem))
        return contents;
    // The size first, then no more than one byte past the limit: a file
    // that grows meanwhile is refused alike.
    contents.problem = sizeProblem(file.size());
    if (!contents.problem.isEmpty()) {
        contents.unusable = true;
        return contents;
    }
    const QByteArray bytes = file.read(kLargestStore + 1);
    contents.bytes = bytes;
    if (file.error() != QFileDevice::NoError) {
        contents.problem = file.errorString();
        return contents;
    }
    contents.problem = sizeProblem(bytes.size());
    if (!contents.problem.isEmpty()) {
        contents.unusable = true;
        return contents;
    }
    if (bytesRead == Bytes::Utf8OrLatin1) {
        contents.text = utf8OrLatin1(bytes);
        return contents;
    }
    std::optional<QString> text = utf8Text(bytes);
    if (!text) {
        contents.problem = kNotUtf8;
        contents.unusable = true;
        return contents;
    }
    contents.text = std::move(text);
    return contents;
}

QString sizeProblem(qint64 bytes, bool wouldHave)
{
    if (bytes <= kLargestStore)
        return QString();
    const QLocale english(QLocale::English);
    return QStringLiteral("it %1 %2 MB, more than the %3 MB a settings file can have")
        .arg(wouldHave ? QStringLiteral("would have") : QStringLiteral("has"),
             english.toString(double(bytes) / (1 << 20), 'f', 1))
        .arg(kLargestStore >> 20);
}

QString problemOfWritten(QByteArrayView bytes)
{
    if (QString tooLarge = sizeProblem(bytes.size(), true); !tooLarge.isEmpty())
        return tooLarge;
    if (!utf8Text(bytes))
        return QStringLiteral("it would not be UTF-8 text");
    return QString();
}

QString setAside(const QString& path, QString* problem)
{
    const QFileInfo info(path);
    const QString stem = info.completeBaseName() + QStringLiteral("-unreadable");
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QDir folder = info.absoluteDir();
    for (int n = 1; n < 1000; ++n) {
        const QString name = stem + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n)) + suffix;
        const QString target = folder.filePath(name);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        // rename() itself: it moves a pipe or a folder as well as a file.
        if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0)
            return target;
        if (problem)
            *problem = QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }
    if (problem)
        *problem = QStringLiteral("no free name beside it");
    return QString();
}

} // namespace StoreFileRead
