#pragma once
// The older interface drawn as the frame draws it: the root's children one
// after the other, then the window manager and the cursor once more (both
// are children of the root too). Each of these is a cached layer
// (client/stretch/layer_cache.h): a panel whose draws did not change since
// the frame before is drawn from its picture in one call.
//
// Main thread only.

// Draws the registry's tree as root->draw(seconds, 0, 0), the window
// manager's and the cursor's draws after it; nothing without a registry.
void draw_interface_layers(float seconds);
