#include "metadata/TypedTagValues.h"

#include "app/Exceptions.h"

#include <cmath>

namespace TypedTag {
namespace {

bool holdsValue(const TiffDataCoreClass& store, const QString& tag)
{
    return store.ValueCount(tag) > 0;
}

[[noreturn]] void mismatch(const QString& tag, const char* kind)
{
    throw TypeMismatchException(QStringLiteral("The value of tag %1 is not %2").arg(tag, QLatin1String(kind)));
}

// Removes or stores the first value; `blank` says the value is the kind's
// empty value.
void store(TiffDataCoreClass& store, const QString& tag, const MetaValue& value, bool blank, BlankRule rule)
{
    if (blank) {
        if (store.hasKey(tag)) {
            if (store.ValueCount(tag))
                store.Remove(tag, 1);
            return;
        }
        if (rule == BlankRule::KeepWhenAbsent)
            return;
    }
    if (store.hasKey(tag) && !store.ValueCount(tag)) {
        // A tag that holds no value (an entry of count 0) gets this one.
        store.AddData(tag, store.TagType(tag), value);
        return;
    }
    store.setValue(tag, 1, value);
}

} // namespace

RationalPtr getRational(const TiffDataCoreClass& store, const QString& tag)
{
    if (!holdsValue(store, tag))
        return std::make_shared<const Rational>(0, 0, false);
    const MetaValue& value = store.Value(tag, 1);
    if (value.isRational() || value.isNil())
        return value.rational();
    mismatch(tag, "a rational");
}

qint64 getInteger(const TiffDataCoreClass& store, const QString& tag)
{
    if (!holdsValue(store, tag))
        return 0;
    const MetaValue& value = store.Value(tag, 1);
    if (value.isInteger())
        return value.toInteger();
    if (value.isDouble() || value.isRational()) {
        const double number = value.toDouble();
        // Exact only when whole and within 64 bits (2^63 itself is not).
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9223372036854775808.0)
            return static_cast<qint64>(number);
    }
    mismatch(tag, "an integer");
}

double getDouble(const TiffDataCoreClass& store, const QString& tag)
{
    if (!holdsValue(store, tag))
        return 0.0;
    const MetaValue& value = store.Value(tag, 1);
    if (value.isNumber() || value.isRational())
        return value.toDouble();
    mismatch(tag, "a number");
}

QByteArray getText(const TiffDataCoreClass& store, const QString& tag)
{
    if (!holdsValue(store, tag))
        return {};
    const MetaValue& value = store.Value(tag, 1);
    if (value.isText())
        return value.toBytes();
    mismatch(tag, "a text");
}

QDateTime getDate(const TiffDataCoreClass& store, const QString& tag)
{
    if (!store.hasKey(tag))
        return {};
    if (!store.ValueCount(tag))
        return TiffDataCoreClass::stringToDate(QString());
    const MetaValue& value = store.Value(tag, 1);
    if (!value.isText())
        mismatch(tag, "a date text");
    return TiffDataCoreClass::stringToDate(value.toString());
}

void setRational(TiffDataCoreClass& target, const QString& tag, RationalPtr value, BlankRule rule)
{
    const bool blank = !value;
    store(target, tag, blank ? MetaValue() : MetaValue(std::move(value)), blank, rule);
}

void setInteger(TiffDataCoreClass& target, const QString& tag, qint64 value, BlankRule rule)
{
    store(target, tag, MetaValue(value), value == 0, rule);
}

void setDouble(TiffDataCoreClass& target, const QString& tag, double value, BlankRule rule)
{
    // -0.0 compares equal to 0.0 and so is blank; a NaN is not.
    store(target, tag, MetaValue(value), value == 0.0, rule);
}

void setText(TiffDataCoreClass& target, const QString& tag, const QByteArray& value, BlankRule rule)
{
    store(target, tag, MetaValue::bytes(value), value.isEmpty(), rule);
}

QByteArray exifDateText(const QDateTime& date)
{
    const QDate day = date.date();
    const QTime time = date.time();
    return QStringLiteral("%1:%2:%3 %4:%5:%6")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .toLatin1();
}

void setDate(TiffDataCoreClass& target, const QString& tag, const QDateTime& value, BlankRule rule)
{
    const bool blank = !value.isValid();
    store(target, tag, blank ? MetaValue() : MetaValue::text(exifDateText(value), TextEncoding::ASCII), blank, rule);
}

} // namespace TypedTag
