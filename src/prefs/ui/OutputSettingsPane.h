#pragma once
// The Output pane of the settings page as the page frame sees it. The pane
// itself (output folder, colour profile, quality, design defaults) lives
// with the output settings; it derives from this and is made through
// settingsServices().makeOutputPane. It reads its settings from the store
// when it is made.
#include <QWidget>

class ZSButtonIcon;

class OutputSettingsPane : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Writes every setting of the pane into the store (not the file).
    virtual void SavePrefsOutput() = 0;
    // The pane's first tab button, at its top-left corner; the page lines
    // its panel up with this button's right edge.
    virtual ZSButtonIcon* ZSButtonIconGeneral() const = 0;
};
