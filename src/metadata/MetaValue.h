#pragma once
// The one value type of the metadata tag stores: nothing (nil), an integer,
// a floating-point number, a byte string with its declared text encoding, or
// a shared Rational. A store hands out the stored object itself, so a
// Rational read back is the same object that was stored.
#include "metadata/Rational.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <variant>

// Declared encoding of a text; declaring or changing it never converts the
// bytes. None is a plain byte string.
enum class TextEncoding { None, ASCII, UTF8, UTF16 };

struct MetaText {
    QByteArray bytes;
    TextEncoding encoding = TextEncoding::None;
    bool operator==(const MetaText&) const = default;
};

using RationalPtr = std::shared_ptr<const Rational>;

class MetaValue {
public:
    MetaValue() = default;
    MetaValue(qint64 integer) : m_value(integer) {}
    MetaValue(int integer) : m_value(qint64(integer)) {}
    MetaValue(quint32 integer) : m_value(qint64(integer)) {}
    MetaValue(double number) : m_value(number) {}
    MetaValue(MetaText text) : m_value(std::move(text)) {}
    MetaValue(RationalPtr rational) : m_value(std::move(rational)) {}

    static MetaValue bytes(const QByteArray& bytes) { return MetaValue(MetaText{bytes, TextEncoding::None}); }
    static MetaValue text(const QByteArray& bytes, TextEncoding encoding) { return MetaValue(MetaText{bytes, encoding}); }
    // A program text, stored as UTF-8.
    static MetaValue text(const QString& text) { return MetaValue(MetaText{text.toUtf8(), TextEncoding::UTF8}); }
    static MetaValue rational(double numerator, double denominator, bool isSigned)
    {
        return MetaValue(std::make_shared<const Rational>(numerator, denominator, isSigned));
    }

    bool isNil() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isInteger() const { return std::holds_alternative<qint64>(m_value); }
    bool isDouble() const { return std::holds_alternative<double>(m_value); }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isText() const { return std::holds_alternative<MetaText>(m_value); }
    bool isRational() const { return std::holds_alternative<RationalPtr>(m_value); }

    // Numbers as numbers; a Rational by its quotient (cut toward zero for an
    // integer); a text by its leading decimal number; nil gives 0.
    qint64 toInteger() const;
    double toDouble() const;
    // A text's bytes; a number as decimal text; a Rational as its short text.
    QByteArray toBytes() const;
    // A text decoded by its declared encoding (none and ASCII as Latin-1).
    QString toString() const;
    TextEncoding encoding() const;
    // The stored Rational (null for other kinds).
    RationalPtr rational() const;

    bool operator==(const MetaValue& other) const;

private:
    std::variant<std::monostate, qint64, double, MetaText, RationalPtr> m_value;
};

using MetaValueList = QList<MetaValue>;

// A number cut toward zero to a whole number; 0 when it is not finite or
// does not fit in 64 bits (values read from files may be anything).
qint64 cutToInteger(double value);
