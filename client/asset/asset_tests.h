#pragma once
// The asset test environment, chosen by client.testEnvironment = "asset": a
// developer's run at the console instead of the game. It plays music and
// sounds, shows a collection, a single image, a strip and the default
// graphics in windows of their own, and loads lore and a shader, while every
// asset message shows on the console. It checks nothing itself: the
// developer watches and listens. Keys are console keys (platform/console.h);
// a window ends when it is closed or a key is pressed in it. Without a
// display the window tests say so and are skipped.
//
// Every test makes the asset provider when there is none and destroys it
// again at its end, so each starts without assets. Main thread only.
//
// It plays through the audio manager, so it is built apart from the other
// asset code, above the audio.

#include <cstdint>
#include <functional>

namespace sf {
class RenderWindow;
}

namespace CVAClient {

// "\nTesting started!\n\n", the asset channel at Debug, both volumes at 50,
// the twelve tests in order, "\nTesting finished!\n", one console key, and
// the end of the process with exit code 0, saving nothing: the volumes are
// the run's own. A console control event (Ctrl+C, SIGTERM, SIGHUP) ends the
// run at its next wait the same way, without the tests still to come.
// Returns only when a test has taken the process end over.
void runAssetTests();

// The tests, in the order of the run. Each first writes "Test: <name>()".
void assetTestMusic();
void assetTestAudioSound();
void assetTestFactory();
void assetTestImageCollection();
void assetTestImageSingle();
void assetTestImageStrip();
void assetTestProvider();
void assetTestProviderDefaultGraphic();
void assetTestProviderDefaultSound();
void assetTestProviderDefaultMusic();
void assetTestTextLore();
void assetTestTextShader();

// Test seams. sleep replaces every pause of the tests (milliseconds); frame
// is called with each window after its frame is drawn and before it is
// shown, and closes the window by giving false. Empty functions restore
// real pauses and windows that run until closed or keyed.
struct AssetTestSeams {
    std::function<void(std::int32_t milliseconds)> sleep;
    std::function<bool(sf::RenderWindow& window)> frame;
};
void setAssetTestSeamsForTesting(AssetTestSeams seams);

} // namespace CVAClient
