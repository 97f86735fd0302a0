#pragma once
// Bounds checked on an XML text's bytes before a document tree is built from
// it, whose cost grows with what they bound: how deep the elements nest, how
// many attributes an element has, and how long an attribute's value runs.
// Tags are told apart from what may hold a '<' or '>' without being one:
// quoted attribute values, comments, CDATA sections and processing
// instructions. A text with a document type declaration is one whose tree
// no scan of its bytes can tell (its entities and default attributes are
// added by the parser): a reader refuses it first (hasDocumentType), and so
// a text that is not UTF-8 (encodingOf): the parser is given it decoded as
// UTF-8, so that what a scan of its bytes counts is what the parser reads.
// Whether the text is well-formed XML is left to the parser.
#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace XmlBounds {

// What a text's bytes say of its encoding: a byte-order mark, a zero byte
// (which UTF-8 text has none of, UTF-16 and UTF-32 text many), an encoding
// other than UTF-8 named by an XML declaration, or a byte that is no UTF-8.
struct Encoding {
    // DeclaredEmpty: a declaration whose encoding is empty (or blank), which
    // names no encoding at all.
    enum class Kind { Utf8, ByteOrderMark, ZeroByte, Declared, DeclaredEmpty, NotUtf8 };
    Kind kind = Kind::Utf8;
    QByteArray name; // the mark's encoding ("UTF-16LE") or the declared one
    qsizetype at = 0; // the zero byte's, the declaration's or the first byte's that is no UTF-8
};
// UTF-8 (with or without its byte-order mark, declared as UTF-8, as a subset
// of it or not at all) unless one of the others. Every declaration counts,
// and every encoding one names.
Encoding encodingOf(QByteArrayView xml);

// Whether an encoding's name names UTF-8 or US-ASCII (any of their names,
// in any letter case), whose text UTF-8 reads byte for byte.
bool namesUtf8(QByteArrayView name);

// The index of the first byte that does not belong to well-formed UTF-8
// (no overlong form, no surrogate, nothing past U+10FFFF); -1 when all do.
qsizetype firstNotUtf8(QByteArrayView bytes);

// Whether "<!DOCTYPE" (in any letter case) stands anywhere in the text.
bool hasDocumentType(QByteArrayView xml);

struct Excess {
    enum class Kind { None, Nesting, Attributes };
    Kind kind = Kind::None;
    qint64 line = 0;   // of the start tag that went past the limit, from 1
    qint64 column = 0; // from 1, in bytes
    qsizetype attributes = 0; // of that start tag
    explicit operator bool() const { return kind != Kind::None; }
};

// The first start tag where the elements nest more than `deepest` deep or
// that has more than `mostAttributes` attributes, if there is one.
Excess beyond(QByteArrayView xml, int deepest, int mostAttributes);

// How many child elements named `name` (ASCII letters in any case) the root
// element's first child element has: what a reader of that structure will
// build, told before it builds a tree for it.
qsizetype countInFirstChild(QByteArrayView xml, QByteArrayView name);

// The nodes a document tree built from the text holds: its elements, their
// attributes, and its comments, CDATA sections, processing instructions and
// runs of text between two tags that are not white space alone (white space
// between elements is not kept). What the tree costs in memory grows with
// these counts, whatever the bytes of each node.
struct Nodes {
    qsizetype elements = 0;
    qsizetype attributes = 0;
    qsizetype others = 0; // texts, comments, CDATA sections, processing instructions
    qsizetype total() const { return elements + attributes + others; }
};
Nodes countNodes(QByteArrayView xml);

// Hands each element's start tag, in the order of the text, to visit with
// its depth (the root's is 1) and its name.
void forEachElement(QByteArrayView xml, const std::function<void(int depth, QByteArrayView name)>& visit);

// The text with every attribute value longer than `longest` bytes cut to
// about that length (never inside a character or an entity reference, nor
// inside a UTF-8 character); an empty array when no value is that long.
QByteArray withValuesCut(QByteArrayView xml, qsizetype longest);

} // namespace XmlBounds
