# The editor's pictures: what a shown spread's images show at once, the
# sizes the canvas needs, the decodes on worker threads and the budget that
# releases the spreads far from the one shown.
set(PICTURES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PicturesAtHand.cpp ${CMAKE_CURRENT_LIST_DIR}/PicturesAtHand.h
  ${CMAKE_CURRENT_LIST_DIR}/CanvasPictureNeeds.cpp ${CMAKE_CURRENT_LIST_DIR}/CanvasPictureNeeds.h
  ${CMAKE_CURRENT_LIST_DIR}/CanvasDecode.cpp ${CMAKE_CURRENT_LIST_DIR}/CanvasDecode.h
  ${CMAKE_CURRENT_LIST_DIR}/DecodingThreads.cpp ${CMAKE_CURRENT_LIST_DIR}/DecodingThreads.h
  ${CMAKE_CURRENT_LIST_DIR}/EditorPictures.cpp ${CMAKE_CURRENT_LIST_DIR}/EditorPictures.h
  ${CMAKE_CURRENT_LIST_DIR}/PhotosGone.cpp ${CMAKE_CURRENT_LIST_DIR}/PhotosGone.h
  ${CMAKE_CURRENT_LIST_DIR}/PhotosOffTheirCells.cpp ${CMAKE_CURRENT_LIST_DIR}/PhotosOffTheirCells.h
  ${CMAKE_CURRENT_SOURCE_DIR}/ccZeelPictures.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ccZeelPhotosAsPrinted.cpp)
