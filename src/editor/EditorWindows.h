#pragma once
// The windows that editor commands open but whose contents belong to other
// parts of the program: the image-box geometry dialog, the text-box dialog
// and the sharpening preview. The geometry and text-box dialogs are made by
// the openers installed at start (DialogOpeners.h), the preview by the main
// window (EditorHost); the editor keeps the rules of their lifetimes: one
// geometry dialog reused while it is open, one text-box dialog at most (a
// new one replaces the open one), a new preview at every call.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class Spread;

// A window the editor refers to but does not own: it goes when it is closed,
// and the reference then reads as empty.
template <class Window>
class GuardedWindow {
public:
    GuardedWindow() = default;
    // `window` is both the QObject that may go away and the interface used.
    template <class W>
    explicit GuardedWindow(W* window) : m_object(window), m_window(window)
    {
    }
    Window* get() const { return m_object ? m_window : nullptr; }
    Window* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset()
    {
        m_object.clear();
        m_window = nullptr;
    }

private:
    QPointer<QObject> m_object;
    Window* m_window = nullptr;
};

// The geometry dialog ("Adjust ZeelGroup Properties") for the current group.
class GeometryDialog {
public:
    virtual ~GeometryDialog() = default;
    // Selects the unit pop-up's option ("Inches", "Pixels", "Millimetres").
    virtual void setUnitText(const QString& caption) = 0;
    // Shows the current group's box in the chosen unit.
    virtual void Update() = 0;
    virtual void showWindow() = 0;
    virtual void closeWindow() = 0;
};

// What the editor sets on a text-box dialog before its setup. (A dialog on
// an existing box has the theme's light background, which the opener
// applies.)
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
