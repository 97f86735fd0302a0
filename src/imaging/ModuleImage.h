#pragma once
// The image module: every routine of the image pipeline in one include.
#include "imaging/pipeline/ColorConversion.h"
#include "imaging/pipeline/ExifOrientation.h"
#include "imaging/pipeline/GroupFrame.h"
#include "imaging/pipeline/ImageProbes.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "imaging/pipeline/JpegExport.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/OutputSharpening.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "imaging/pipeline/Placeholders.h"
#include "imaging/pipeline/Sharpening.h"
