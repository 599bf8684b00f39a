#include "client/legacyui/hud.h"

// The HUD's panels are not built yet: nothing to make or lay out.
void build_hud() {}
void reset_hud() {}
