#pragma once
// What a project file may be, held alike by the reader and by saving: the
// reader refuses a file beyond a limit before it builds anything from it,
// and a save refuses to write one (the file saved before stays), so every
// file the program writes is one it opens again.
//
// Memory on open follows the nodes of the document tree (each element,
// attribute and piece of text costs up to about 2 KB while the file is read,
// whatever its bytes) and the file's bytes (held about three times over):
// within the limits below the nodes take at most about 1.3 GB and the
// bytes about five times the file's size, so an open takes at most about
// 2.6 GB, whatever the file holds. An album of 10,000 spreads of one photo group and a text box
// each has about 800,000 nodes; a printed album of a hundred spreads, some
// tens of thousands.
#include <QByteArrayView>
#include <QString>

namespace ProjectLimits {

struct Limits {
    qint64 largestFile = qint64(256) << 20; // bytes
    qsizetype mostNodes = 1000000;          // elements, attributes and texts
    int deepestNesting = 64;                // the program writes six
};

// The limits in force. Tests lower them to try a limit with small files.
Limits& current();

struct Excess {
    enum class Kind { None, FileSize, Nodes, Nesting, Entities };
    Kind kind = Kind::None;
    qint64 found = 0; // the bytes or nodes; for Nesting, the line
    qint64 column = 0; // for Nesting
    explicit operator bool() const { return kind != Kind::None; }
};

// Beyond the file size, from the size alone (checked before reading).
Excess ofSize(qint64 bytes);
// Beyond the size, the nesting or the nodes, from the text itself; or a
// file that declares entities (which the program never writes), whose
// nodes no count of the text tells.
Excess of(QByteArrayView xml);

// What is beyond, as a clause that follows "This project file" (reading)
// or "its project file" (saving): "has 300.0 MB, more than the 256 MB a
// project file can have".
QString beyondText(const Excess& excess, bool wouldHave = false);

} // namespace ProjectLimits
