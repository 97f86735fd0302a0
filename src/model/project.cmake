# The album document and its project file.
set(PROJECT_DOC_SOURCES
  FolvaneProject.cpp FolvaneProject.h
  SameAlbum.cpp SameAlbum.h
  ProjectFileValues.cpp ProjectFileValues.h
  ProjectGroupXml.cpp ProjectGroupXml.h
  ProjectWriter.cpp
  ProjectReader.cpp
  XmlBounds.cpp XmlBounds.h
  ProjectLimits.cpp ProjectLimits.h
  ProjectFileBytes.cpp ProjectFileBytes.h
  ProjectFileParts.cpp ProjectFileParts.h
  ProjectFileIdentity.cpp ProjectFileIdentity.h
  StandingFile.cpp StandingFile.h
  SavedFileLine.cpp SavedFileLine.h
  RecordOwnerAnswers.cpp RecordOwnerAnswers.h
  ProjectSave.cpp
  ProjectFileAtItsPlace.cpp
  ProjectProofing.cpp ProjectProofingLink.h
  ProjectDesignQueries.cpp)
# The project file records the version of the program that wrote it.
set_property(SOURCE ProjectWriter.cpp ProjectReader.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  FOLVANE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  FOLVANE_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  FOLVANE_VERSION_PATCH=${PROJECT_VERSION_PATCH})
