#include "net/FormFields.h"

#include "app/Exceptions.h"

#include <QUrl>

QByteArray Net::formFieldText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().toUtf8();
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QByteArray::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QByteArray::number(value.toULongLong());
    default:
        throw TypeMismatchException(QStringLiteral("A form field must be a text or an integer, not %1")
                                        .arg(QString::fromLatin1(value.typeName() ? value.typeName() : "nothing")));
    }
}

QByteArray Net::urlEncodedForm(const FormFields& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(QString::fromUtf8(formFieldText(value)));
    }
    return body;
}
