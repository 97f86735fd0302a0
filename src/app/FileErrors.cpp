#include "app/FileErrors.h"

#include <cerrno>

QString FileErrors::reason(int errorNumber)
{
    return errorNumber == 0 ? QString() : qt_error_string(errorNumber);
}

QString FileErrors::reasonOf(int savedErrno, const QString& fileLayerText)
{
    return savedErrno != 0 ? reason(savedErrno) : fileLayerText;
}

bool FileErrors::isPermissions(const QString& reason)
{
    return reason == qt_error_string(EACCES) || reason == qt_error_string(EPERM);
}

QString FileErrors::withReason(const QString& text, const QString& reason)
{
    if (reason.isEmpty() || isPermissions(reason))
        return text;
    return text + QStringLiteral(" (") + reason + QLatin1Char(')');
}
