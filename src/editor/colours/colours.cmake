# The colour choosers, their bubble panels and the bubble pop-up windows.
set(COLOURS_SOURCES
  colours/BackgroundDialogOpener.cpp colours/BackgroundDialogOpener.h
  colours/BubbleOutline.cpp colours/BubbleOutline.h
  colours/BubblePanels.cpp colours/BubblePanels.h
  colours/BubbleWindow.cpp colours/BubbleWindow.h
  colours/BubbleWindows.cpp colours/BubbleWindows.h
  colours/CCBGColor.cpp colours/CCBGColor.h
  colours/CCMarginColor.cpp colours/CCMarginColor.h
  colours/ChooserButton.cpp colours/ChooserButton.h
  colours/OutputColourDefaults.h
  ccZeelColourChoosers.cpp)
