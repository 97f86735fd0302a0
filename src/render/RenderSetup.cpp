#include "render/RenderSetup.h"

#include "imaging/pipeline/ImagingPreferences.h"
#include "imaging/pipeline/OutputSharpening.h"
#include "model/GroupHooks.h"

void RenderSetup::installSharpening()
{
    GroupHooks::installSharpener([](const QImage& frame) {
        return ModuleImage::sharpenImage(frame, ImagingPreferences::sharpening());
    });
}
