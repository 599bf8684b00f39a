#pragma once
// The audio switch that the configuration sets when it is loaded (from
// audio.soundSpatial) and the settings window writes. Header-only and free of
// other project code, so the configuration can set it without linking the
// audio objects.

// Sounds played at a map position are placed in space; off, every sound
// plays centred on the listener.
inline bool spatialSound = true;
