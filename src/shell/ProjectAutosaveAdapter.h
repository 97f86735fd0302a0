#pragma once
// The open album and its main window as the autosave sees them.
#include "app/AutosaveCopy.h"

class FolvaneProject;
class WindowMain;

class ProjectAutosaveAdapter : public AutosaveAlbum {
public:
    ProjectAutosaveAdapter(FolvaneProject& project, WindowMain& window) : m_project(project), m_window(window) {}

    QString name() const override;
    void setName(const QString& name) override;
    QString projectFile() const override;
    void setProjectFile(const QString& path) override;
    bool openedAsAutoSave() const override;
    QString autoSavedPeriodicFilePath() const override;
    void setAutoSavedPeriodicFilePath(const QString& path) override;
    QString proofingLink() const override;
    void setProofingLink(const QString& link) override;
    bool savedFlag() const override;
    void setSavedFlag(bool saved) override;
    bool save() override;

private:
    FolvaneProject& m_project;
    WindowMain& m_window;
};
