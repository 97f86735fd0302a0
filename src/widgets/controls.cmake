# The custom controls and the thumbnail grid, built into folvane_widgets
# (included by this folder's CMakeLists.txt).
set(CUSTOM_CONTROL_SOURCES
  grid/WQCell.cpp grid/WQCell.h
  grid/CellBrowser.cpp grid/CellBrowser.h
  grid/GridListBox.cpp grid/GridListBox.h
  grid/GridSources.h
  grid/GridFillGuard.h
  grid/WQGridListbox.cpp grid/WQGridListbox.h
  grid/GridSelection.cpp
  grid/GridLayoutsFill.cpp
  grid/GridSpreadFills.cpp
  grid/GridCellsFill.cpp
  grid/GridFolderFills.cpp
  grid/FolderThumbnails.cpp grid/FolderThumbnails.h
  controls/DesktopOpen.cpp controls/DesktopOpen.h
  controls/SystemBeep.cpp controls/SystemBeep.h
  controls/TextBackgrounds.h
  controls/CCTextField.cpp controls/CCTextField.h
  controls/PasswordReveal.cpp controls/PasswordReveal.h
  controls/WQSliderDouble.cpp controls/WQSliderDouble.h
  controls/VQCheckBox.cpp controls/VQCheckBox.h
  controls/ZSProgressBar.cpp controls/ZSProgressBar.h
  controls/TipOverlay.cpp controls/TipOverlay.h
)

# The picture routines (scaling a thumbnail, drawing it into its box) are the
# image module's.
set(CUSTOM_CONTROL_LINKS folvane_imaging)
