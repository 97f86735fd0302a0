#pragma once
// The change-album-size window: the preset-size and the custom-size album
// forms, both in resize mode, one at a time beside two pane buttons. It opens
// on the pane that fits the open album: custom for an album of custom size
// (or of no company), preset otherwise. The forms close it after a resize
// and on Cancel.
#include <QDialog>

class CCCustomAlbum;
class ZSButtonIcon;
class ZSLabelHeading;

class WindowResizeAlbum : public QDialog {
    Q_OBJECT
public:
    explicit WindowResizeAlbum(QWidget* parent = nullptr);

    CCCustomAlbum* CCCustomAlbum1() const { return m_custom; }
    // The preset form (or, where none is installed, a note in its place).
    QWidget* CCPresetAlbum1() const { return m_preset; }
    ZSButtonIcon* ZSButtonPicturePreset() const { return m_presetButton; }
    ZSButtonIcon* ZSButtonPictureCustom() const { return m_customButton; }
    ZSLabelHeading* ZSLabelHeading1() const { return m_heading; }

    void ZSButtonPicturePreset_Action();
    void ZSButtonPictureCustom_Action();
    // Chooses the first pane from the open album's company.
    void Event_Open();

private:
    CCCustomAlbum* m_custom = nullptr;
    QWidget* m_preset = nullptr;
    ZSButtonIcon* m_presetButton = nullptr;
    ZSButtonIcon* m_customButton = nullptr;
    ZSLabelHeading* m_heading = nullptr;
};
