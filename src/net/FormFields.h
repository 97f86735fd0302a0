#pragma once
// The fields of a form post, in the order they are sent, and their text on
// the wire: texts as they are, integers in decimal.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// Field name to value, in the order the fields are sent. Values are texts
// or integers.
using FormFields = QList<QPair<QString, QVariant>>;

namespace Net {

// The text a field carries. Throws TypeMismatchException for a value that
// is neither a text nor an integer.
QByteArray formFieldText(const QVariant& value);

// The fields as an application/x-www-form-urlencoded body ("a=1&b=x%20y"),
// names and values UTF-8 and percent-encoded. Throws as formFieldText.
QByteArray urlEncodedForm(const FormFields& fields);

} // namespace Net
