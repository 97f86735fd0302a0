// Reading a project file into a new album document: one pass over the XML
// tree. Values are read leniently (see ProjectFileValues.h); objects join
// their owner only when complete, so a fault part-way keeps the spreads read
// before it and never a half-read spread.
#include "model/FolvaneProject.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "model/ProjectFileValues.h"
#include "model/ProjectGroupXml.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"

#include <QDomDocument>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace ProjectFile;

namespace {

// Files written before this version keep no transparency in their groups.
constexpr double kFirstVersionWithGroupTransparency = 128;

const QString kAutosaveEnding = QStringLiteral(" autosave.folvane");
const QString kProjectEnding = QStringLiteral(".folvane");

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
    readFlag(album, QStringLiteral("needsGalvoSynch"), project.needsGalvoSynch);
    project.projectVersion = number(album, QStringLiteral("appVersion"));
}

std::shared_ptr<Spread> readSpread(const QDomElement& e, FolvaneProject& project, ReadState& state)
{
    auto spread = std::make_shared<Spread>();
    spread->setName(e.attribute(QStringLiteral("name")));
    spread->Order = integer(e, QStringLiteral("order"));
    spread->bgColor = colour(e, QStringLiteral("bgColor"));
    if (project.GalvoAlbID > 0)
        spread->setGalvoSpreadNumber(integer(e, QStringLiteral("galvoSpreadNumber")));
    spread->vqp = &project;
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        const QDomElement child = n.toElement();
        if (isNamed(child, QLatin1String("textPicture"))) {
            spread->txt.append(readTextBox(child));
        } else if (isNamed(child, QLatin1String("BGimage"))) {
            if (LayerPtr background = readBackground(child))
                spread->BGimage = background;
        } else {
            ZeelGroupPtr group = readGroup(child, state, spread->txt);
            spread->ZeelGroups.append(project.VerifyLayoutCode(group, spread->Name()));
        }
    }
    return spread;
}

void takeNameFromFile(const QFileInfo& info, FolvaneProject& project)
{
    const QString fileName = info.fileName();
    if (fileName.endsWith(kAutosaveEnding, Qt::CaseInsensitive)) {
        project.Name = fileName.left(fileName.size() - kAutosaveEnding.size());
        project.openedAsAutoSave = true;
        const QString parent = info.absoluteDir().filePath(project.Name + FolvaneProject::kExtension);
        if (QFileInfo::exists(parent))
            project.autoSavedParentFilePath = QFileInfo(parent).absoluteFilePath();
    } else if (fileName.endsWith(kProjectEnding, Qt::CaseInsensitive)) {
        project.Name = fileName.left(fileName.size() - kProjectEnding.size());
    } else {
        project.Name = fileName;
    }
}

} // namespace

bool FolvaneProject::LoadProjectFromFile(const QString& file, bool silent)
{
    lastReadError.clear();
    if (file.isEmpty())
        return false;
    const QFileInfo info(file);
    vqp = info.absoluteFilePath();
    const auto fail = [&](const QString& message) {
        lastReadError = message;
        if (!silent)
            Answers::notice(message);
        return false;
    };

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The project file could not be opened: ") + in.errorString());
    QDomDocument doc;
    QString parseError;
    int errorLine = 0;
    int errorColumn = 0;
    if (!doc.setContent(&in, &parseError, &errorLine, &errorColumn)) {
        return fail(QStringLiteral("This does not appear to be an XML file.  Error: ") + parseError
                    + QStringLiteral(" (line %1, column %2)").arg(errorLine).arg(errorColumn));
    }
    // The recent-projects entry is made by the window that opens the album,
    // once it is open, so a file only looked at never enters the list.

    const QDomElement root = doc.documentElement();
    takeNameFromFile(info, *this);
    const QDomElement album = root.firstChildElement();
    if (album.isNull())
        return fail(QStringLiteral("This project file holds no album."));
    readAlbumAttributes(album, *this);

    ReadState state;
    state.legacyStyle = projectVersion < kFirstVersionWithGroupTransparency;
    int spreadNumber = 0;
    try {
        for (QDomNode n = album.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (isNamed(n, QLatin1String("image"))) {
                Images.append(n.toElement().attribute(QStringLiteral("path")));
            } else if (isNamed(n, QLatin1String("spread"))) {
                ++spreadNumber;
                Spreads.append(readSpread(n.toElement(), *this, state));
            }
        }
    } catch (const std::exception& e) {
        return fail(QStringLiteral("Spread %1 of this project could not be read, so the album is incomplete: ")
                        .arg(spreadNumber)
                    + QString::fromUtf8(e.what()));
    }
    removeDuplicateStrings(Images);

    const bool olderVersion = double(FOLVANE_VERSION_MAJOR) * 100 > projectVersion;
    if (!silent && olderVersion && state.convertedTextLayer)
        Answers::notice(QStringLiteral("This project was saved with an older version of Folvane.  \n"
                                       "Your project will be converted, but text will have shifted on your spreads "));
    return true;
}
