#pragma once
// A named frame style read from a preference store, turned into the model's
// Template (colours into the model's alpha convention, locks through their
// setters so at most one of each pair stays set).
#include "model/Template.h"
#include "prefs/FrameStyleRecord.h"

TemplatePtr templateFromStyle(const FrameStyleRecord& style);
