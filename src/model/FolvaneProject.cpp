#include "model/FolvaneProject.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString kAutosaveEnding = QStringLiteral(" autosave.folvane");

QString nameFromFile(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(QLatin1String(".folvane"), Qt::CaseInsensitive))
        name.chop(8);
    return name;
}
} // namespace

FolvaneProject::FolvaneProject()
    : Name(QStringLiteral("New Project"))
{
}

FolvaneProject::FolvaneProject(const QString& file, bool quiet)
{
    if (file.isEmpty())
        Name = QStringLiteral("New Project");
    else
        LoadProjectFromFile(file, quiet);
}

FolvaneProject::~FolvaneProject() = default;

bool FolvaneProject::LoadProjectFromFile(const QString& file, bool quiet)
{
    const QFileInfo info(file);
    if (info.fileName().toLower().endsWith(kAutosaveEnding)) {
        Name = info.fileName().left(info.fileName().size() - kAutosaveEnding.size());
        openedAsAutoSave = true;
        QString parent = info.absoluteFilePath();
        parent.replace(QStringLiteral(" autosave.Folvane"), QStringLiteral(".Folvane"), Qt::CaseInsensitive);
        if (QFileInfo::exists(parent) && parent != info.absoluteFilePath())
            autoSavedParentFilePath = parent;
    } else {
        Name = nameFromFile(file);
    }
    vqp = info.absoluteFilePath();

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QDomDocument doc;
    QString error;
    if (!doc.setContent(&in, &error)) {
        if (!quiet)
            Answers::notice(QStringLiteral("This does not appear to be an XML file.  Error: ") + error);
        return false;
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("root"))
        return false;
    galvoAlbumId = root.firstChildElement(QStringLiteral("galvoAlbumId")).text();
    const QDomNodeList spreads = root.elementsByTagName(QStringLiteral("Spread"));
    for (int i = 0; i < spreads.size(); ++i)
        Spreads << std::make_shared<Spread>();
    return true;
}

QByteArray FolvaneProject::toXml() const
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("root"));
    doc.appendChild(root);
    QDomElement name = doc.createElement(QStringLiteral("Name"));
    name.appendChild(doc.createTextNode(Name));
    root.appendChild(name);
    QDomElement link = doc.createElement(QStringLiteral("galvoAlbumId"));
    link.appendChild(doc.createTextNode(galvoAlbumId));
    root.appendChild(link);
    QDomElement spreads = doc.createElement(QStringLiteral("Spreads"));
    for (qsizetype i = 0; i < Spreads.size(); ++i)
        spreads.appendChild(doc.createElement(QStringLiteral("Spread")));
    root.appendChild(spreads);
    return doc.toByteArray(2);
}

bool FolvaneProject::save(bool /*sync*/, const QString& previousFile)
{
    if (vqp.isEmpty()) {
        Question q;
        q.kind = Question::Kind::SaveFile;
        q.text = QStringLiteral("Save Project");
        q.filter = QStringLiteral("Folvane Project (*.Folvane *.folvane)");
        if (openedAsAutoSave && !previousFile.isEmpty() && QFileInfo::exists(previousFile))
            q.initialPath = QFileInfo(previousFile).absoluteDir().filePath(Name);
        else
            q.initialPath = Name;
        const Answer a = Answers::ask(q);
        if (!a.accepted || a.path.isEmpty())
            return false;
        vqp = QFileInfo(a.path).absoluteFilePath();
    }

    const QString newName = nameFromFile(vqp);
    if (newName != Name && newName != Name + QStringLiteral(" autosave"))
        galvoAlbumId.clear();
    Name = newName;

    QSaveFile out(vqp);
    const bool written = out.open(QIODevice::WriteOnly) && out.write(toXml()) >= 0 && out.commit();
    if (!written) {
        Answers::notice(QStringLiteral("Save error: ") + QString::number(static_cast<int>(out.error())));
        return false;
    }
    if (openedAsAutoSave && !previousFile.isEmpty()
        && QFileInfo(previousFile).absoluteFilePath() != QFileInfo(vqp).absoluteFilePath()) {
        openedAsAutoSave = false;
        autoSavedPeriodicFilePath = QFileInfo(previousFile).absoluteFilePath();
    }
    if (onSaved)
        onSaved();
    if (appContext().prefs)
        appContext().prefs->AddRecentProject(vqp);
    return true;
}
