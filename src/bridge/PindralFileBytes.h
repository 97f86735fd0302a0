#pragma once
// The sibling tool's preference file in the bytes it was written in. Its
// records are cut at the two markers alone, which are plain ASCII, so each
// key and value is read from its own bytes (UTF-8 where they are, every
// other byte as its Latin-1 letter) and can be written back as exactly those
// bytes while it is unchanged. A key or value set in this program goes in
// the file's own encoding: a file that held bytes that are not UTF-8 was
// written by a one-byte tool (older versions of the sibling), and gets
// Latin-1, only where Latin-1 holds the text and reads back as it (never a
// second encoding: the sibling would read UTF-8 there as other letters);
// every file that was UTF-8 throughout gets UTF-8.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace PindralFileBytes {

struct Record {
    QString key;   // untrimmed, as the file holds it
    QString value; // untrimmed, its line end included
    QByteArray keyBytes;
    QByteArray valueBytes; // the bytes of value.trimmed()
};

// The records of the file's bytes, in file order: every piece between item
// markers (the one before the first included) that holds a value marker; the
// value ends at a second value marker or the end of the piece.
QList<Record> records(const QByteArray& bytes);

// True when the bytes are UTF-8 throughout.
bool isUtf8(QByteArrayView bytes);

// The bytes of text set in this program, for a file that was UTF-8
// throughout (oneByteFile false) or held one-byte text (true); none when a
// one-byte file cannot hold the text.
std::optional<QByteArray> encoded(const QString& text, bool oneByteFile);

// True when every letter of the text is one Latin-1 has (its bytes may
// still read back as other letters: encoded says whether they go in).
bool inLatin1(const QString& text);

} // namespace PindralFileBytes
