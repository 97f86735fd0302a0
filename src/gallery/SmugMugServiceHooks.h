#pragma once
// SmugMug's hooks for one gallery upload panel: its client, made for the
// panel, behind the table the panel dispatches through. The browser step's
// window is the panel's own (GalleryPanelHost::openSmugMugAuthWindow).
#include "gallery/GalleryServices.h"

GalleryServiceHooks smugMugServiceHooks(GalleryPanelHost& panel);
