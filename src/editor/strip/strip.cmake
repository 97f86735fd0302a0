# The project image strip's parts: thumbnail loading and import, ordering,
# drag marks, folder emptying and the export of the used images.
set(STRIP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ExifCaptureDate.cpp ${CMAKE_CURRENT_LIST_DIR}/ExifCaptureDate.h
  ${CMAKE_CURRENT_LIST_DIR}/StripOrder.cpp ${CMAKE_CURRENT_LIST_DIR}/StripOrder.h
  ${CMAKE_CURRENT_LIST_DIR}/StripThumbnail.cpp ${CMAKE_CURRENT_LIST_DIR}/StripThumbnail.h
  ${CMAKE_CURRENT_LIST_DIR}/StripImport.cpp ${CMAKE_CURRENT_LIST_DIR}/StripImport.h
  ${CMAKE_CURRENT_LIST_DIR}/StripFiles.cpp ${CMAKE_CURRENT_LIST_DIR}/StripFiles.h
  ${CMAKE_CURRENT_LIST_DIR}/StripCellPainter.cpp ${CMAKE_CURRENT_LIST_DIR}/StripCellPainter.h
  ${CMAKE_CURRENT_LIST_DIR}/FolderContents.cpp ${CMAKE_CURRENT_LIST_DIR}/FolderContents.h
  ${CMAKE_CURRENT_LIST_DIR}/UsedImagesExport.cpp ${CMAKE_CURRENT_LIST_DIR}/UsedImagesExport.h
  ${CMAKE_CURRENT_LIST_DIR}/UsedImagesExportRun.cpp ${CMAKE_CURRENT_LIST_DIR}/UsedImagesExportRun.h
  ${CMAKE_CURRENT_LIST_DIR}/UsedImagesExportWindow.cpp ${CMAKE_CURRENT_LIST_DIR}/UsedImagesExportWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/UsedImagesRecord.cpp ${CMAKE_CURRENT_LIST_DIR}/UsedImagesRecord.h
  ${CMAKE_CURRENT_LIST_DIR}/UsedImagesEarlier.cpp ${CMAKE_CURRENT_LIST_DIR}/UsedImagesEarlier.h
  ${CMAKE_CURRENT_LIST_DIR}/UsedImagesOwners.cpp ${CMAKE_CURRENT_LIST_DIR}/UsedImagesOwners.h
  ${CMAKE_CURRENT_SOURCE_DIR}/ccZeelStrip.cpp)
