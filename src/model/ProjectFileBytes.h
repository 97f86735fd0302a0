#pragma once
// The one way from a project file to an XML parser: every reader of a
// project file (the album's reader, whatever path opens it, and the
// proofing revision's read-back) takes its bytes from here and hands the
// parser nothing else.
//
// Only a regular file is read (a pipe or a device would hold the reader for
// ever or fill the memory), no more than a project file can have, and its
// head first: when that settles the file (no markup, a zero byte, a
// byte-order mark of UTF-16 or UTF-32) the rest is never read. The
// parser reads what read() checked as the UTF-8 it was checked to be: parse()
// gives it the bytes with no encoding declared, so no byte-order mark, "\0<"
// at the start or encoding declaration makes the parser read them otherwise
// than the scans of its bytes did. The bytes are sorted by what they may be:
// - bytes that may begin as markup in any encoding (after white space a "<"
//   or a zero byte, or any byte-order mark) are held to every limit of
//   ProjectLimits, encoding first: any zero byte, any byte-order mark but
//   UTF-8's, any declared encoding but UTF-8 or a subset of it and any byte
//   that is no UTF-8 are refused, as are a document type declaration, deep
//   nesting, many attributes and too many parts, before a parser sees a
//   character;
// - bytes that cannot begin as markup (a picture, a text) are no album; the
//   parser, which refuses them at their first character, is given only
//   their head, up to their first zero byte, so that it names the fault.
#include "model/ProjectFileIdentity.h"
#include "model/ProjectLimits.h"

#include <QByteArray>
#include <QString>

#include <new>

class QDomDocument;

namespace ProjectFileBytes {

struct Checked {
    QByteArray bytes;             // what parse() may be given; empty when refused
    QString unreadable;           // the file could not be opened or read: why
    bool opened = false;          // with unreadable: the fault came while reading
    ProjectLimits::Excess beyond; // refused by a limit
    bool markup = true;           // false: bytes is the head of a file that is no XML
    // The identity the file is known by from its bytes, read whole
    // (ProjectFileIdentity::identityOfBytes); empty when they were not.
    QString bytesIdentity;
    // Which file on disk was read (ProjectFileIdentity::hintOf); empty when
    // not known.
    QString fileHint;
    // Whether a parser may be given `bytes`.
    bool parsable() const { return unreadable.isEmpty() && !beyond; }
};

// The bytes of the file at `path`, checked.
Checked read(const QString& path);

// Memory the tree of a file would take, that the process cannot have:
// `why` says how much and which limit it passes (MemoryRoom).
class NoRoom : public std::bad_alloc {
public:
    explicit NoRoom(QString why) : m_why(std::move(why)) {}
    const char* what() const noexcept override { return "not enough memory for the document tree"; }
    const QString& why() const { return m_why; }

private:
    QString m_why;
};

// The document of `bytes` as read() gave them, read by the parser as UTF-8
// whatever their declaration names (without namespace processing), a piece
// at a time; false with the parser's message and place when it is no
// well-formed XML. Throws NoRoom, the document untouched, when the process
// could not hold the tree the bytes may make.
bool parse(QDomDocument& document, QByteArray bytes, QString* error = nullptr, int* line = nullptr,
           int* column = nullptr);

// How much of a file that cannot be markup the parser is given: enough for
// it to meet the first character that is not white space.
inline constexpr qsizetype kHeadOfNoMarkup = 4096;

} // namespace ProjectFileBytes
