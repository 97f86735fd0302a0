#pragma once
// Spread rendering in one include: the output picture, the editor's
// design-time and hover pictures, thumbnails and drop targets, and the
// renderer's links to the editor and to worker threads.
#include "render/DesignTimePicture.h"
#include "render/DisplayFlags.h"
#include "render/DropTargetMarks.h"
#include "render/EditorLink.h"
#include "render/HoverPicture.h"
#include "render/RenderCopy.h"
#include "render/RenderSetup.h"
#include "render/SpreadPicture.h"
#include "render/SpreadThumbnails.h"
#include "render/TextLayerBuffers.h"
