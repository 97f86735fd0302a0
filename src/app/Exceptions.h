#pragma once
// The program's exception kinds. Each records the call stack at the point it
// is thrown so that the crash report can show where things went wrong.
#include <QString>
#include <QStringList>
#include <stdexcept>

class FolvaneException : public std::runtime_error {
public:
    explicit FolvaneException(const QString& message, int errorNumber = 0);
    // A file failure with the system's reason for it ("No space left on
    // device"), for the message that reports it (FileErrors).
    FolvaneException(const QString& message, int errorNumber, const QString& systemReason);
    // The kind's name as shown in reports, e.g. "IOException".
    virtual QString kind() const { return QStringLiteral("RuntimeException"); }
    QString message() const { return m_message; }
    int errorNumber() const { return m_errorNumber; }
    const QString& systemReason() const { return m_systemReason; }
    const QStringList& stack() const { return m_stack; }

private:
    QString m_message;
    int m_errorNumber;
    QString m_systemReason;
    QStringList m_stack;
};

#define FOLVANE_EXCEPTION_KIND(Name)                                       \
    class Name : public FolvaneException {                                  \
    public:                                                                 \
        using FolvaneException::FolvaneException;                           \
        QString kind() const override { return QStringLiteral(#Name); }     \
    };

FOLVANE_EXCEPTION_KIND(RuntimeException)
FOLVANE_EXCEPTION_KIND(NilObjectException)
FOLVANE_EXCEPTION_KIND(OutOfBoundsException)
FOLVANE_EXCEPTION_KIND(IOException)
FOLVANE_EXCEPTION_KIND(UnsupportedFormatException)
FOLVANE_EXCEPTION_KIND(JSONException)
FOLVANE_EXCEPTION_KIND(XMLException)
FOLVANE_EXCEPTION_KIND(TypeMismatchException)
FOLVANE_EXCEPTION_KIND(InvalidArgumentException)
FOLVANE_EXCEPTION_KIND(NetworkException)

#undef FOLVANE_EXCEPTION_KIND

// The current call stack, innermost frame first (used by the exceptions and
// by the crash path for exceptions of foreign types).
QStringList currentCallStack(int skipFrames = 1);
