#pragma once
// A laid-out group of 400 x 300 pictures with its canvas frames as the
// editor's drawing at display scale leaves them: what a resize finds.
#include "model/ZeelGroup.h"

ZeelGroupPtr drawnGroup(int images, double left, double top, double width, double scale);
