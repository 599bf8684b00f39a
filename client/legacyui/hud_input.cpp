#include "client/legacyui/hud_input.h"

#include "client/stretch/window_backend.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

namespace {

// The click state of one button from its previous and current held state;
// both up keeps the state as it was.
int buttonEdge(int before, int now, int code, std::int32_t& click)
{
    if (before == 0 && now == 1)
        return 1;
    if (before == 1 && now == 0) {
        click = 1;
        return 2;
    }
    if (before == 1 && now == 1)
        return 3;
    return code;
}

} // namespace

void update_mouse_event_state(const sf::Event& event)
{
    CVClient::GuiMouseState& mouse = Hud::mouseState;
    WindowBackend& backend = windowBackend();
    mouse.leftHeldBefore = mouse.leftHeld;
    mouse.rightHeldBefore = mouse.rightHeld;
    Hud::mouseSampled = 1;
    const sf::Vector2i position = backend.mousePosition();
    mouse.x = position.x;
    mouse.y = position.y;
    mouse.wheel = event.type == sf::Event::MouseWheelMoved ? event.mouseWheel.delta : 0;
    // A press or release event tells its own button's state: by the time a
    // quick click's press is handled the live state may already read up,
    // and the click would be lost. Any other event may only see a button
    // go up: the live state read with a move may hold a press that a window
    // over the game took, or one still waiting in the queue behind the move.
    const auto held = [&event, &backend](sf::Mouse::Button button, std::int32_t before) {
        if ((event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased)
            && event.mouseButton.button == button)
            return event.type == sf::Event::MouseButtonPressed ? 1 : 0;
        return before != 0 && backend.mouseButtonDown(button) ? 1 : 0;
    };
    mouse.leftHeld = held(sf::Mouse::Left, mouse.leftHeldBefore);
    mouse.rightHeld = held(sf::Mouse::Right, mouse.rightHeldBefore);
    mouse.leftEvent = buttonEdge(mouse.leftHeldBefore, mouse.leftHeld, mouse.leftEvent, Hud::leftClick);
    mouse.rightEvent = buttonEdge(mouse.rightHeldBefore, mouse.rightHeld, mouse.rightEvent, Hud::rightClick);
}
