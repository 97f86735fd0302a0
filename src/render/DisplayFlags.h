#pragma once
// How the editor draws on screen, one value each for the whole program.
//  - Retina: device pixels per point of the program's windows (1.0 on a
//    standard display, 2.0 on a high-density one). The drawn buttons write it
//    when they open (the application points the widgets' scale at it); the
//    editor's pictures read it for pen widths, handle sizes and text sizes.
//    Renderings at output size never read it.
//  - DrawPreviewOn: the master switch of the editor canvas's redraws; while
//    false they draw nothing.
// Both are written and read on the GUI thread only.

namespace ModuleImage {
inline double Retina = 1.0;
inline bool DrawPreviewOn = true;
} // namespace ModuleImage
