#include "client/stretch/game_window.h"

#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/world/game_core.h"
#include "client/folders/working_directories.h"
#include "client/gui/gui.h"
#include "client/hardware_info.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/world/map.h"
#include "client/runtime/log.h"
#include "client/world/bolts.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/render_target.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/window_backend.h"
#include "client/stretch/window_dependents.h"
#include "client/world/world_objects.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "trellum/directory.h"
#include "trellum/file.h"
#include "trellum/format.h"
#include "trellum/logger.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/WindowStyle.hpp>

#include <algorithm>
#include <climits>
#include <optional>

using namespace GameScreen;

namespace {

std::function<std::time_t()> screenshotClock;

constexpr std::uint32_t windowedStyle = sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close;

// The context every window asks for: no depth, no stencil, the configured
// anti-aliasing, OpenGL 1.1, default attributes, no sRGB.
sf::ContextSettings contextSettings()
{
    sf::ContextSettings settings(0, 0, CVAClient::Settings::video::antialiasing.get(), 1, 1);
    settings.attributeFlags = sf::ContextSettings::Default;
    settings.sRgbCapable = false;
    return settings;
}

// The program's own 32 x 32 icon: a ringed planet on a dark disc.
const sf::Image& windowIcon()
{
    static const sf::Image icon = [] {
        sf::Image image;
        image.create(32, 32, sf::Color::Transparent);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int dx = 2 * x - 31;
                const int dy = 2 * y - 31;
                const int d = dx * dx + dy * dy;
                sf::Color colour = sf::Color::Transparent;
                if (d <= 31 * 31)
                    colour = sf::Color(20, 24, 60);
                if (d <= 15 * 15)
                    colour = sf::Color(85, 170, 255);
                const int ring = dx * dx + 9 * dy * dy;
                if (ring >= 20 * 20 && ring <= 25 * 25 && (dy > 0 || d > 15 * 15))
                    colour = sf::Color(255, 235, 100);
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), colour);
            }
        }
        return image;
    }();
    return icon;
}

void logClientError(const std::string& text)
{
    if (Trellum::Logger* logger = CVAClient::Log::clientLogger())
        logger->error(text);
}

void setWidth(int width)
{
    screenWidth = width;
    paddedWidth = width + 128;
    set_text_log_width(width - textLogWidthMargin);
    update_view_window();
}

void setHeight(int height)
{
    screenHeight = height;
    paddedHeight = height + 128;
    update_view_window();
}

// The centred position of a w x h window on the desktop.
sf::Vector2i centredOn(const sf::VideoMode& desktop, int width, int height)
{
    const int left = static_cast<int>(desktop.width) / 2 - width / 2;
    const int top = static_cast<int>(desktop.height) / 2 - height / 2;
    return {std::max(left, 0), std::max(top, 0)};
}

sf::VideoMode modeOf(int width, int height, unsigned bitsPerPixel)
{
    return sf::VideoMode(static_cast<unsigned>(width), static_cast<unsigned>(height), bitsPerPixel);
}

int clampToInt(std::uint32_t value) { return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX)); }

// The window's settings after every creation.
void settleWindow(WindowBackend& backend)
{
    backend.setMouseCursorVisible(false);
    backend.setFramerateLimit(60);
    backend.setVerticalSyncEnabled(CVAClient::Settings::video::verticalSynchronization.get());
    // Both buffers black before the first picture: a new window's buffers
    // hold whatever the driver left there, which would show at the edges.
    backend.clear(sf::Color::Black);
    backend.display();
    backend.clear(sf::Color::Black);
}

