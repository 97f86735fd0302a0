// The editor's file commands: pointing an image at another file, handing an
// image to the photographer's own image editor and offering to reload it,
// and replacing images whose orientation cannot be read by re-encoded
// copies. None records an undo state: they change files and paths, not the
// design.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "editor/commands/ExternalEditor.h"
#include "editor/commands/OrientationFix.h"
#include "editor/pictures/DecodingThreads.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "app/LooksBeside.h"
#include "app/TaskMemory.h"
#include "app/FileTypes.h"
#include "app/FirstRunTips.h"
#include "app/ShownLines.h"
#include "model/SameAlbum.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <new>

namespace {

QString preferenceText(const char* key)
{
    Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getValue(QString::fromLatin1(key)).toString().trimmed() : QString();
}

// A path names a place on disk when the folder that would hold it exists;
// the file itself may be missing.
bool resolves(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isAbsolute() && QFileInfo(path).absoluteDir().exists();
}

FolvaneProject* openAlbum()
{
    return appContext().currentProject ? appContext().currentProject() : nullptr;
}

void openInChosenEditor(const QString& file)
{
    ExternalEditor::open(preferenceText("imageEditor"), file);
}

// A photo whose copy found no memory: no copy, and why.
OrientationFix::Result orientationNotFixedForMemory()
{
    OrientationFix::Result result;
    result.outcome = OrientationFix::Outcome::Failed;
    result.problem = QStringLiteral("there was not enough memory to make its copy");
    return result;
}

} // namespace

// --- relink ---

void ccZeel::ActionLinkToOriginal(const LayerPtr& layer)
{
    if (!layer)
        return;
    const QString stored = layer->ImagePath;
    const QFileInfo old(stored);
    const QString name = old.fileName();
    if (resolves(stored))
        Answers::notice(QStringLiteral("The original file is ") + QDir::toNativeSeparators(old.absoluteFilePath())
                        + QStringLiteral(".\nSelect a file to replace it in the next window."));
    else
        Answers::notice(QStringLiteral("This file is missing.\nIt was imported from ") + stored
                        + QStringLiteral("\nPlease locate the file again in the next window."));

    Question question;
    question.kind = Question::Kind::OpenFile;
    question.text = QStringLiteral("locate ") + name;
    question.explanation = name;
    question.initialPath = old.absolutePath() + QLatin1Char('/') + name;
    question.filter = FileTypes1::Jpeg().filter();
    const Answer answer = Answers::ask(question);
    const QFileInfo chosen(answer.path);
    if (!answer.accepted || answer.path.isEmpty() || chosen.isDir() || !chosen.exists()) {
        Answers::notice(QStringLiteral("Sorry, that file was not valid"));
        return;
    }
    const QString current = layer->ImagePath; // read again: the dialog may have taken long
    replaceImageAlbumAndImageBrowser(current, chosen.absoluteFilePath());
}

// --- the external editor ---

bool ccZeel::firstTimeOpenInEditor(const QString& file)
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return true;
    const QString tips = prefs->getValue(QStringLiteral("firstruntips")).toString();
    if (!Globals::firstRunTipsAfterRecording(tips, Globals::FirstRunTip::OpenInEditor))
        return true;
    // While an editor is chosen the question is not needed, and it stays
    // pending for the day the setting is emptied again.
    if (!preferenceText("imageEditor").isEmpty())
        return true;
    // Marked before asking: whatever the answer, it is asked once.
    Globals::recordFirstRunTip(*prefs, Globals::FirstRunTip::OpenInEditor);
    if (!Answers::yesNo(QStringLiteral("No image editor set, would you like to do that now?")))
        return true;
    return !(parentWindow && parentWindow->showSettingsToChooseEditor(file));
}

void ccZeel::ActionOpenInEditor(const QString& file)
{
    try {
        if (!file.isEmpty()) {
            if (firstTimeOpenInEditor(file))
                openInChosenEditor(file);
            TimerDelayRefresh()->setMode(1);
            return;
        }
        const QList<WQCellRef>& cells = ImageBrowser1()->cells;
        for (qsizetype i = cells.size() - 1; i >= 0; --i) {
            if (!cells.at(i) || !cells.at(i)->selected)
                continue;
            // Only the last selected image is handed out and remembered.
            openInEditorFile = cells.at(i)->filePath;
            TimerDelayRefresh()->setMode(1);
            // Whether its folder is there is looked at beside the window:
            // the photo may lie on a disk that does not answer. The file
            // opens once it has, while it is still the one to open.
            const QString file = openInEditorFile;
            TaskMemory::startHandingBack<bool>(
                LooksBeside::apart(), this, [file]() -> std::optional<bool> { return resolves(file); },
                []() -> std::optional<bool> { return std::nullopt; },
                [this, file](bool there) {
                    if (there && file == openInEditorFile && firstTimeOpenInEditor(file))
                        openInChosenEditor(file);
                });
            return;
        }
    } catch (const NilObjectException&) {
    } catch (const UnsupportedFormatException&) {
    }
}

void ccZeel::TimerDelayRefresh_Action(PanelTimer*)
{
    if (!Answers::yesNo(QStringLiteral("Would you like to refresh these file(s)?")))
        return;
    // The same path twice reads the edited file again wherever it is used.
    replaceImageAlbumAndImageBrowser(openInEditorFile, openInEditorFile);
}

