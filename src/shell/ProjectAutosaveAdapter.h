#pragma once
// The open album as the autosave sees them.
#include "app/AutosaveCopy.h"

class FolvaneProject;

class ProjectAutosaveAdapter : public AutosaveAlbum {
public:
    explicit ProjectAutosaveAdapter(FolvaneProject& project) : m_project(project) {}

    QString name() const override;
    void setName(const QString& name) override;
    QString projectFile() const override;
    void setProjectFile(const QString& path) override;
    bool openedAsAutoSave() const override;
    QString autoSavedParentFilePath() const override;
    QString autoSavedPeriodicFilePath() const override;
    void setAutoSavedPeriodicFilePath(const QString& path) override;
    QString proofingLink() const override;
    void setProofingLink(const QString& link) override;
    bool savedFlag() const override;
    void setSavedFlag(bool saved) override;
    bool saveCopy(const Autosave::CopyRecord& record) override;

private:
    FolvaneProject& m_project;
};
