#include "model/ProjectFileBytes.h"

#include "app/FileProbes.h"
#include "app/MemoryRoom.h"
#include "model/XmlBounds.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <new>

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

// Whether a declaration's encoding is a name the parser takes for one
// (a letter, then letters, digits, ".", "_" and "-"): any other it refuses
// as it stands, whatever the name.
bool isEncodingName(QByteArrayView name)
{
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.isEmpty() || !letter(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

// Blanks the encoding of the XML declaration that begins the bytes: spaces
// in place of `encoding="…"`, its line breaks kept, so every place the
// parser names stays where it was. Checked bytes are UTF-8 whatever their
// declaration names (UTF-8 or US-ASCII, under any of their names), and XML
// reads a document that names no encoding as UTF-8; a parser reading bytes
// would take a name of US-ASCII for another decoding. Left as they stand:
// a declaration that is not well formed, which the parser refuses as
// before.
void blankDeclaredEncoding(QByteArray& bytes)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (!QByteArrayView(bytes).sliced(at).startsWith("<?xml"))
        return;
    at += 5;
    const qsizetype end = bytes.indexOf("?>", at);
    if (end < 0)
        return;
    while (at < end) {
        const qsizetype spaced = at;
        while (at < end && space(bytes.at(at)))
            ++at;
        if (at == end || at == spaced)
            return; // the end, or a pseudo-attribute without space before it
        const qsizetype name = at;
        while (at < end && ((bytes.at(at) >= 'a' && bytes.at(at) <= 'z') || (bytes.at(at) >= 'A' && bytes.at(at) <= 'Z')))
            ++at;
        const bool encoding = QByteArrayView(bytes).sliced(name, at - name) == "encoding";
        while (at < end && space(bytes.at(at)))
            ++at;
        if (at == end || bytes.at(at) != '=')
            return;
        ++at;
        while (at < end && space(bytes.at(at)))
            ++at;
        if (at == end || (bytes.at(at) != '"' && bytes.at(at) != '\''))
            return;
        const qsizetype close = bytes.indexOf(bytes.at(at), at + 1);
        if (close < 0 || close > end)
            return;
        if (encoding && isEncodingName(QByteArrayView(bytes).sliced(at + 1, close - at - 1))) {
            char* data = bytes.data();
            for (qsizetype i = name; i <= close; ++i)
                if (data[i] != '\r' && data[i] != '\n')
                    data[i] = ' ';
        }
        at = close + 1;
    }
}

} // namespace

Checked read(const QString& path)
{
    Checked checked;
    QFile in;
    if (!Globals::openRegularFile(in, path, &checked.unreadable))
        return checked;
    checked.opened = true;
    checked.fileHint = ProjectFileIdentity::hintOf(ProjectFileIdentity::onDisk(int(in.handle())));
    const auto knownBy = [hint = checked.fileHint](Checked whole, QByteArrayView read) {
        whole.bytesIdentity = ProjectFileIdentity::identityOfBytes(read);
        whole.fileHint = hint;
        return whole;
    };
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
        return knownBy(check(QByteArray(bytes.constData(), filled)), QByteArrayView(bytes.constData(), filled));
    if (!readUpTo(bytes.size())) {
        checked.unreadable = in.errorString();
        return checked;
    }
    bytes.truncate(filled);
    const QString identity = ProjectFileIdentity::identityOfBytes(bytes);
    Checked all = check(std::move(bytes));
    all.bytesIdentity = identity;
    all.fileHint = checked.fileHint;
    return all;
}

namespace {

// What reading `bytes` may take at most beyond the bytes themselves, by
// what the parser makes of them (XmlBounds::countNodes: the characters of a
// comment or a text are no element and no attribute, whatever they are).
// Measured, an element holds some 300 bytes, the table of its first
// attribute some 2,300 more, every attribute some 500 and every other node
// (a text, a comment) some 300; the text decoded takes two bytes a byte in
// the tree and, for the piece the parser holds at a time, as many again.
qint64 mostTreeBytes(QByteArrayView bytes)
{
    const XmlBounds::Nodes nodes = XmlBounds::countNodes(bytes);
    const qint64 tables = std::min(nodes.elements, nodes.attributes);
    return qint64(nodes.elements) * 300 + tables * 2300 + qint64(nodes.attributes) * 500 + qint64(nodes.others) * 300
           + qint64(bytes.size()) * 4;
}

} // namespace

bool parse(QDomDocument& document, QByteArray bytes, QString* error, int* line, int* column)
{
    // The parser cannot end cleanly once memory runs out under it (the
    // half-built tree it leaves cannot be let go), so room for the whole
    // tree is asked for first.
    if (QString why = MemoryRoom::whyNoRoomFor(mostTreeBytes(bytes)); !why.isEmpty())
        throw NoRoom(std::move(why));
    // Checked markup is well-formed UTF-8; the head of what is no markup is
    // refused by the parser at its first character, whatever the decoding
    // makes of what follows. With its declaration naming no encoding the
    // parser reads the bytes as UTF-8, from a device a piece at a time:
    // given the whole text at once, it held it twice more beside the tree
    // (as UTF-8, with room for three bytes a character, and decoded whole).
    blankDeclaredEncoding(bytes);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    reader.setNamespaceProcessing(false);
    return document.setContent(&reader, false, error, line, column);
}

} // namespace ProjectFileBytes
