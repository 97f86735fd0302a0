// Reading a project file into a new album document: one pass over the XML
// tree. Values are read leniently (see ProjectFileValues.h); objects join
// their owner only when complete, so a fault part-way keeps the spreads read
// before it and never a half-read spread.
#include "model/FolvaneProject.h"
#include "prefs/WorkerSettings.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "model/ProjectFileIdentity.h"
#include "model/ProjectFileValues.h"
#include "model/ProjectFileBytes.h"
#include "model/ProjectGroupXml.h"
#include "model/ProjectLimits.h"
#include "model/Spread.h"
#include "model/TextPicture.h"
#include "model/XmlBounds.h"
#include "model/ZeelGroup.h"
#include "prefs/PreferenceValues.h"

#include <QDomDocument>
#include <QDir>
#include <QFileInfo>

#include <new>
#include <utility>

using namespace ProjectFile;

namespace {

// Files written before this version keep no transparency in their groups.
constexpr double kFirstVersionWithGroupTransparency = 128;

// No value of a project file needs more than a text box's longest text (at
// most ten bytes a character as written). The file's own limits are those
// of ProjectLimits, which saving holds too.
constexpr qsizetype kLongestValue = TextPicture::kLongestText * 10 + 1024;

const QString kAutosaveEnding = QStringLiteral(" autosave.folvane");
const QString kProjectEnding = QStringLiteral(".folvane");

// The album's identity as its file holds it: a short text of letters,
// digits and hyphens (a UUID, as Folvane gives it). Anything else is no
// identity of Folvane's: the album has none until a command gives it one.
QString identityOf(const QDomElement& album)
{
    return ProjectFileIdentity::checked(album.attribute(QStringLiteral("albumIdentity")));
}

void readAlbumAttributes(const QDomElement& album, FolvaneProject& project)
{
    project.setWidth(number(album, QStringLiteral("width")));
    project.setHeight(number(album, QStringLiteral("height")));
    project.Trim = number(album, QStringLiteral("trim"));
    project.Units = album.attribute(QStringLiteral("units"));
    project.AlbumCompany = album.attribute(QStringLiteral("albumCompany"));
    project.AlbumCompanySize = album.attribute(QStringLiteral("albumCompanySize"));
    project.minSpreadCount = integer(album, QStringLiteral("minSpreadCount"));
    project.maxSpreadCount = integer(album, QStringLiteral("maxSpreadCount"));
    project.currentSpreadIndex = integer(album, QStringLiteral("currentSpreadIndex"));
    // Every size in the album is in pixels at this resolution; one that is
    // absent or unusable is taken as the usual 300.
    const double dpi = number(album, QStringLiteral("dpi"));
    project.DPI = dpi > 0 ? dpi : 300;
    project.GalvoAlbID = integer(album, QStringLiteral("kestrixId"));
    project.clientemail = album.attribute(QStringLiteral("clientemail"));
    project.identityFromFile(identityOf(album));
    readFlag(album, QStringLiteral("needsGalvoSynch"), project.needsGalvoSynch);
    project.projectVersion = number(album, QStringLiteral("appVersion"));
}

// What the user hears of once a file has been read: the spreads whose
// layout codes were repaired and those whose text boxes were cut down.
struct ReadNotes {
    QStringList repairedSpreads;
    QStringList cutTextSpreads;
};

std::shared_ptr<Spread> readSpread(const QDomElement& e, FolvaneProject& project, ReadState& state,
                                   ReadNotes& notes)
{
    auto spread = std::make_shared<Spread>();
    spread->setName(e.attribute(QStringLiteral("name")));
    spread->Order = integer(e, QStringLiteral("order"));
    spread->bgColor = colour(e, QStringLiteral("bgColor"));
    if (project.GalvoAlbID > 0)
        spread->setGalvoSpreadNumber(integer(e, QStringLiteral("galvoSpreadNumber")));
    spread->vqp = &project;
    state.cutTextBox = false;
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        const QDomElement child = n.toElement();
        if (isNamed(child, QLatin1String("textPicture"))) {
            spread->txt.append(readTextBox(child, state));
        } else if (isNamed(child, QLatin1String("BGimage"))) {
            if (LayerPtr background = readBackground(child))
                spread->BGimage = background;
        } else {
            ZeelGroupPtr group = readGroup(child, state, spread->txt);
            group = project.VerifyLayoutCode(group, spread->Name(), &notes.repairedSpreads);
            // Once its layout code fits its items.
            if (group)
                group->workOutCropsWithoutArea();
            spread->ZeelGroups.append(group);
        }
    }
    if (state.cutTextBox)
        notes.cutTextSpreads.append(spread->Name());
    return spread;
}

