#include "shell/ProjectAutosaveAdapter.h"

#include "model/FolvaneProject.h"

#include <QScopeGuard>

QString ProjectAutosaveAdapter::name() const { return m_project.Name; }
void ProjectAutosaveAdapter::setName(const QString& name) { m_project.Name = name; }
QString ProjectAutosaveAdapter::projectFile() const { return m_project.vqp; }
void ProjectAutosaveAdapter::setProjectFile(const QString& path) { m_project.vqp = path; }
bool ProjectAutosaveAdapter::openedAsAutoSave() const { return m_project.openedAsAutoSave; }
QString ProjectAutosaveAdapter::autoSavedParentFilePath() const { return m_project.autoSavedParentFilePath; }
QString ProjectAutosaveAdapter::autoSavedPeriodicFilePath() const { return m_project.autoSavedPeriodicFilePath; }
void ProjectAutosaveAdapter::setAutoSavedPeriodicFilePath(const QString& path) { m_project.autoSavedPeriodicFilePath = path; }
QString ProjectAutosaveAdapter::proofingLink() const { return m_project.galvoAlbumId; }
void ProjectAutosaveAdapter::setProofingLink(const QString& link) { m_project.galvoAlbumId = link; }
bool ProjectAutosaveAdapter::savedFlag() const { return m_project.changes.wasSavedNSynched; }
void ProjectAutosaveAdapter::setSavedFlag(bool saved) { m_project.changes.wasSavedNSynched = saved; }

bool ProjectAutosaveAdapter::saveCopy(const Autosave::CopyRecord& record)
{
    // A copy is not the album's file: what the file lacked, it still lacks.
    const AlbumChanges before = m_project.changes;
    m_project.writingCopy = record;
    const auto written = qScopeGuard([this, before] {
        m_project.writingCopy.reset();
        m_project.changes = before;
    });
    return m_project.save(false, QString());
}
