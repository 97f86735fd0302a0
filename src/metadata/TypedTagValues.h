#pragma once
// The typed properties of the tag stores read and write a tag's first value
// through these routines, one per value kind, so that every store converts
// and blanks values by the same rules. A getter gives the kind's default for
// an absent tag (or one that holds no value), converts a number only where
// the conversion is exact (an integer and a double, a Rational to its
// quotient) and otherwise throws TypeMismatchException. A setter removes the
// first value when given the kind's blank value (0, 0.0 or -0.0, the empty
// text, no Rational, no date) on a present tag; on an absent tag the store's
// rule decides whether the blank value is stored or ignored.
#include "metadata/TiffDataCoreClass.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace TypedTag {

enum class BlankRule { KeepWhenAbsent, StoreWhenAbsent };

// The C++ types of the kinds, for the property macros.
using RationalType = RationalPtr;
using RationalArg = RationalPtr;
using IntegerType = qint64;
using IntegerArg = qint64;
using DoubleType = double;
using DoubleArg = double;
using TextType = QByteArray;
using TextArg = const QByteArray&;
using DateType = QDateTime;
using DateArg = const QDateTime&;

// Absent: a new Rational 0/0, unsigned, made on every call. The stored
// object itself otherwise; null when nothing (nil) was stored.
RationalPtr getRational(const TiffDataCoreClass& store, const QString& tag);
qint64 getInteger(const TiffDataCoreClass& store, const QString& tag);
double getDouble(const TiffDataCoreClass& store, const QString& tag);
// The stored bytes, whatever their encoding label.
QByteArray getText(const TiffDataCoreClass& store, const QString& tag);
// Invalid when absent; otherwise stringToDate of the stored text.
QDateTime getDate(const TiffDataCoreClass& store, const QString& tag);

void setRational(TiffDataCoreClass& store, const QString& tag, RationalPtr value, BlankRule rule);
void setInteger(TiffDataCoreClass& store, const QString& tag, qint64 value, BlankRule rule);
void setDouble(TiffDataCoreClass& store, const QString& tag, double value, BlankRule rule);
void setText(TiffDataCoreClass& store, const QString& tag, const QByteArray& value, BlankRule rule);
// Stored as the Exif date-time text "YYYY:MM:DD HH:MM:SS" of the date's own
// fields, without a time-zone conversion.
void setDate(TiffDataCoreClass& store, const QString& tag, const QDateTime& value, BlankRule rule);

// The Exif date-time text of a date's own fields.
QByteArray exifDateText(const QDateTime& date);

} // namespace TypedTag
