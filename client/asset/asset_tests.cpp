#include "client/asset/asset_tests.h"

#include "client/asset/asset_audio.h"
#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/asset/asset_text.h"
#include "client/asset/default_sound.h"
#include "client/asset/sprite_sheet.h"
#include "client/audio/audio.h"
#include "client/audio/audio_music.h"
#include "client/config/settings_schema.h"
#include "client/runtime/log.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "platform/x11_display.h"
#include "trellum/logger.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace CVAClient {

namespace {

std::mutex seamsLock;
AssetTestSeams seams;

AssetTestSeams currentSeams()
{
    const std::lock_guard<std::mutex> guard(seamsLock);
    return seams;
}

// Ctrl+C, a closed console or SIGTERM: the run stops waiting and ends.
bool endAsked() { return platform::consoleControlEventSeen(); }

// Sleeps in short steps, so that an end asked for cuts the pause short.
void pause(std::int32_t milliseconds)
{
    const AssetTestSeams now = currentSeams();
    if (now.sleep) {
        now.sleep(milliseconds);
        return;
    }
    constexpr std::int32_t step = 50;
    for (std::int32_t left = milliseconds; left > 0 && !endAsked(); left -= step)
        sf::sleep(sf::milliseconds(std::min(left, step)));
}

void print(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void announce(const char* name)
{
    print(std::string("Test: ") + name + "()\n");
}

// Makes the provider when there is none; true when this call made it.
bool takeProvider()
{
    if (AssetProvider::exists())
        return false;
    AssetProvider::create();
    return true;
}

// Destroys the provider (and every asset in it) when the test made it.
void releaseProvider(bool made)
{
    if (made)
        AssetProvider::destroy();
}

// Moddable, queued and loaded with the rest of the queue.
template <typename T>
T* queueAndLoad(T* asset)
{
    asset->setModdable(true);
    AssetProvider::queue(asset);
    AssetProvider::loadQueued();
    return asset;
}

// Waits for one console key and takes it; while sounds play, the audio
// manager is updated every 10 ms. An end asked for stops the wait without
// a key.
void waitForConsoleKey(bool playing)
{
    platform::ConsoleKeyMode keys;
    while (!platform::consoleKeyPressed() && !endAsked()) {
        if (playing)
            Audio::update();
        pause(10);
    }
    if (!endAsked())
        (void)platform::readConsoleKey();
}

// Without a display no window can be opened: the graphics library aborts
// the program when it cannot connect to one, and the rest of the run was
// lost. The test is skipped with a line and the run goes on.
bool windowSkipped()
{
    if (platform::canOpenX11Display())
        return false;
    print("No display, window skipped.\n");
    return true;
}

// Opens the window and runs frames until it is closed or a key is pressed
// in it: each frame clears to the background, draws, and is shown.
template <typename Draw>
void runWindow(unsigned width, unsigned height, const char* title, sf::Color background, Draw draw)
{
    sf::RenderWindow window(sf::VideoMode(width, height), title, sf::Style::Titlebar | sf::Style::Close);
    window.setFramerateLimit(60);
    while (window.isOpen() && !endAsked()) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed || event.type == sf::Event::KeyPressed)
                window.close();
        }
        if (!window.isOpen())
            break;
        window.clear(background);
        draw(window);
        const AssetTestSeams now = currentSeams();
        if (now.frame && !now.frame(window)) {
            window.close();
            break;
        }
        window.display();
    }
}

// The size of frame N of the sheet as drawn: the whole image for a sheet
// that has one, else the frame's square.
sf::Vector2i drawnSize(SpriteSheet& sheet)
{
    if (sheet.texture)
        return sf::Vector2i(static_cast<int>(sheet.texture->getSize().x), static_cast<int>(sheet.texture->getSize().y));
    return sf::Vector2i(sheet.frameSize, sheet.frameSize);
}

// Draws the sheet's whole image at (x, y) when it has one, else its frame N.
void drawSheet(sf::RenderWindow& window, SpriteSheet& sheet, int frame, int x, int y)
{
    sf::Sprite sprite;
    if (sheet.texture) {
        sprite.setTexture(*sheet.texture, true);
    } else {
        if (sheet.pages.empty())
            return;
        sheet.selectFrame(frame);
        sprite = sheet.sprite;
        sprite.setRotation(0.0f);
        sprite.setScale(1.0f, 1.0f);
        sprite.setOrigin(0.0f, 0.0f);
        sprite.setColor(sf::Color::White);
    }
    sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
    window.draw(sprite);
}

