#include "model/RecordOwnerAnswers.h"

#include "model/SavedFileLine.h"
#include "prefs/UnansweredRecords.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kKind = QStringLiteral("recordAnswers");
constexpr qsizetype kAnswers = 400;

struct Answer {
    QString album, from, hint, file;
    bool isIt = false;
    // The copies of an export were kept as they are: nothing was said of
    // whose album the file is.
    bool kept = false;
};

QList<Answer> answersOf(const QJsonValue& value)
{
    QList<Answer> answers;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        Answer a{o.value(QLatin1String("album")).toString(), o.value(QLatin1String("from")).toString(),
                 o.value(QLatin1String("hint")).toString(), o.value(QLatin1String("file")).toString(),
                 o.value(QLatin1String("isIt")).toBool(), o.value(QLatin1String("kept")).toBool()};
        if (!a.album.isEmpty() && !a.file.isEmpty())
            answers << a;
    }
    return answers;
}

// `from`: the record's file as the record names it (its path resolved when
// it was made: no look at that file is made here, on the window's thread).
// Plain values only: said() compares them while the records are locked.
bool sameRecord(const Answer& a, const ProjectFileIdentity::Recorded& record, const QString& from)
{
    return a.album == record.album && a.from == from && a.hint == record.hint;
}

// The word was given of this record, or of it before work sent since from
// the file the photographer named renewed which file it names (a record
// follows the file its work goes from: the word joined the two files into
// one line, SavedFileLine::join).
bool saidOfRecord(const Answer& a, const ProjectFileIdentity::Recorded& record, const QString& from)
{
    if (sameRecord(a, record, from))
        return true;
    return a.album == record.album && a.from == from && ProjectFileIdentity::isProof(a.hint)
           && SavedFileLine::sameLine(a.hint, record.hint);
}

// The same file holding the same album: one file, or files of one line
// (ProjectFileIdentity::fileKey).
bool sameFile(const QString& said, const QString& file)
{
    if (said == file)
        return true;
    const qsizetype a = said.lastIndexOf(QLatin1Char('|')), b = file.lastIndexOf(QLatin1Char('|'));
    if (a < 0 || b < 0 || said.mid(a) != file.mid(b))
        return false;
    const QString one = said.left(a), other = file.left(b);
    return ProjectFileIdentity::isProof(one) && SavedFileLine::sameLine(one, other);
}

} // namespace

namespace RecordOwnerAnswers {

namespace {

void keep(const ProjectFileIdentity::Recorded& record, const QString& file, bool isIt, bool kept)
{
    if (record.album.isEmpty() || file.isEmpty())
        return;
    // The saves that write files in this one's place keep the word.
    SavedFileLine::watch(file.left(file.lastIndexOf(QLatin1Char('|'))));
    const QString& from = record.from;
    UnansweredRecords::change(kKind, [&](const UnansweredRecords::Stored& stored) {
        QList<Answer> answers = answersOf(stored.value);
        // Only plain values here: the records are locked while this runs.
        answers.removeIf([&](const Answer& a) { return sameRecord(a, record, from) && a.file == file; });
        answers << Answer{record.album, from, record.hint, file, isIt, kept};
        while (answers.size() > kAnswers)
            answers.removeFirst();
        QJsonArray all;
        for (const Answer& a : std::as_const(answers)) {
            QJsonObject o{{QStringLiteral("album"), a.album},
                          {QStringLiteral("from"), a.from},
                          {QStringLiteral("hint"), a.hint},
                          {QStringLiteral("file"), a.file},
                          {QStringLiteral("isIt"), a.isIt}};
            if (a.kept)
                o.insert(QStringLiteral("kept"), true);
            all << o;
        }
        return QJsonValue(all);
    });
}

// The latest answer given of `record` and that file (or a file of its
// line).
std::optional<Answer> latest(const ProjectFileIdentity::Recorded& record, const QString& file)
{
    if (record.album.isEmpty() || file.isEmpty())
        return std::nullopt;
    const QList<Answer> answers = answersOf(UnansweredRecords::read(kKind).value);
    for (qsizetype i = answers.size() - 1; i >= 0; --i)
        if (saidOfRecord(answers[i], record, record.from) && sameFile(answers[i].file, file))
            return answers[i];
    return std::nullopt;
}

} // namespace

void said(const ProjectFileIdentity::Recorded& record, const QString& file, bool isIt)
{
    keep(record, file, isIt, false);
}

void keptAsTheyAre(const ProjectFileIdentity::Recorded& record, const QString& file)
{
    keep(record, file, false, true);
}

std::optional<bool> saidOf(const ProjectFileIdentity::Recorded& record, const QString& file)
{
    // The latest word stands; copies kept as they are say nothing of the
    // album.
    const std::optional<Answer> answer = latest(record, file);
    if (!answer || answer->kept)
        return std::nullopt;
    return answer->isIt;
}

bool keptOf(const ProjectFileIdentity::Recorded& record, const QString& file)
{
    const std::optional<Answer> answer = latest(record, file);
    return answer && answer->kept;
}

void clear()
{
    UnansweredRecords::change(kKind, [](const UnansweredRecords::Stored&) { return QJsonValue(); });
}

} // namespace RecordOwnerAnswers
