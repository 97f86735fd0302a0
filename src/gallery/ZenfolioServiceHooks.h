#pragma once
// Zenfolio's hooks for one gallery upload panel: its client, made for the
// panel, behind the table the panel dispatches through.
#include "gallery/GalleryServices.h"

GalleryServiceHooks zenfolioServiceHooks(GalleryPanelHost& panel);
