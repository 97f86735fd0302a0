folvane_test(drops_tests
  SOURCES
    EditorTestSupport.cpp
    drops/DropFixture.cpp drops/DropFixture.h
    drops/DropZonesTest.cpp
    drops/FileDropTest.cpp
    drops/DropMemoryTest.cpp
    drops/GroupDropTest.cpp
    drops/DragOverTest.cpp
    drops/PickUpTest.cpp
    drops/ColorProfilesTest.cpp
    drops/DropLaterTest.cpp
    drops/PhotosSeenTest.cpp
  LINKS folvane_editor folvane_model Qt6::Test
  # The table of where a drop's photos land lays out every count up to
  # 5,000 photos at each place: 25 s alone, 125 s beside a load of 80, past
  # 300 s under the thread sanitizer.
  TIMEOUT 900)
# The drop tried in the main window, as a user would. Its drops of over a
# thousand photos took 46 s alone and past 300 s beside a load of 150.
folvane_test(drops_window_tests
  SOURCES drops/WindowDropTest.cpp
  LINKS folvane_mainwindow
  TIMEOUT 900)
