#include "app/TextHelpers.h"

#include "app/Answers.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace Globals {

double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    const int n = t.size();
    if (end < n && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    const int digitsStart = end;
    while (end < n && t[end].isDigit())
        ++end;
    if (end < n && t[end] == QLatin1Char('.')) {
        ++end;
        while (end < n && t[end].isDigit())
            ++end;
    }
    if (end == digitsStart || (end == digitsStart + 1 && t[digitsStart] == QLatin1Char('.')))
        return 0.0;
    // An exponent only counts when digits follow it.
    if (end < n && (t[end] == QLatin1Char('e') || t[end] == QLatin1Char('E'))) {
        int e = end + 1;
        if (e < n && (t[e] == QLatin1Char('-') || t[e] == QLatin1Char('+')))
            ++e;
        if (e < n && t[e].isDigit()) {
            while (e < n && t[e].isDigit())
                ++e;
            end = e;
        }
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(t.left(end), &ok);
    return ok ? value : 0.0;
}

QString FileSizeText(qint64 bytes)
{
    const QLocale c = QLocale::c();
    if (bytes < 1000)
        return QString::number(bytes) + QStringLiteral(" bytes");
    if (bytes < 1000000)
        return QString::number(std::llround(bytes / 1000.0)) + QStringLiteral(" KB");
    if (bytes < 1000000000) {
        const double tenths = std::round(bytes / 100000.0); // MB to one decimal
        const qint64 whole = static_cast<qint64>(tenths) / 10;
        const qint64 decimal = static_cast<qint64>(tenths) % 10;
        QString text = QString::number(whole);
        if (decimal != 0)
            text += QLatin1Char('.') + QString::number(decimal);
        return text + QStringLiteral(" MB");
    }
    if (bytes < 1000000000000LL) {
        const double hundredths = std::round(bytes / 10000000.0);
        return c.toString(hundredths / 100.0, 'f', 2) + QStringLiteral(" GB");
    }
    return QString();
}

namespace {
QString groupedThousands(qint64 value)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}
} // namespace

QString PixelCountText(qint64 pixels)
{
    if (pixels > 1000000000000LL)
        return QString::number(pixels / 1000000000000LL) + QStringLiteral(" trillion");
    if (pixels > 1000000000LL)
        return QString::number(pixels / 1000000000LL) + QStringLiteral(" billion");
    if (pixels > 1000000LL)
        return QString::number(pixels / 1000000LL) + QStringLiteral(" million");
    return groupedThousands(pixels);
}

QString base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QString text;
    text.reserve(encoded.size() + encoded.size() / 76 + 1);
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += QString::fromLatin1(encoded.mid(i, 76));
    }
    return text;
}

namespace {
// Reads the whole file; on failure fills `error` with "<number> <message>".
QByteArray readWhole(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QString::number(static_cast<int>(file.error())) + QLatin1Char(' ') + file.errorString();
        return {};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError && error)
        *error = QString::number(static_cast<int>(file.error())) + QLatin1Char(' ') + file.errorString();
    return bytes;
}
} // namespace

QString imageToBase64(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString error;
    const QByteArray bytes = readWhole(path, &error);
    if (!error.isEmpty())
        Answers::notice(QStringLiteral("An error occurred while reading from your drive. ") + error);
    return base64Lines(bytes);
}

QByteArray imageToBase64RAW(const QString& path)
{
    if (path.isEmpty())
        return {};
    return readWhole(path, nullptr);
}

QString getSafeFileName(const QString& name)
{
    QString safe = name;
    for (const QChar c : QStringLiteral("\\/*?\"<>|:,"))
        safe.replace(c, QLatin1Char('-'));
    return safe;
}

QString parseFilenameFromPath(const QString& path, const QString& /*platform*/)
{
    const QStringList slashParts = path.split(QLatin1Char('/'));
    const QStringList backslashParts = path.split(QLatin1Char('\\'));
    const QStringList& parts = backslashParts.size() < slashParts.size() ? slashParts : backslashParts;
    const QString candidate = parts.last();
    if (candidate.isEmpty())
        return QString();
    const QString tail = candidate.right(5).toLower();
    for (const char* ext : {".jpg", ".jpeg", ".jfif", ".jpe"})
        if (tail.contains(QLatin1String(ext)))
            return candidate;
    return QString();
}

bool isAFreakingNumber(double value)
{
    return std::isfinite(value);
}

namespace {

// Marks that reorder or embed text of another direction: a server's text
// could make the rest of a message read backwards.
bool turnsDirection(char16_t c)
{
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// The end of the escape sequence that starts at `at` (ESC or the one-
// character CSI): a control sequence runs to its final character, an
// operating-system command to BEL or ESC backslash.
qsizetype escapeEnd(const QString& text, qsizetype at)
{
    const qsizetype n = text.size();
    qsizetype i = at;
    bool csi = text.at(i).unicode() == 0x9b;
    bool osc = false;
    ++i;
    if (!csi && i < n) {
        const char16_t next = text.at(i).unicode();
        csi = next == u'[';
        osc = next == u']';
        if (csi || osc) {
            ++i;
        } else {
            // Intermediate characters, then the final one of the escape.
            while (i < n && text.at(i).unicode() >= 0x20 && text.at(i).unicode() <= 0x2f)
                ++i;
            return i < n && text.at(i).unicode() >= 0x30 && text.at(i).unicode() <= 0x7e ? i + 1 : i;
        }
    }
    if (csi) {
        while (i < n && text.at(i).unicode() >= 0x20 && text.at(i).unicode() <= 0x3f)
            ++i;
        while (i < n && text.at(i).unicode() >= 0x20 && text.at(i).unicode() <= 0x2f)
            ++i;
        return i < n && text.at(i).unicode() >= 0x40 && text.at(i).unicode() <= 0x7e ? i + 1 : i;
    }
    while (i < n) {
        const char16_t c = text.at(i).unicode();
        if (c == 0x07)
            return i + 1;
        if (c == 0x1b && i + 1 < n && text.at(i + 1) == QLatin1Char('\\'))
            return i + 2;
        ++i;
    }
    return i;
}

} // namespace

QString serverTextShown(const QString& text)
{
    QString shown;
    shown.reserve(qMin<qsizetype>(text.size(), kServerTextShown));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && shown.size() < kServerTextShown;) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == 0x1b || u == 0x9b) {
            i = escapeEnd(text, i);
            continue;
        }
        ++i;
        if (u == u'\n' || u == u'\r') {
            // CR LF and a lone CR are one line end.
            if (u == u'\r' && i < n && text.at(i) == QLatin1Char('\n'))
                ++i;
            shown += QLatin1Char('\n');
        } else if (u == u'\t') {
            shown += QLatin1Char(' ');
        } else if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || turnsDirection(u)) {
            continue;
        } else if (c.isHighSurrogate()) {
            if (i >= n || !text.at(i).isLowSurrogate())
                continue; // half a pair is no character
            // A pair is kept whole or not at all.
            if (shown.size() + 2 > kServerTextShown)
                break;
            shown += c;
            shown += text.at(i++);
        } else if (!c.isLowSurrogate()) {
            shown += c;
        }
    }
    return shown;
}

} // namespace Globals

QString Globals::whenText(const QDateTime& when)
{
    if (!when.isValid())
        return QString();
    // The messages are English: so are the months.
    return QStringLiteral("on ")
           + QLocale(QLocale::English).toString(when.toLocalTime(), QStringLiteral("d MMMM yyyy 'at' HH:mm"));
}
