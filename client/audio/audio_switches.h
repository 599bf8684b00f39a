#pragma once
// The audio switch that the configuration sets when it is loaded (from
// audio.soundSpatial). Header-only and free of other project code, so the
// configuration can set it without linking the audio objects.

// Sounds played at a map position are placed in space.
inline bool spatialSound = false;
