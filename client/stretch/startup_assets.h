#pragma once
// The assets the client defines in code at start-up: four fonts, the fixed
// images, the post-processing and lighting shaders and the lore text. The
// definitions only make the assets and queue them in the asset provider;
// AssetLoader::loadAll loads the queue later. The bitmap-text sheet and the
// splash picture are loaded at once, since the loading screen needs them
// while the rest is still being defined.
//
// Main thread only.

namespace sf {
struct ContextSettings;
}

// The fonts and images, with the loading screen's progress texts.
void defineGraphicAssets();
// The shaders.
void defineShaderAssets();
// The lore text.
void defineLoreAsset();

// Lets the audio count the hulls of the hull image set ("graphic_hulls"
// slot): 0 while the slot is empty.
void installHullCount();

// Decides whether the client uses shaders: only when they are wanted and the
// window's OpenGL version is at least 1.1. Logs its verdict on the Client
// channel and records it for the world drawing.
void testShaderSupport(const sf::ContextSettings& settings, bool shadersWanted);
