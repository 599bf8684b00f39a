#include "client/stretch/window_backend.h"

#include "client/runtime/log.h"
#include "client/stretch/render_target.h"
#include "platform/input_state.h"
#include "platform/x11_display.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

namespace {

// The windowing system through the graphics library. Nothing that needs a
// display runs before one was found.
class SfmlWindowBackend final : public WindowBackend {
public:
    sf::VideoMode desktopMode() override { return haveDisplay() ? sf::VideoMode::getDesktopMode() : sf::VideoMode(); }

    std::vector<sf::VideoMode> fullscreenModes() override
    {
        return haveDisplay() ? sf::VideoMode::getFullscreenModes() : std::vector<sf::VideoMode>{};
    }

    bool isValid(const sf::VideoMode& mode) override { return haveDisplay() && mode.isValid(); }

    bool create(const sf::VideoMode& mode, const std::string& title, std::uint32_t style,
                const sf::ContextSettings& settings) override
    {
        if (!haveDisplay() || mode.width == 0 || mode.height == 0)
            return false;
        if (!window_)
            window_ = std::make_unique<sf::RenderWindow>();
        window_->create(mode, title, style, settings);
        if (!window_->isOpen())
            return false;
        // A held key repeats by its press alone: every release read is the
        // player letting go. X's own repeat sends a release and a press with
        // one time, which the window library drops only when it reads both
        // at once, and the keyboard's state when the events are read cannot
        // tell that release from a real one followed by a quick press again.
        window_->setActive(true);
        if (!platform::repeatHeldKeysWithoutReleases())
            CVAClient::Log::write("The X server repeats held keys with releases: a repeat read apart from its "
                                  "press counts as letting go",
                                  CVAClient::Log::ChannelClient, CVAClient::Log::LevelWarning);
        return true;
    }

    bool isOpen() override { return window_ && window_->isOpen(); }

    void close() override
    {
        if (window_)
            window_->close();
    }

    sf::Vector2i position() override { return isOpen() ? window_->getPosition() : sf::Vector2i(); }

    void setPosition(const sf::Vector2i& position) override
    {
        if (isOpen())
            window_->setPosition(position);
    }

    sf::Vector2u size() override { return isOpen() ? window_->getSize() : sf::Vector2u(); }

    void setSize(unsigned width, unsigned height) override
    {
        if (isOpen())
            window_->setSize({width, height});
    }

    void setIcon(const sf::Image& icon) override
    {
        if (isOpen())
            window_->setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    }

    void setMouseCursorVisible(bool visible) override
    {
        if (isOpen())
            window_->setMouseCursorVisible(visible);
    }

    void setFramerateLimit(unsigned limit) override
    {
        if (isOpen())
            window_->setFramerateLimit(limit);
    }

    void setVerticalSyncEnabled(bool enabled) override
    {
        if (isOpen())
            window_->setVerticalSyncEnabled(enabled);
    }

    sf::RenderTarget* renderTarget() override { return isOpen() ? window_.get() : nullptr; }

    sf::RenderWindow* window() override { return window_.get(); }

    void createRenderTextures(unsigned width, unsigned height) override
    {
        if (!haveDisplay())
            return;
        for (std::unique_ptr<sf::RenderTexture>* texture : {&sceneTexture, &effectTexture}) {
            *texture = std::make_unique<sf::RenderTexture>();
            if (!(*texture)->create(width, height))
                texture->reset();
        }
    }

    bool capture(sf::Image& picture) override
    {
        if (!isOpen())
            return false;
        sf::Texture copy;
        const sf::Vector2u windowSize = window_->getSize();
        if (!copy.create(windowSize.x, windowSize.y))
            return false;
        // Through the render window, so its own frame buffer is bound and
        // not the one a render texture left behind.
        window_->setActive(true);
        copy.update(*window_);
        picture = copy.copyToImage();
        return true;
    }

private:
    // Asks until a display answered once.
    bool haveDisplay()
    {
        if (!displayFound_)
            displayFound_ = platform::canOpenX11Display();
        return displayFound_;
    }

    bool displayFound_ = false;
    std::unique_ptr<sf::RenderWindow> window_;
};

std::unique_ptr<WindowBackend>& installed()
{
    static std::unique_ptr<WindowBackend> backend;
    return backend;
}

} // namespace

bool WindowBackend::pollEvent(sf::Event& event)
{
    sf::RenderWindow* target = window();
    // The keys and the pointer are asked anew after the window's events.
    platform::beginInputBatch();
    return target != nullptr && target->isOpen() && target->pollEvent(event);
}

void WindowBackend::clear(const sf::Color& colour)
{
    if (sf::RenderWindow* target = window(); target != nullptr && target->isOpen())
        target->clear(colour);
}

void WindowBackend::display()
{
    if (sf::RenderWindow* target = window(); target != nullptr && target->isOpen())
        target->display();
}

bool WindowBackend::hasFocus()
{
    sf::RenderWindow* target = window();
    return target != nullptr && target->isOpen() && target->hasFocus();
}

sf::Vector2i WindowBackend::mousePosition()
{
    sf::RenderWindow* target = window();
    return target != nullptr && target->isOpen() ? platform::pointerPosition(*target) : sf::Vector2i();
}

bool WindowBackend::mouseButtonDown(int button)
{
    sf::RenderWindow* target = window();
    if (target == nullptr || !target->isOpen() || button < 0 || button >= sf::Mouse::ButtonCount)
        return false;
    return platform::isButtonHeld(button, target);
}

bool WindowBackend::keyDown(int key)
{
    sf::RenderWindow* target = window();
    if (target == nullptr || !target->isOpen() || key < 0 || key >= sf::Keyboard::KeyCount)
        return false;
    return platform::isKeyHeld(key);
}

WindowBackend& windowBackend()
{
    if (!installed())
        installed() = std::make_unique<SfmlWindowBackend>();
    return *installed();
}

void setWindowBackend(std::unique_ptr<WindowBackend> backend) { installed() = std::move(backend); }
