#pragma once
// The windows that editor commands open but whose contents belong to other
// parts of the program: the image-box geometry dialog, the text-box dialog
// and the sharpening preview. The main window makes them (EditorHost); the
// editor keeps the rules of their lifetimes: one geometry dialog reused for
// the editor's life, one text-box dialog at most (a new one replaces the
// open one), a new preview at every call.
#include <QColor>
#include <QString>
#include <memory>

class Spread;

// The geometry dialog ("Adjust ZeelGroup Properties") for the current group.
class GeometryDialog {
public:
    virtual ~GeometryDialog() = default;
    // Selects the unit pop-up's option ("Inches", "Pixels", "Millimetres").
    virtual void setUnitText(const QString& caption) = 0;
    // Shows the current group's box in the chosen unit.
    virtual void Update() = 0;
    virtual void showWindow() = 0;
};

// What the editor sets on a text-box dialog before its setup. (The dialog's
// background is the theme's light background, which the maker applies.)
struct TextBoxDialogFields {
    QColor borderColor = Qt::black;
    std::shared_ptr<Spread> spreadToEdit; // none: a new text box
    qint64 txtIndexToEdit = -1;
};

// The text-box dialog ("Fonts").
class TextBoxDialog {
public:
    virtual ~TextBoxDialog() = default;
    virtual void setup() = 0;
    virtual void showWindow() = 0;
    virtual void closeWindow() = 0;
};

// The sharpening preview; it owns itself and goes when it is closed.
class PreviewWindow {
public:
    virtual ~PreviewWindow() = default;
    virtual void showWindow() = 0;
    // Renders the editor's current spread unsharpened and sharpened.
    virtual void Setup() = 0;
};