// One full-screen attempt at a mode; the size the window opened at, none
// when it did not open. A display that cannot take the mode opens the full
// screen at a mode of its own: the window's real size is what the screen,
// the render textures and the HUD then follow.
std::optional<sf::Vector2u> tryFullscreen(WindowBackend& backend, const sf::VideoMode& mode,
                                          const sf::ContextSettings& settings)
{
    const bool opened = backend.create(mode, gameWindowTitle, sf::Style::Fullscreen, settings) && backend.isOpen();
    backend.setIcon(windowIcon());
    sf::Vector2u size(mode.width, mode.height);
    if (opened) {
        const sf::Vector2u real = backend.size();
        if (real.x > 0 && real.y > 0)
            size = real;
    }
    create_render_textures(clampToInt(size.x), clampToInt(size.y));
    if (!opened)
        return std::nullopt;
    return size;
}

} // namespace

bool create_game_window()
{
    namespace video = CVAClient::Settings::video;
    const std::uint32_t configuredWidth = video::resolutionWidth.get();
    const std::uint32_t configuredHeight = video::resolutionHeight.get();
    if (configuredWidth > INT_MAX || configuredHeight > INT_MAX) {
        logClientError(Trellum::format("Window size %ux%u is too large", configuredWidth, configuredHeight));
        return false;
    }
    const int width = std::max(static_cast<int>(configuredWidth), 1024);
    savedWidth = width;
    setWidth(width);
    const int height = std::max(static_cast<int>(configuredHeight), 768);
    savedHeight = height;
    setHeight(height);
    fullscreen = CVAClient::Configurator::isFullscreen();

    WindowBackend& backend = windowBackend();
    const sf::ContextSettings settings = contextSettings();
    const sf::VideoMode desktop = backend.desktopMode();
    if (fullscreen) {
        backend.create(modeOf(screenWidth, screenHeight, desktop.bitsPerPixel), gameWindowTitle,
                       sf::Style::Fullscreen, settings);
    } else if (CVAClient::Configurator::isBorderless()) {
        savedWidth = static_cast<int>(desktop.width);
        savedHeight = static_cast<int>(desktop.height);
        setWidth(savedWidth);
        setHeight(savedHeight);
        backend.create(desktop, gameWindowTitle, sf::Style::None, settings);
        backend.setPosition({0, 0});
    } else {
        backend.create(modeOf(screenWidth, screenHeight, desktop.bitsPerPixel), gameWindowTitle, windowedStyle,
                       settings);
        backend.setPosition(centredOn(desktop, screenWidth, screenHeight));
    }
    create_render_textures(savedWidth, savedHeight);
    backend.setIcon(windowIcon());
    make_stars();
    if (!backend.isOpen())
        return false;
    settleWindow(backend);
    windowTarget = backend.renderTarget();
    // The driver's identification is taken when the window first opens.
    CVAClient::captureGraphicsInfo();
    return true;
}

void create_render_textures(int width, int height)
{
    setupPostProcessing(width, height);
    windowBackend().createRenderTextures(static_cast<unsigned>(std::max(width, 1)),
                                         static_cast<unsigned>(std::max(height, 1)));
    if (effectTexture) {
        screenSprite.setTexture(effectTexture->getTexture(), true);
    }
}

void recreate_window()
{
    CVAClient::Gui::Event::doWindowResize();
    WindowBackend& backend = windowBackend();
    sf::Vector2i position = backend.position();
    const sf::Vector2u size = backend.size();
    int width = std::max(clampToInt(size.x), 1024);
    int height = std::max(clampToInt(size.y), 704);
    if (width % 2 != 0 && width < INT_MAX)
        ++width;
    if (height % 2 != 0 && height < INT_MAX)
        ++height;
    backend.close();
    const sf::ContextSettings settings = contextSettings();
    const sf::VideoMode desktop = backend.desktopMode();
    if (!CVAClient::Configurator::isBorderless()) {
        backend.create(modeOf(width, height, desktop.bitsPerPixel), gameWindowTitle, windowedStyle, settings);
    } else {
        width = static_cast<int>(desktop.width);
        height = static_cast<int>(desktop.height);
        CVAClient::Settings::video::resolutionWidth.set(desktop.width);
        CVAClient::Settings::video::resolutionHeight.set(desktop.height);
        position = {0, 0};
        backend.create(desktop, gameWindowTitle, sf::Style::None, settings);
    }
    backend.setIcon(windowIcon());
    settleWindow(backend);
    backend.setPosition(position);
    create_render_textures(width, height);
    setup_bsp();
    screenWidth = width;
    screenHeight = height;
    set_text_log_width(width - textLogWidthMargin);
    paddedWidth = width + 128;
    paddedHeight = height + 128;
    resizeParticleArea(paddedWidth, paddedHeight);
    windowTarget = backend.renderTarget();
    make_stars();
    update_view_window();
    windowChanged = true;
    // The HUD is laid out again for the new size by the loop that runs.
    hudResetRequested = true;
}