// Sheets left to right, twelve per row; each row one sheet height below the
// last.
void drawRows(sf::RenderWindow& window, const std::vector<std::pair<SpriteSheet*, int>>& sheets)
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int column = 0;
    for (const auto& [sheet, frame] : sheets) {
        if (column == 12) {
            column = 0;
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        const sf::Vector2i size = drawnSize(*sheet);
        drawSheet(window, *sheet, frame, x, y);
        x += size.x;
        rowHeight = std::max(rowHeight, size.y);
        ++column;
    }
}

const sf::Color testBackground(32, 32, 32);

} // namespace

void setAssetTestSeamsForTesting(AssetTestSeams replacement)
{
    const std::lock_guard<std::mutex> guard(seamsLock);
    seams = std::move(replacement);
}

void runAssetTests()
{
    print("\nTesting started!\n\n");
    if (Trellum::Logger* logger = Log::assetLogger())
        logger->setMaxLevel(Trellum::Logger::Debug);
    Settings::audio::musicVolume.set(50.0f);
    Settings::audio::soundVolume.set(50.0f);
    using Test = void (*)();
    static const Test tests[] = {assetTestMusic,
                                 assetTestAudioSound,
                                 assetTestFactory,
                                 assetTestImageCollection,
                                 assetTestImageSingle,
                                 assetTestImageStrip,
                                 assetTestProvider,
                                 assetTestProviderDefaultGraphic,
                                 assetTestProviderDefaultSound,
                                 assetTestProviderDefaultMusic,
                                 assetTestTextLore,
                                 assetTestTextShader};
    for (const Test test : tests) {
        if (endAsked())
            break;
        test();
    }
    if (!endAsked()) {
        print("\nTesting finished!\n");
        waitForConsoleKey(false);
    }
    // Not the exit routine: it would save the settings, and with them the
    // run's own volumes over the player's.
    platform::endProcess(0, platform::ProcessEnd::Orderly);
}

void assetTestMusic()
{
    announce("assetTestMusic");
    const bool made = takeProvider();
    // Named "music", not "test": the audio manager plays only from the music
    // asset of that name, so a music asset named "test" was loaded and never
    // played, and the test ran in silence.
    queueAndLoad(AssetFactory::create<AssetAudioMusic>("music"));
    Audio::initialize();
    if (Audio* music = Audio::playRandomMusic(true)) {
        music->play();
        const auto* piece = dynamic_cast<AudioMusic*>(music);
        std::printf("Playing random: #%d '%s'\n", piece != nullptr ? piece->getTrackNumber() : 0,
                    music->getName().c_str());
        std::fflush(stdout);
    }
    waitForConsoleKey(true);
    Audio::shutdown();
    releaseProvider(made);
}

void assetTestAudioSound()
{
    announce("assetTestAudioSound");
    const bool made = takeProvider();
    // Named "alert", not "test": the audio manager makes a sound only of the
    // asset named as the sound, so the sound "alert" of an asset named "test"
    // was never made and the test played nothing.
    auto* sound = AssetFactory::create<AssetAudioSound>("alert");
    sound->setFileName("alert");
    queueAndLoad(sound);
    Audio::initialize();
    if (Audio* playing = Audio::createSound("alert")) {
        playing->play();
        std::printf("Playing: '%s'\n", playing->getName().c_str());
        std::fflush(stdout);
    }
    waitForConsoleKey(true);
    Audio::shutdown();
    releaseProvider(made);
}

void assetTestFactory()
{
    announce("assetTestFactory");
    AssetFactory::remove(AssetFactory::create<AssetAudioMusic>("concrete audio music asset"));
    AssetFactory::remove(AssetFactory::create<AssetAudioSound>("concrete audio sound asset"));
    AssetFactory::remove(AssetFactory::create<AssetImageCollection>("concrete image collection asset"));
    AssetFactory::remove(AssetFactory::create<AssetImageSingle>("concrete image single asset"));
    AssetFactory::remove(AssetFactory::create<AssetImageStrip>("concrete image strip asset"));
}

