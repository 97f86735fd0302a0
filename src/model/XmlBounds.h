#pragma once
// Bounds checked on an XML text's bytes before a document tree is built from
// it, whose cost grows with what they bound: how deep the elements nest, and
// how long an attribute's value runs. Tags are told apart from what may hold
// a '<' or '>' without being one: quoted attribute values, comments, CDATA
// sections, processing instructions and the document type declaration.
// Whether the text is well-formed XML is left to the parser.
#include <QByteArray>
#include <QByteArrayView>

namespace XmlBounds {

struct Excess {
    bool found = false;
    qint64 line = 0;   // of the start tag that went past the limit, from 1
    qint64 column = 0; // from 1, in bytes
};

// Where the elements first nest more than `limit` deep, if they do.
Excess beyond(QByteArrayView xml, int limit);

// How many child elements named `name` (ASCII letters in any case) the root
// element's first child element has: what a reader of that structure will
// build, told before it builds a tree for it.
qsizetype countInFirstChild(QByteArrayView xml, QByteArrayView name);

// How many nodes a document tree built from the text holds: its elements,
// their attributes, its comments, CDATA sections and processing
// instructions, and each run of text between two tags that is not white
// space alone (white space between elements is not kept). What the tree
// costs in memory grows with this count, whatever the bytes of each node.
qsizetype countNodes(QByteArrayView xml);

// Whether a document type declaration declares entities: each reference
// to one is expanded by the parser into all the nodes it holds, so a few
// bytes could build a tree of any size.
bool declaresEntities(QByteArrayView xml);

// The text with every attribute value longer than `longest` bytes cut to
// about that length (never inside a character or an entity reference, nor
// inside a UTF-8 character); an empty array when no value is that long.
QByteArray withValuesCut(QByteArrayView xml, qsizetype longest);

} // namespace XmlBounds
