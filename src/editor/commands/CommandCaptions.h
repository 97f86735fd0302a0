#pragma once
// The captions under which the editor commands are offered: the main menu's
// Edit and Arrange items and the canvas context menu's items, which the
// context menu's dispatch compares against. One place for each text.
#include <QString>

namespace CommandCaptions {

// --- Main menu, Arrange
inline const QString kCenterSpread = QStringLiteral("Center (like the prairies)");
inline const QString kCenterLeft = QStringLiteral("Center (west coast)");
inline const QString kCenterRight = QStringLiteral("Center (east coast)");
inline const QString kMaxToPage = QStringLiteral("Max To Page");
inline const QString kMaxToSpread = QStringLiteral("Max To Spread");
inline const QString kFullBleedToPage = QStringLiteral("Full Bleed To Page");
inline const QString kFullBleedToSpread = QStringLiteral("Full Bleed To Spread");
inline const QString kMoveToLeftEdge = QStringLiteral("Move to Left Edge");
inline const QString kMoveToRightEdge = QStringLiteral("Move to Right Edge");
inline const QString kMoveToTopEdge = QStringLiteral("Move to Top Edge");
inline const QString kMoveToBottomEdge = QStringLiteral("Move to Bottom Edge");
inline const QString kPushLayerToBack = QStringLiteral("Push Layer to Back");
inline const QString kPushLayerBackward = QStringLiteral("Push Layer Backward");
inline const QString kBringLayerForward = QStringLiteral("Bring Layer forward");
inline const QString kBringLayerToFront = QStringLiteral("Bring Layer to Front");
inline const QString kMixItUp = QStringLiteral("Mix It Up");

// --- Main menu, Edit (the context menu uses the same three)
inline const QString kCut = QStringLiteral("Cut");
inline const QString kCopy = QStringLiteral("Copy");
inline const QString kPaste = QStringLiteral("Paste");

// --- Canvas context menu
inline const QString kMenuMoveToLeftEdge = QStringLiteral("Move to left edge");
inline const QString kMenuMoveToRightEdge = QStringLiteral("Move to right edge");
inline const QString kMenuMoveToTopEdge = QStringLiteral("Move to top edge");
inline const QString kMenuMoveToBottomEdge = QStringLiteral("Move to bottom edge");
inline const QString kMenuMaxToPage = QStringLiteral("Max to page");
inline const QString kMenuMaxToSpread = QStringLiteral("Max to spread");
inline const QString kMenuFullBleedPage = QStringLiteral("Full bleed page");
inline const QString kMenuFillPageBleed = QStringLiteral("Fill page bleed");
inline const QString kMenuFullBleedSpread = QStringLiteral("Full bleed spread");
inline const QString kMenuFillSpreadBleed = QStringLiteral("Fill spread bleed");
inline const QString kMenuAdjustLayering = QStringLiteral("Adjust layering");
inline const QString kMenuBringToFront = QStringLiteral("Bring to front");
inline const QString kMenuBringForward = QStringLiteral("Bring forward");
inline const QString kMenuMoveToBack = QStringLiteral("Move to back");
inline const QString kMenuMoveBackward = QStringLiteral("Move backward");
inline const QString kMenuCopyDimension = QStringLiteral("Copy dimension");
inline const QString kMenuPasteDimension = QStringLiteral("Paste dimension");
inline const QString kMenuAddColorBox = QStringLiteral("Add color box");
inline const QString kMenuColorBoxProperties = QStringLiteral("Properties - Color Box");
inline const QString kMenuChangeBackground = QStringLiteral("Change background color");
inline const QString kMenuProperties = QStringLiteral("Properties");
inline const QString kMenuTextProperties = QStringLiteral("Properties - Text");
inline const QString kMenuPreview = QStringLiteral("Preview");
inline const QString kMenuCrop = QStringLiteral("Crop");
inline const QString kMenuCropCustom = QStringLiteral("Custom...");
inline const QString kMenuUncropImage = QStringLiteral("Uncrop - This image");
inline const QString kMenuUncropGroup = QStringLiteral("Uncrop - Entire group");
inline const QString kMenuMakeSquares = QStringLiteral("Make 'em squares");
inline const QString kMenuRemoveFromGroup = QStringLiteral("Remove from group");
inline const QString kMenuDeleteFromSpread = QStringLiteral("Delete from spread");
inline const QString kMenuOpenInEditor = QStringLiteral("Open in Editor");
inline const QString kMenuRelinkImage = QStringLiteral("Relink Image");
inline const QString kMenuCenter = QStringLiteral("Center");
inline const QString kMenuCenterLeft = QStringLiteral("Center on left page");
inline const QString kMenuCenterRight = QStringLiteral("Center on right page");
inline const QString kMenuCenterSpread = QStringLiteral("Center on spread");
inline const QString kMenuRedimension = QStringLiteral("Redimension");
inline const QString kMenuFullBleed = QStringLiteral("Full Bleed");
// Two ampersands show as one in a menu.
inline const QString kMenuAutoCropFullBleed = QStringLiteral("Auto crop && Full bleed");
inline const QString kMenuArrange = QStringLiteral("Arrange");
inline const QString kMenuMirror = QStringLiteral("Mirror");
inline const QString kMenuSlideshow = QStringLiteral("Slideshow");
// A separator line.
inline const QString kMenuSeparator = QStringLiteral("-");

} // namespace CommandCaptions
