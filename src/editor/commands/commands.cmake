# The editor commands' model work (headless): aligning, centring, step size,
# stacking, the group clipboard, delete, paste dimension and colour boxes.
set(COMMANDS_SOURCES
  commands/EdgeAlign.cpp commands/EdgeAlign.h
  commands/SelectionCentring.cpp commands/SelectionCentring.h
  commands/StepSize.cpp commands/StepSize.h
  commands/Stacking.h
  commands/GroupClipboard.cpp commands/GroupClipboard.h
  commands/DeleteSelected.cpp commands/DeleteSelected.h
  commands/DimensionPaste.cpp commands/DimensionPaste.h
  commands/ColourBox.cpp commands/ColourBox.h
  commands/CropCommands.cpp commands/CropCommands.h
  commands/CommandCaptions.h
  commands/EditorKeys.cpp commands/EditorKeys.h
  commands/EditorInputState.h
  commands/GridWalk.cpp commands/GridWalk.h)
# The file commands: relink, the external editor, the orientation fix.
list(APPEND COMMANDS_SOURCES
  commands/ExternalEditor.cpp commands/ExternalEditor.h
  commands/OrientationFix.cpp commands/OrientationFix.h
  ccZeelFileCommands.cpp)