void assetTestImageCollection()
{
    announce("assetTestImageCollection");
    if (windowSkipped())
        return;
    const bool made = takeProvider();
    auto* collection = AssetFactory::create<AssetImageCollection>("test");
    collection->setColorMask(true);
    collection->setFileName("hull");
    collection->setFilePath("Hulls");
    queueAndLoad(collection);
    runWindow(800, 600, "assetTestImageCollection()", testBackground, [collection](sf::RenderWindow& window) {
        std::vector<std::uint32_t> keys;
        for (const auto& entry : collection->sheets)
            keys.push_back(entry.first);
        std::sort(keys.begin(), keys.end());
        std::vector<std::pair<SpriteSheet*, int>> sheets;
        for (std::uint32_t key : keys) {
            if (SpriteSheet* sheet = collection->getSpriteSheet(key))
                sheets.emplace_back(sheet, 1);
        }
        drawRows(window, sheets);
    });
    releaseProvider(made);
}

void assetTestImageSingle()
{
    announce("assetTestImageSingle");
    if (windowSkipped())
        return;
    const bool made = takeProvider();
    auto* single = AssetFactory::create<AssetImageSingle>("test");
    single->setColorMask(true);
    single->setFileName("splash");
    single->setFilePath("UI");
    queueAndLoad(single);
    runWindow(1000, 450, "assetTestImageSingle()", sf::Color::Black, [single](sf::RenderWindow& window) {
        if (SpriteSheet* sheet = single->getSpriteSheet())
            drawSheet(window, *sheet, 1, 0, 0);
    });
    releaseProvider(made);
}

void assetTestImageStrip()
{
    announce("assetTestImageStrip");
    if (windowSkipped())
        return;
    const bool made = takeProvider();
    auto* strip = AssetFactory::create<AssetImageStrip>("test");
    strip->setColorMask(true);
    strip->setFileName("grass");
    strip->setFilePath("Tiles");
    queueAndLoad(strip);
    runWindow(800, 600, "assetTestImageStrip()", testBackground, [strip](sf::RenderWindow& window) {
        SpriteSheet* sheet = strip->getSpriteSheet();
        if (sheet == nullptr)
            return;
        std::vector<std::pair<SpriteSheet*, int>> frames;
        for (int frame = 1; frame <= sheet->frameCount; ++frame)
            frames.emplace_back(sheet, frame);
        drawRows(window, frames);
    });
    releaseProvider(made);
}

void assetTestProvider()
{
    announce("assetTestProvider");
    takeProvider();
    AssetProvider::queue(AssetFactory::create<AssetAudioSound>("test"));
    // The sound goes with the provider, still queued.
    AssetProvider::destroy();
}

void assetTestProviderDefaultGraphic()
{
    announce("assetTestProviderDefaultGraphic");
    if (windowSkipped())
        return;
    const bool made = takeProvider();
    std::vector<SpriteSheet*> sheets = {AssetProvider::getDefaultGraphic(64, 64),
                                        AssetProvider::getDefaultGraphic(64, 128),
                                        AssetProvider::getDefaultGraphic(32, 48)};
    runWindow(164, 130, "assetTestProviderDefaultGraphic()", testBackground, [&sheets](sf::RenderWindow& window) {
        int x = 1;
        for (SpriteSheet* sheet : sheets) {
            if (sheet == nullptr)
                continue;
            drawSheet(window, *sheet, 1, x, 1);
            x += drawnSize(*sheet).x + 1;
        }
    });
    releaseProvider(made);
}

void assetTestProviderDefaultSound()
{
    announce("assetTestProviderDefaultSound");
    const bool made = takeProvider();
    for (std::uint32_t frequency : {440u, 540u, 640u}) {
        if (DefaultSound* tone = AssetProvider::getDefaultSound(frequency))
            tone->play();
        pause(1000);
    }
    releaseProvider(made);
}

void assetTestProviderDefaultMusic()
{
    announce("assetTestProviderDefaultMusic");
    const bool made = takeProvider();
    if (sf::Music* music = AssetProvider::getDefaultMusic())
        music->play();
    pause(6000);
    releaseProvider(made);
}

void assetTestTextLore()
{
    announce("assetTestTextLore");
    const bool made = takeProvider();
    auto* lore = AssetFactory::create<AssetTextLore>("lore");
    lore->setFileName("LoreData");
    queueAndLoad(lore);
    releaseProvider(made);
}

void assetTestTextShader()
{
    announce("assetTestTextShader");
    const bool made = takeProvider();
    auto* shader = AssetFactory::create<AssetTextShader>("test");
    shader->setBuildShader(true);
    shader->setComposition(3);
    shader->setFileName("test");
    queueAndLoad(shader);
    releaseProvider(made);
}

} // namespace CVAClient
