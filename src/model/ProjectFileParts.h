#pragma once
// The parts of a project file: what its limit on size in memory counts. An
// element counts kPerElement parts, an attribute or any other node (a piece
// of text, a comment) one: reading a file, the tree holds about 2 KB for an
// element with attributes (the table of its attributes) and about 0.45 KB
// for each attribute, so within a limit on parts the tree's memory is
// bounded whatever the file's shape.
//
// A file is counted twice: as the tree built from it, and as what a save of
// the album read from it writes. In the second, each element the reader
// makes an object of counts as the writer writes that object with every
// attribute it may have: a text box of no attributes still becomes a text
// box whose save writes all of them. An album that opens thus saves to at
// most the parts counted, and a file the program wrote counts, read again,
// as its own save would.
#include <QByteArrayView>

namespace ProjectFileParts {

inline constexpr qsizetype kPerElement = 5;

// The parts of the tree built from xml.
qsizetype inTree(QByteArrayView xml);

// The parts the save of the album read from xml writes at most.
qsizetype savedAtMost(QByteArrayView xml);

} // namespace ProjectFileParts