// The file's bytes as the document is built from them: checked by the one
// gate every project file passes (ProjectFileBytes), then cut to
// kLongestValue (what a box keeps of its text is then cut by the box); or
// the number of its spreads when it holds more than an album can. A group
// holds as many items as its file gives it: what a group costs grows with
// its items, and the file's parts bound them. A fault of the XML itself is
// left for the document's own parser to report.
struct BoundedBytes {
    ProjectFileBytes::Checked checked;
    qsizetype tooManySpreads = 0; // the spreads of a file that holds too many
};

BoundedBytes boundedBytes(const QString& file)
{
    BoundedBytes result{ProjectFileBytes::read(file)};
    ProjectFileBytes::Checked& checked = result.checked;
    if (!checked.parsable() || !checked.markup)
        return result;
    if (const qsizetype spreads = XmlBounds::countInFirstChild(checked.bytes, "spread");
        spreads > FolvaneProject::kMostSpreads) {
        result.tooManySpreads = spreads;
        checked.bytes = QByteArray();
        return result;
    }
    if (QByteArray cut = XmlBounds::withValuesCut(checked.bytes, kLongestValue); !cut.isEmpty())
        checked.bytes = std::move(cut);
    return result;
}

QString cutTextNotice(const QStringList& spreadNames)
{
    return (spreadNames.size() == 1 ? QStringLiteral("A text box on ") : QStringLiteral("Text boxes on "))
           + spreadNames.join(QStringLiteral(", "))
           + QStringLiteral(" went beyond the album's size or held more than %1 characters, and "
                            "had to be cut down. Please check the text before you save.")
                 .arg(TextPicture::kLongestText);
}

// Tells the user, once per file, what the reading had to change. The
// repair is told even to a silent read, as it always was (but not to a
// look before opening); cut text boxes only to a read that opens the album
// (and always to the debug log). A read on a worker thread hands the repair
// to that thread's collector, to be told on the GUI thread.
void tellNotes(ReadNotes& notes, bool silent, bool tellRepairs)
{
    // Two spreads of one order share a name; each name is told once.
    notes.repairedSpreads.removeDuplicates();
    notes.cutTextSpreads.removeDuplicates();
    if (tellRepairs && !notes.repairedSpreads.isEmpty())
        MessageSink::show(FolvaneProject::repairNotice(notes.repairedSpreads));
    if (!notes.cutTextSpreads.isEmpty()) {
        const QString text = cutTextNotice(notes.cutTextSpreads);
        DebugLog::ZSSaveDebugLog(text);
        if (!silent)
            MessageSink::show(text);
    }
}

// The cause of the failure being handled, for the user.
QString failureCause()
{
    try {
        throw;
    } catch (const ProjectFileBytes::NoRoom& e) {
        return QStringLiteral("there is not enough memory to read it, which takes ") + e.why();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("there is not enough memory to read it");
    } catch (const FolvaneException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("an unknown fault");
    }
}

// The album's name, from its file's name; an autosave copy's from what the
// copy records of its album (see Autosave::CopyRecord), which also names the
// project file the copy stands for.
void takeNameFromFile(const QFileInfo& info, const QDomElement& album, FolvaneProject& project)
{
    const QString fileName = info.fileName();
    if (fileName.endsWith(kAutosaveEnding, Qt::CaseInsensitive)) {
        std::optional<Autosave::CopyRecord> record;
        if (album.hasAttribute(Autosave::kRecordOf))
            record = Autosave::checkedRecord(album.attribute(Autosave::kRecordOf), album.attribute(Autosave::kRecordName));
        project.Name = record && !record->name.isEmpty() ? record->name
                                                         : fileName.left(fileName.size() - kAutosaveEnding.size());
        project.openedAsAutoSave = true;
        const QFileInfo parent(Autosave::savedFileOf(info.absoluteFilePath(), record));
        if (!parent.filePath().isEmpty() && parent.isFile() && parent.absoluteFilePath() != info.absoluteFilePath())
            project.autoSavedParentFilePath = parent.absoluteFilePath();
    } else if (fileName.endsWith(kProjectEnding, Qt::CaseInsensitive)) {
        project.Name = fileName.left(fileName.size() - kProjectEnding.size());
    } else {
        project.Name = fileName;
    }
}

} // namespace

