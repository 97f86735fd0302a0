#pragma once
// What the crash path knows of an exception that nothing caught.
#include <QString>
#include <QStringList>
#include <exception>

struct UnhandledError {
    QString kind;       // "NilObjectException", "std::out_of_range", …
    QString message;
    QStringList stack;  // where it was thrown when known, else where it was caught

    static UnhandledError from(std::exception_ptr error);
};
