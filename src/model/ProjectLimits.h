#pragma once
// What a project file may be, held alike by the reader and by saving: the
// reader refuses a file beyond a limit before it builds anything from it,
// and a save refuses to write one (the file saved before stays), so every
// file the program writes is one it opens again.
//
// Memory on open follows the parts of the document tree (ProjectFileParts:
// a part costs at most about 0.5 KB while the file is read, whatever its
// bytes) and the file's bytes: held once while the parser reads them a piece
// at a time, and what stands in one piece of the document (a comment, an
// element's text, a run of white space) twice more, as the parser's token
// and as the tree's copy, two bytes a character. Within the limits below the
// parts take at most about 1.3 GB and the bytes at most about five times the
// file's size (1.3 GB for the largest file; `open_bench --largest`). An
// album of 10,000 spreads of four photo groups, a text box and a background
// image each, every photo in its list of images, has about 2,200,000 parts;
// a printed album of a hundred spreads, some tens of thousands.
#include <QByteArrayView>
#include <QString>

namespace ProjectLimits {

struct Limits {
    qint64 largestFile = qint64(256) << 20; // bytes
    qsizetype mostParts = 2500000;          // see ProjectFileParts
    int deepestNesting = 64;                // the program writes six
    int mostAttributes = 64;                // on one element; the program writes at most 21
};

// The limits in force. Tests lower them to try a limit with small files.
Limits& current();

struct Excess {
    enum class Kind {
        None,
        FileSize,
        Encoding,     // not UTF-8 text, as its first bytes or a declaration say
        EmptyEncoding, // an XML declaration whose encoding is empty
        NotUtf8,      // a byte that belongs to no UTF-8 character
        DocumentType, // a document type declaration
        Nesting,
        Attributes,   // on one element
        Parts,        // of the tree built from the file
        SavedParts,   // of the album read from it, once saved
    };
    Kind kind = Kind::None;
    qint64 found = 0;  // the bytes or parts; for Encoding, the zero byte's index;
                       // for EmptyEncoding, the declaration's;
                       // for NotUtf8, the first such byte's index;
                       // for Nesting and Attributes, the line
    qint64 column = 0; // for Nesting and Attributes
    qint64 attributes = 0; // for Attributes
    QByteArray encoding;   // for Encoding: the name the file gives (none for a zero byte)
    bool byteOrderMark = false; // for Encoding: named by the file's first bytes
    explicit operator bool() const { return kind != Kind::None; }
};

// Beyond the file size, from the size alone (checked before reading).
Excess ofSize(qint64 bytes);
// Beyond the size, the nesting, the attributes of one element, the parts or
// the parts its save would write, from the text itself; or a text that is
// not UTF-8 or has a document type declaration (the program writes neither),
// whose bytes no count tells the tree of.
Excess of(QByteArrayView xml);

// What is beyond, as a clause that follows "This project file" (reading)
// or "its project file" (saving): "has 300.0 MB, more than the 256 MB a
// project file can have".
QString beyondText(const Excess& excess, bool wouldHave = false);

} // namespace ProjectLimits
