#pragma once
// Switches of the world drawing that the configuration sets when it is
// loaded (from video.exhaustIsDriveColor, video.showShipWeaponDelay,
// video.fxaa and video.vignette); the world drawing reads them where it
// draws ships and runs its post-processing.

// Ship exhausts take the colour of the ship's drive.
inline bool drawExhaustInDriveColor = false;
// Ships show the delay of their weapons.
inline bool drawShipWeaponDelay = false;
// Post-processing: anti-aliasing pass and vignette pass.
inline bool postFxaa = false;
inline bool postVignette = false;
