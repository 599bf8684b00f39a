#pragma once
// The numbered sound effects live in client/audio/sound_effects.h.
#include "client/audio/sound_effects.h"
