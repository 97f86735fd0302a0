#pragma once
// The home screen's page for starting a new album: two tabs on the left
// choose between the preset-size and the custom-size album form, shown at
// one place beside them; a button at the top right leads back to the list
// of albums.
#include <QWidget>

class ZSButtonIcon;

class CCNewProject : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 716;
    static constexpr int DesignHeight = 618;

    explicit CCNewProject(QWidget* parent = nullptr);

    ZSButtonIcon* ZSButtonIconPreset() const { return m_preset; }
    ZSButtonIcon* ZSButtonIconCustom() const { return m_custom; }
    ZSButtonIcon* ZSButtonIcon4() const { return m_heading; }
    ZSButtonIcon* ZSButtonIcon5() const { return m_myAlbums; }
    // The two forms (or, where none is installed, the note in its place).
    QWidget* CCPresetAlbum1() const { return m_presetForm; }
    QWidget* CCCustomAlbum1() const { return m_customForm; }

    void ZSButtonIconPreset_Action();
    void ZSButtonIconCustom_Action();
    // The supplier catalogue was replaced while the program runs.
    void catalogueChanged();

signals:
    void GoToMyAlbums();

private:
    QWidget* makeForm(const char* name, bool preset);

    ZSButtonIcon* m_preset = nullptr;
    ZSButtonIcon* m_custom = nullptr;
    ZSButtonIcon* m_heading = nullptr;
    ZSButtonIcon* m_myAlbums = nullptr;
    QWidget* m_presetForm = nullptr;
    QWidget* m_customForm = nullptr;
};
