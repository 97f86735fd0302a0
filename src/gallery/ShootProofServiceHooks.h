#pragma once
// ShootProof's hooks for one gallery upload panel: its client, made for the
// panel, behind the table the panel dispatches through. The browser step's
// window is the panel's own (GalleryPanelHost::openShootProofAuthWindow).
#include "gallery/GalleryServices.h"

GalleryServiceHooks shootProofServiceHooks(GalleryPanelHost& panel);
