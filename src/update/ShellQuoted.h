#pragma once
// A path quoted for a POSIX shell: single quotes around it, each single
// quote inside written as '\'' — the shell reads back exactly the path, as
// one word, whatever it holds (blanks, quotes, ";", "$", backslashes).
#include <QString>

inline QString shellQuoted(const QString& path)
{
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
