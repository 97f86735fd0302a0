#include "shell/ProjectAutosaveAdapter.h"

#include "mainwindow/WindowMain.h"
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
bool ProjectAutosaveAdapter::savedFlag() const { return m_window.wasSavedNSynched; }
void ProjectAutosaveAdapter::setSavedFlag(bool saved) { m_window.wasSavedNSynched = saved; }
bool ProjectAutosaveAdapter::save() { return m_project.save(false, QString()); }
