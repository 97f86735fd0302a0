#include "model/SavedFileLine.h"

#include "model/ProjectFileIdentity.h"
#include "prefs/UnansweredRecords.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace {

const QString kKind = QStringLiteral("savedFiles");
// A line keeps the files it last was (older ones are long replaced), and
// the lines written to least lately go first.
constexpr qsizetype kFilesOfALine = 32;
constexpr qsizetype kLines = 400;

QList<QStringList> linesOf(const QJsonValue& value)
{
    QList<QStringList> lines;
    for (const QJsonValue& v : value.toArray()) {
        QStringList line;
        for (const QJsonValue& hint : v.toArray())
            if (ProjectFileIdentity::isProof(hint.toString()))
                line << hint.toString();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QJsonValue valueOf(const QList<QStringList>& lines)
{
    QJsonArray all;
    for (const QStringList& line : lines)
        all << QJsonArray::fromStringList(line);
    return all.isEmpty() ? QJsonValue() : QJsonValue(all);
}

bool inALine(const QString& hint)
{
    const QList<QStringList> lines = linesOf(UnansweredRecords::read(kKind).value);
    return std::any_of(lines.begin(), lines.end(), [&](const QStringList& line) { return line.contains(hint); });
}

// `later` is of `earlier`'s line from now on (the line is the newest); a
// hint alone (`later` empty) begins a line of its own.
void link(const QString& earlier, const QString& later)
{
    using ProjectFileIdentity::isProof;
    if (!isProof(earlier) || (!later.isEmpty() && !isProof(later)))
        return;
    if (later.isEmpty() ? inALine(earlier) : SavedFileLine::sameLine(earlier, later))
        return;
    UnansweredRecords::change(kKind, [&](const UnansweredRecords::Stored& stored) {
        QList<QStringList> lines = linesOf(stored.value);
        QStringList joined;
        // Both lines become one (the photographer's word may join two).
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (lines[i].contains(earlier) || lines[i].contains(later)) {
                joined = lines.takeAt(i) + joined;
            }
        if (!joined.contains(earlier))
            joined << earlier;
        if (!later.isEmpty()) {
            joined.removeAll(later);
            joined << later;
        }
        joined.removeDuplicates();
        while (joined.size() > kFilesOfALine)
            joined.removeFirst();
        lines << joined;
        while (lines.size() > kLines)
            lines.removeFirst();
        return valueOf(lines);
    });
}

} // namespace

namespace SavedFileLine {

QString watch(const QString& hint)
{
    link(hint, QString());
    return hint;
}

void saved(const QString& replaced, const QString& written)
{
    // No record names the file replaced: nothing needs to know what follows
    // it, and the save writes nothing more.
    if (ProjectFileIdentity::isProof(written) && replaced != written && inALine(replaced))
        link(replaced, written);
}

void join(const QString& recorded, const QString& file) { link(recorded, file); }

bool sameLine(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    for (const QStringList& line : linesOf(UnansweredRecords::read(kKind).value))
        if (line.contains(a) && line.contains(b))
            return true;
    return false;
}

void clear()
{
    UnansweredRecords::change(kKind, [](const UnansweredRecords::Stored&) { return QJsonValue(); });
}

} // namespace SavedFileLine
