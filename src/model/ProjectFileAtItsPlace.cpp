// The look a save of an album file takes at what stands at the album's place
// before it writes there: another file put there since the album was read or
// saved (the album's own file moved away, another album's moved or copied to
// its name, a backup put back) is written over only once the photographer
// has said so.
#include "model/FolvaneProject.h"

#include "app/Answers.h"
#include "model/StandingFile.h"

#include <QDir>

FolvaneProject::AtItsPlace FolvaneProject::askAboutTheFileAt(const QString& target)
{
    // A place the album never read or wrote (Save As elsewhere) was chosen,
    // and asked about, in its dialog.
    const bool hintHere = !m_fileHintPath.isEmpty() && m_fileHintPath == target;
    const bool bytesHere = !m_fileBytesPath.isEmpty() && m_fileBytesPath == target;
    // The file an autosave copy stands for is written with no dialog; the
    // album read from the copy knows it only by the album it holds.
    const bool fileOfItsCopy = openedAsAutoSave && !autoSavedParentFilePath.isEmpty()
                               && target == autoSavedParentFilePath;
    if (target.isEmpty() || (!hintHere && !bytesHere && !fileOfItsCopy))
        return AtItsPlace::Write;
    StandingFile::Known known;
    known.hint = hintHere ? m_fileHint : QString();
    known.bytes = bytesHere ? m_fileBytesIdentity : QString();
    // An album given no identity yet is known by its file's bytes.
    known.album = identity.isEmpty() ? known.bytes : identity;
    const StandingFile::Verdict verdict = StandingFile::judge(target, known);
    if (verdict.mayWrite())
        return AtItsPlace::Write;
    // There the album's own file is as last saved, older than the copy, and
    // is written over as ever; only an album not shown to be this one is
    // asked about (a copy holding no identity cannot tell its file from
    // another album that holds none either).
    const bool anotherAlbum = verdict.is == StandingFile::Is::AnotherAlbum
                              || (verdict.is == StandingFile::Is::AnAlbumNotTold && !identity.isEmpty());
    if (fileOfItsCopy && !anotherAlbum)
        return AtItsPlace::Write;

    const QString place = QDir::toNativeSeparators(target);
    const QString holds = StandingFile::whatItHolds(verdict);
    // As the chain's end or a box says why nothing was written.
    const QString cause =
        QStringLiteral("another file stands at ") + place + QStringLiteral(", where this album's file was (") + holds
        + QLatin1Char(')');
    const auto keptBecause = [&](const QString& why, bool inABox) {
        if (m_saveFailureTo)
            *m_saveFailureTo = cause + why;
        else if (inABox)
            Answers::notice(QStringLiteral("This album was not saved: ") + cause + why + QLatin1Char('.'));
        return AtItsPlace::Kept;
    };
    // Nobody is there to answer: the program is on its way out.
    if (m_leavesAnotherFile)
        return keptBecause(QStringLiteral(", and Folvane leaves it as it is while it quits"), true);

    const std::function<void()> saveAs = saveAsOf ? saveAsOf(*this) : std::function<void()>();
    Question q;
    q.kind = Question::Kind::Buttons;
    q.album = this;
    q.text = QStringLiteral("Another file stands at ") + place + QStringLiteral(", where this album's file was: ")
             + holds + QLatin1Char('.');
    QString choices;
    if (saveAs) {
        choices = QStringLiteral("Save As… saves this album under a name you choose and leaves that file as it is");
        if (GalvoAlbID > 0)
            choices += QStringLiteral(" (under another name the album is no longer linked to Galvorin)");
        choices += QStringLiteral("; ");
    }
    q.explanation = QStringLiteral("This album's own file was moved, renamed or replaced since Folvane read or saved "
                                   "it. ")
                    + choices
                    + QStringLiteral("Replace It writes this album in its place, and that file is lost; Cancel saves "
                                     "nothing.");
    q.buttons = saveAs ? QStringList{QStringLiteral("Save As…"), QStringLiteral("Replace It"), QStringLiteral("Cancel")}
                       : QStringList{QStringLiteral("Replace It"), QStringLiteral("Cancel")};
    const Answer answer = Answers::ask(q);
    const int replace = saveAs ? 1 : 0;
    if (!answer.withdrawn && answer.button == replace)
        return AtItsPlace::Replace;
    if (!answer.withdrawn && saveAs && answer.button == 0)
        return AtItsPlace::SaveAs;
    return keptBecause(answer.withdrawn ? QStringLiteral(", and the question about it went unanswered")
                                        : QStringLiteral(", and you kept it"),
                       false);
}
