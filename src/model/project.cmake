# The album document and the least spread it needs.
set(PROJECT_DOC_SOURCES
  FolvaneProject.cpp FolvaneProject.h
  Spread.h)
