#include "shell/ProjectAutosaveAdapter.h"

#include "model/FolvaneProject.h"

QString ProjectAutosaveAdapter::name() const { return m_project.Name; }
void ProjectAutosaveAdapter::setName(const QString& name) { m_project.Name = name; }
QString ProjectAutosaveAdapter::projectFile() const { return m_project.vqp; }
void ProjectAutosaveAdapter::setProjectFile(const QString& path) { m_project.vqp = path; }
bool ProjectAutosaveAdapter::openedAsAutoSave() const { return m_project.openedAsAutoSave; }
QString ProjectAutosaveAdapter::autoSavedPeriodicFilePath() const { return m_project.autoSavedPeriodicFilePath; }
void ProjectAutosaveAdapter::setAutoSavedPeriodicFilePath(const QString& path) { m_project.autoSavedPeriodicFilePath = path; }
QString ProjectAutosaveAdapter::proofingLink() const { return m_project.galvoAlbumId; }
void ProjectAutosaveAdapter::setProofingLink(const QString& link) { m_project.galvoAlbumId = link; }
bool ProjectAutosaveAdapter::savedFlag() const { return m_project.changes.wasSavedNSynched; }
void ProjectAutosaveAdapter::setSavedFlag(bool saved) { m_project.changes.wasSavedNSynched = saved; }

bool ProjectAutosaveAdapter::save()
{
    // A copy is not the album's file: what the file lacked, it still lacks.
    const AlbumChanges before = m_project.changes;
    const bool written = m_project.save(false, QString());
    m_project.changes = before;
    return written;
}