// --- fix orientation ---

void ccZeel::ActionFixOrientation()
{
    if (noOrientation.isEmpty())
        return;
    // A run under way takes no second one: its entries would be fixed twice.
    // Photos listed meanwhile (a second drop, an import) are offered once it
    // has ended.
    if (m_fixingOrientation) {
        m_fixAskedMeanwhile = true;
        return;
    }
    if (!Answers::yesNo(QStringLiteral("You have image/s without the correct orientation. To fix this, we will create "
                                       "new image/s files with '-Fixed' added to their filenames. Would you like to "
                                       "continue?")))
        return;
    // The copies are decoded and written on a decoding thread, last entry
    // first; the album follows them when the run comes back.
    const QStringList entries = noOrientation;
    m_fixingOrientation = true;
    startFileDecode();
    const SameAlbum begun(openAlbum());
    DecodingThreads::run<OrientationRun>(
        this,
        [entries] {
            OrientationRun run;
            for (qsizetype i = entries.size() - 1; i >= 0; --i) {
                // A quit ends the run between two photos (and inside one's
                // decode): the copies written so far stay, each whole.
                WorkStop::throwIfAsked();
                const QString& source = entries.at(i);
                if (!resolves(source)) {
                    // The folder is gone: the remaining entries are not tried.
                    run.missingFolderOf = source;
                    break;
                }
                OrientationFix::Result fixed;
                try {
                    fixed = OrientationFix::fixOne(source);
                } catch (const std::bad_alloc&) {
                    // This photo's copy is not made; the next may fit.
                    fixed = orientationNotFixedForMemory();
                }
                run.fixed.append({source, fixed});
            }
            return run;
        },
        [this, begun, entries](const OrientationRun& run) {
            m_fixingOrientation = false;
            fileDecodeEnded();
            // Another album opened meanwhile: the copies stay on disk, and
            // that album's images are not pointed at them.
            const bool sameAlbum = begun.is(openAlbum());
            if (sameAlbum)
                finishOrientationFix(entries, run);
            // What was asked for while this run was under way is offered
            // now, once its word is told; a run stopped by a folder gone
            // keeps its list for the next time, as it says.
            if (std::exchange(m_fixAskedMeanwhile, false) && (!sameAlbum || run.missingFolderOf.isEmpty()))
                Answers::unlessAQuitDecides([editor = QPointer<ccZeel>(this)] {
                    if (editor)
                        editor->ActionFixOrientation();
                });
        },
        // The run itself found no memory: the album follows none of its
        // copies, and every photo is told as not fixed.
        [entries] {
            OrientationRun run;
            for (const QString& source : entries)
                run.fixed.append({source, orientationNotFixedForMemory()});
            return run;
        });
}

void ccZeel::finishOrientationFix(const QStringList& entries, const OrientationRun& run)
{
    QStringList notFixed;
    QStringList exifLeftOut;
    int written = 0;
    int readableNow = 0;
    for (const auto& [source, result] : run.fixed) {
        if (result.outcome == OrientationFix::Outcome::Failed) {
            notFixed << QFileInfo(source).fileName() + QStringLiteral(": ") + result.problem;
            continue;
        }
        if (result.outcome == OrientationFix::Outcome::Readable)
            ++readableNow;
        if (result.outcome != OrientationFix::Outcome::Written)
            continue;
        ++written;
        if (result.exifLeftOut)
            exifLeftOut << QFileInfo(result.copyPath).fileName();
        replaceImageAlbumAndImageBrowser(source, result.copyPath);
    }
    if (!run.missingFolderOf.isEmpty()) {
        // What was written and relinked so far stays, and the list is kept.
        Answers::notice(QStringLiteral("An error has occured. The image/s could not be fixed because the folder of ")
                        + QDir::toNativeSeparators(run.missingFolderOf) + QStringLiteral(" could not be found."));
        return;
    }
    // Entries added while the run was under way wait for the next one.
    for (const QString& entry : entries)
        noOrientation.removeAll(entry);
    // The box tells what was made: that the images were fixed only when a
    // copy of each that needed one was written and read back standing as
    // it should, how many when some were not, and never over nothing.
    QString message;
    if (notFixed.isEmpty() && written == 0)
        message = readableNow == 1 ? QStringLiteral("No copy was made: the orientation of the image can be read now.")
                                   : QStringLiteral("No copy was made: the orientation of each image can be read now.");
    else if (notFixed.isEmpty())
        message = QStringLiteral("The image/s have been fixed. Please check your spreads.");
    else if (written == 0)
        message = (notFixed.size() == 1 ? QStringLiteral("The image could not be fixed:\n")
                                        : QStringLiteral("The images could not be fixed:\n"))
                  + ShownLines::list(notFixed);
    else
        message = QStringLiteral("%1 of the %2 images %3 been fixed. Please check your spreads.")
                      .arg(written)
                      .arg(written + notFixed.size())
                      .arg(written == 1 ? QStringLiteral("has") : QStringLiteral("have"))
                  + QStringLiteral("\n\nThese images could not be fixed:\n") + ShownLines::list(notFixed);
    if (!exifLeftOut.isEmpty())
        message += QStringLiteral("\n\nThe EXIF block was too large to copy and was left out of:\n")
                   + ShownLines::list(exifLeftOut);
    Answers::notice(message);
    DrawPreview(true, -1);
}
