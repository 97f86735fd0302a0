# The spread strip: its panel, cell pictures, thumbnails rendered off the GUI
# thread, and the editor's handlers that fill and renew it.
set(SPREADS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CCSpreadSelector.cpp ${CMAKE_CURRENT_LIST_DIR}/CCSpreadSelector.h
  ${CMAKE_CURRENT_LIST_DIR}/SpreadCellPicture.cpp ${CMAKE_CURRENT_LIST_DIR}/SpreadCellPicture.h
  ${CMAKE_CURRENT_LIST_DIR}/SpreadThumbnailQueue.cpp ${CMAKE_CURRENT_LIST_DIR}/SpreadThumbnailQueue.h
  ${CMAKE_CURRENT_LIST_DIR}/ccZeelSpreadStrip.cpp)