void toggle_fullscreen()
{
    fullscreen = !fullscreen;
    CVAClient::Gui::Event::doWindowMode();
    WindowBackend& backend = windowBackend();
    const sf::ContextSettings settings = contextSettings();
    const sf::VideoMode desktop = backend.desktopMode();
    auto openWindowed = [&] {
        backend.create(modeOf(savedWidth, savedHeight, desktop.bitsPerPixel), gameWindowTitle, windowedStyle,
                       settings);
        backend.setIcon(windowIcon());
        create_render_textures(savedWidth, savedHeight);
    };
    if (!fullscreen) {
        openWindowed();
        backend.setPosition(centredOn(desktop, savedWidth, savedHeight));
        screenWidth = savedWidth;
        screenHeight = savedHeight;
    } else {
        savedWidth = screenWidth;
        savedHeight = screenHeight;
        screenWidth = clampToInt(CVAClient::Settings::video::resolutionWidth.get());
        screenHeight = clampToInt(CVAClient::Settings::video::resolutionHeight.get());
        const sf::VideoMode asked = modeOf(screenWidth, screenHeight, desktop.bitsPerPixel);
        if (const auto size = tryFullscreen(backend, asked, settings)) {
            screenWidth = clampToInt(size->x);
            screenHeight = clampToInt(size->y);
        } else {
            logClientError(Trellum::format("(desktopmode) RES %dx%d %d-bit failed", static_cast<int>(desktop.width),
                                           static_cast<int>(desktop.height),
                                           static_cast<int>(desktop.bitsPerPixel)));
            bool opened = false;
            const std::vector<sf::VideoMode> modes = backend.fullscreenModes();
            for (std::size_t i = 0; i < modes.size() && !opened; ++i) {
                const sf::VideoMode& mode = modes[i];
                const std::string text = Trellum::format("reported mode[%d] RES %dx%d %d-bit", static_cast<int>(i),
                                                         static_cast<int>(mode.width), static_cast<int>(mode.height),
                                                         static_cast<int>(mode.bitsPerPixel));
                if (!backend.isValid(mode)) {
                    logClientError(text + " not valid");
                } else if (const auto size = tryFullscreen(backend, mode, settings)) {
                    screenWidth = clampToInt(size->x);
                    screenHeight = clampToInt(size->y);
                    opened = true;
                } else {
                    logClientError(text + " valid but failed");
                }
            }
            if (!opened) {
                logClientError("All reported fullscreen modes failed, reverting to window mode");
                openWindowed();
                screenWidth = savedWidth;
                screenHeight = savedHeight;
                fullscreen = !fullscreen;
            }
        }
    }
    paddedWidth = screenWidth + 128;
    paddedHeight = screenHeight + 128;
    set_text_log_width(screenWidth - textLogWidthMargin);
    resizeParticleArea(paddedWidth, paddedHeight);
    make_stars();
    update_view_window();
    windowTarget = backend.renderTarget();
    settleWindow(backend);
    windowChanged = true;
    hudResetRequested = true;
}