bool FolvaneProject::LoadProjectFromFile(const QString& file, bool silent)
{
    return LoadProjectFromFile(file, silent, settingsNow());
}

bool FolvaneProject::LoadProjectFromFile(const QString& file, bool silent, const PreferenceValues& settings)
{
    lastReadError.clear();
    lastReadFoundNoAlbum = false;
    if (file.isEmpty())
        return false;
    const QFileInfo info(file);
    vqp = info.absoluteFilePath();
    const auto fail = [&](const QString& message) {
        lastReadError = message;
        if (!silent)
            MessageSink::show(message);
        return false;
    };

    // What the album before it has been told is told again for this one.
    if (!silent)
        MessageSink::forgetShown();
    ReadNotes notes;
    int spreadNumber = 0; // of the spread being read, once the spreads are
    // Whatever fails (memory too), the reading ends in one message naming
    // the cause; what it built is let go first.
    try {
        BoundedBytes content = boundedBytes(file);
        if (!content.checked.unreadable.isEmpty())
            return fail((content.checked.opened ? QStringLiteral("The project file could not be read: ")
                                                : QStringLiteral("The project file could not be opened: "))
                        + content.checked.unreadable);
        if (content.checked.beyond)
            return fail(QStringLiteral("This project file ") + ProjectLimits::beyondText(content.checked.beyond)
                        + QStringLiteral(", so it was not opened."));
        if (content.tooManySpreads > 0)
            return fail(QStringLiteral("This album has %1 spreads, more than the %2 spreads an album can have, "
                                       "so it was not opened.")
                            .arg(content.tooManySpreads)
                            .arg(FolvaneProject::kMostSpreads));
        QDomDocument doc;
        QString parseError;
        int errorLine = 0;
        int errorColumn = 0;
        const bool parsed = ProjectFileBytes::parse(doc, std::move(content.checked.bytes), &parseError, &errorLine,
                                                    &errorColumn);
        if (!parsed) {
            lastReadFoundNoAlbum = true;
            return fail(QStringLiteral("This does not appear to be an XML file.  Error: ") + parseError
                        + QStringLiteral(" (line %1, column %2)").arg(errorLine).arg(errorColumn));
        }
        // The recent-projects entry is made by the window that opens the
        // album, once it is open, so a file only looked at never enters the
        // list.

        const QDomElement root = doc.documentElement();
        const QDomElement album = root.firstChildElement();
        takeNameFromFile(info, album, *this);
        if (album.isNull()) {
            lastReadFoundNoAlbum = true;
            return fail(QStringLiteral("This project file holds no album."));
        }
        readAlbumAttributes(album, *this);
        fileKnownByBytes(content.checked.bytesIdentity);
        fileOnDisk(content.checked.fileHint);

        ReadState state;
        state.settings = settings;
        state.legacyStyle = projectVersion < kFirstVersionWithGroupTransparency;
        state.albumWidth = Width();
        state.albumHeight = Height();
        for (QDomNode n = album.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (isNamed(n, QLatin1String("image"))) {
                Images.append(n.toElement().attribute(QStringLiteral("path")));
            } else if (isNamed(n, QLatin1String("spread"))) {
                ++spreadNumber;
                Spreads.append(readSpread(n.toElement(), *this, state, notes));
            }
        }
        removeDuplicateStrings(Images);
        {
            // What the file records now counts as saved, centred with the
            // settings the read was given (it may run beside the window).
            const WorkerSettings::StandIn asRead(settings);
            settleChanges();
        }
        tellNotes(notes, silent, tellRepairs);
        const bool olderVersion = double(FOLVANE_VERSION_MAJOR) * 100 > projectVersion;
        if (!silent && olderVersion && state.convertedTextLayer)
            MessageSink::show(QStringLiteral("This project was saved with an older version of Folvane.  \n"
                                             "Your project will be converted, but text will have shifted on your "
                                             "spreads "));
        return true;
    } catch (...) {
        const QString cause = failureCause();
        tellNotes(notes, silent, tellRepairs);
        if (spreadNumber > 0)
            return fail(QStringLiteral("Spread %1 of this project could not be read, so the album is incomplete: ")
                            .arg(spreadNumber)
                        + cause);
        return fail(QStringLiteral("This project file could not be read: ") + cause);
    }
}
