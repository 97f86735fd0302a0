#pragma once
// Short makers of tag values and a scope that pins the user's number
// settings, for the tests of the tag stores.
#include "metadata/MetaValue.h"

#include <QLocale>

namespace TagValueHelpers {

class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : m_saved(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

inline MetaValue r(double n, double d, bool isSigned = false)
{
    return MetaValue::rational(n, d, isSigned);
}
inline MetaValue b(const QByteArray& bytes)
{
    return MetaValue::bytes(bytes);
}
inline MetaValue a(const QByteArray& text)
{
    return MetaValue::text(text, TextEncoding::ASCII);
}

} // namespace TagValueHelpers
