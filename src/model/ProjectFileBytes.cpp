#include "model/ProjectFileBytes.h"

#include "app/FileProbes.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace ProjectFileBytes {

namespace {

// What the parser could take the bytes for, in whatever encoding it
// detects on its own. Markup: any byte-order mark but UTF-8's, or, past a
// UTF-8 one and white space, a "<" or a zero byte (the "\0<", "\0\0\0<"
// of UTF-16 and UTF-32 without a mark, or white space in either). No
// markup: anything else there (the parser refuses it at that character).
// Undecided: white space alone so far.
enum class Start { Markup, NoMarkup, Undecided };

Start startOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
        return Start::Markup;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    for (const char c : bytes) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '<' || c == '\0' ? Start::Markup : Start::NoMarkup;
    }
    return Start::Undecided;
}

// The checks on the bytes read.
Checked check(QByteArray bytes)
{
    Checked checked;
    if (startOf(bytes) != Start::Markup) {
        // No album, whatever limit its bytes would pass; what the parser is
        // given holds no zero byte and ends before anything it could build.
        checked.markup = false;
        const qsizetype zero = bytes.indexOf('\0');
        const qsizetype head = std::min(zero < 0 ? bytes.size() : zero, kHeadOfNoMarkup);
        checked.bytes = bytes.first(head); // a copy: the rest goes now
        return checked;
    }
    checked.beyond = ProjectLimits::of(bytes);
    if (!checked.beyond)
        checked.bytes = std::move(bytes);
    return checked;
}

} // namespace

Checked read(const QString& path)
{
    Checked checked;
    QFile in;
    if (!Globals::openRegularFile(in, path, &checked.unreadable))
        return checked;
    checked.opened = true;
    // A file too large is refused before a byte of it is read; one that
    // grows meanwhile is read no further than its size said.
    checked.beyond = ProjectLimits::ofSize(in.size());
    if (checked.beyond)
        return checked;
    QByteArray bytes(qsizetype(std::min(in.size(), ProjectLimits::current().largestFile)) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    const auto readUpTo = [&](qsizetype end) {
        while (filled < end) {
            const qint64 got = in.read(bytes.data() + filled, end - filled);
            if (got < 0)
                return false;
            if (got == 0)
                break;
            filled += qsizetype(got);
        }
        return true;
    };
    // The head first: what it shows may settle the file (no markup, a zero
    // byte, a byte-order mark of UTF-16 or UTF-32), the rest then unread.
    const bool whole = readUpTo(std::min(bytes.size(), kHeadOfNoMarkup));
    const QByteArrayView head(bytes.constData(), filled);
    const bool settled = filled < kHeadOfNoMarkup || startOf(head) == Start::NoMarkup || head.contains('\0')
                         || head.startsWith("\xFE\xFF") || head.startsWith("\xFF\xFE");
    if (!whole) {
        checked.unreadable = in.errorString();
        return checked;
    }
    if (settled)
        return check(QByteArray(bytes.constData(), filled));
    if (!readUpTo(bytes.size())) {
        checked.unreadable = in.errorString();
        return checked;
    }
    bytes.truncate(filled);
    return check(std::move(bytes));
}

bool parse(QDomDocument& document, QByteArray bytes, QString* error, int* line, int* column)
{
    // Checked markup is well-formed UTF-8, decoded here exactly; the head of
    // what is no markup is refused by the parser at its first character,
    // whatever the decoding makes of what follows. A reader given text reads
    // no declaration's encoding.
    QString text = QString::fromUtf8(bytes);
    bytes = QByteArray();
    QXmlStreamReader reader(text);
    text = QString(); // what the reader keeps of it is its own
    reader.setNamespaceProcessing(false);
    return document.setContent(&reader, false, error, line, column);
}

} // namespace ProjectFileBytes