void update_view_window()
{
    // The player's quadrant loads once the player has an id.
    if (ships[playerSlot].gid != 0)
        update_quadrants();
    viewTilesX = screenWidth / 64;
    if (viewTilesX % 2 != 0)
        ++viewTilesX;
    viewTilesY = screenHeight / 64;
    if (viewTilesY % 2 != 0)
        ++viewTilesY;
    viewLeft = playerTileX - viewTilesX;
    viewRight = playerTileX + viewTilesX;
    viewTop = playerTileY - viewTilesY;
    viewBottom = playerTileY + viewTilesY;
    localX = playerTileX % 256 + 256;
    localY = playerTileY % 256 + 256;
    localLeft = localX - viewTilesX;
    localRight = localX + viewTilesX;
    localTop = localY - viewTilesY;
    localBottom = localY + viewTilesY;
    areaX = playerTileX - playerTileX % 256 - 256;
    areaY = playerTileY - playerTileY % 256 - 256;
    playerScreenX = screenWidth / 2 - 32;
    playerAreaHeight = screenHeight - 160 + panelOffset;
    playerScreenY = (playerAreaHeight >> 1) - 32;
}

void rate_system_speed()
{
    if (frameTimeCount == 0) {
        systemSpeed = 1;
        return;
    }
    const std::uint64_t average = frameTimeSum / frameTimeCount;
    if (average < 32)
        systemSpeed = 0;
    else if (average <= 62)
        systemSpeed = 1;
    else if (average <= 125)
        systemSpeed = 2;
    else
        systemSpeed = 3;
}

void setScreenshotClockForTesting(std::function<std::time_t()> clock) { screenshotClock = std::move(clock); }

std::string takeScreenshot()
{
    WindowBackend& backend = windowBackend();
    if (!backend.isOpen())
        return "";
    const std::string folder = getDataWorkingDirectory() + "/Screenshots";
    if (!Trellum::directoryExists(folder) && !Trellum::createDirectory(folder))
        return "";
    if (!Trellum::directoryExists(folder))
        return "";
    const std::time_t now = screenshotClock ? screenshotClock() : std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc) == nullptr)
        return "";
    const std::string stem = Trellum::format("Screenshot_%4d%02d%02d_%02d%02d%02d", utc.tm_year + 1900,
                                             utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    // A second shot in the same second gets a number: under the same name it
    // would write over the first, and the player's first picture would be lost.
    // Anything at a name takes it, a dangling link too.
    std::string name = stem + ".png";
    for (int number = 2; platform::lstatPath(folder + "/" + name).exists; ++number) {
        if (number > 1000)
            return "";
        name = stem + "_" + std::to_string(number) + ".png";
    }
    // The library writes the picture by name into a private folder, and the
    // file is then put in place: written at its name, a link put there wrote
    // the picture into the file it named, and a FIFO held the client.
    sf::Image picture;
    if (!backend.capture(picture)
        || !platform::writeFileThroughPrivateFolder(
            folder + "/" + name, [&picture](const std::string& made) { return picture.saveToFile(made); }))
        return "";
    return name;
}

void free_world_lists()
{
    // The world's global lists first: the planets, piles, things, fields and
    // actions, the map records and doors, the bolts, missiles and sparks, the
    // items, the ship details and the buff definitions.
    free_game_lists();
    // Then the older interface's widgets with their registry.
    delete widgetRegistry;
    widgetRegistry = nullptr;
    sceneTexture.reset();
    releasePostProcessing();
    // Then the radar's render object and the particle engine with every
    // system, emitter and particle (a system a ship's attached effects still
    // hold lives on until that list drops it).
    freeParticleEngine();
    effectTexture.reset();
    // Then any spare screen-size render texture.
    destroyTileRenderer();
    // Last the tile set table and the solid map.
    free_tileset_table();
    delete solid_map;
    solid_map = nullptr;
}

void destroyGameWindow()
{
    windowTarget = nullptr;
    sceneTexture.reset();
    effectTexture.reset();
    setWindowBackend(nullptr);
}
