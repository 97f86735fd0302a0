#pragma once
// The album forms the new-album panel shows under its two tabs: an album of
// a supplier's preset size and an album of custom size. Each form is a panel
// of its own that builds the album, makes it the open album and shows the
// editor by itself; the new-album panel only places and shows it. The code
// that owns a form installs its maker here at start.
#include <QWidget>
#include <functional>

struct NewAlbumForms {
    // Makes the form as a child of the given parent; empty: no such form yet.
    std::function<QWidget*(QWidget* parent)> makePresetForm;
    std::function<QWidget*(QWidget* parent)> makeCustomForm;
    // The supplier catalogue was replaced: the preset form lists it anew.
    std::function<void(QWidget* presetForm)> catalogueChanged;
    // The change-album-size window shows the preset form again: its company
    // and size pop-ups raise their Change once more.
    std::function<void(QWidget* presetForm)> presetFormShown;
    // The change-album-size command puts the preset form into resize mode.
    std::function<void(QWidget* presetForm)> setupPresetForm;
};

// The process-wide makers. Never null.
NewAlbumForms& newAlbumForms();
