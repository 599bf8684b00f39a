/*
 * Gives windows their common behaviour: a title strip with close and help buttons, showing and
 * hiding, placement on the screen, and the work of each frame phase. Two pointers shared by all
 * windows, Current::active and Current::modal, decide which window gets the keys; while a modal
 * one is set, show() and setActive() do nothing. Showing a window or changing its built state runs
 * updatePosition(), which centres it, applies a remembered position and pulls it back onto the
 * screen. Positions are stored in the configuration under the window's name, as percentages of the
 * interface size, so they carry over to another resolution.
 */
#include "client/gui/window/gui_window.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_render.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/config/dynamic_groups.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_state.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_window_account.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_info_help.h"
#include "client/gui/window/gui_window_launcher.h"
#include "trellum/format.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <array>
#include <cstdarg>
#include <initializer_list>
#include <utility>

namespace CVAClient {
namespace {

constexpr std::int32_t titleButtonSize = 12;
// Measured from the zero line of the window's children: a button 12 high at -15 ends at -3, above
// that line.
constexpr std::int32_t titleButtonY = -15;
// Sideways shift that center() adds for each other visible window of the same type.
constexpr std::int32_t cascadeStep = 32;
const sf::Color dragAreaColour(255, 0, 255, 127);

// Within 0..100, edges included; NaN is not.
bool isPercent(const float& value) { return value >= 0.0f && value <= 100.0f; }
// One coordinate out of range makes the whole pair invalid.
bool isPercent(const Configurator::WindowPosition& position) { return isPercent(position.x) && isPercent(position.y); }

// Each entry is one stroke as x1, y1, x2, y2; sf::Lines joins vertices in pairs, so strokes do not
// connect to each other. White is used because a tint multiplied into it shows as its own colour.
void paintLines(sf::RenderTarget& target, std::initializer_list<std::array<float, 4>> lines)
{
    target.clear(sf::Color::Transparent);
    sf::VertexArray vertices(sf::Lines);
    for (const std::array<float, 4>& line : lines) {
        vertices.append(sf::Vertex(sf::Vector2f(line[0], line[1]), sf::Color::White));
        vertices.append(sf::Vertex(sf::Vector2f(line[2], line[3]), sf::Color::White));
    }
    target.draw(vertices);
}

// Whether a window of the windows layer shown now comes up in front of a
// start window: the client is not in the game yet (the launcher stage or the
// start-up route) and the launcher or the account window shows.
bool showsOverAStartWindow(const GuiWindow* window)
{
    if (window->getParent() != Gui::layer(1) || GuiCallbacks::isInGame())
        return false;
    // The window itself is skipped, so the launcher does not count as lying over itself. The casts
    // give both pointers one type, which the braced list needs.
    for (const GuiWindow* start : {static_cast<const GuiWindow*>(Gui::Launcher), static_cast<const GuiWindow*>(Gui::Account)})
        if (start != nullptr && start != window && start->isVisible())
            return true;
    return false;
}

std::string trimRight(std::string text)
{
    // Text made up of blanks alone finds nothing and is erased from 0, giving an empty string. For
    // "ab" followed by blanks the last kept index is 1, so erasing starts at 2.
    const std::size_t end = text.find_last_not_of(" \t\r\n\f\v");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

} // namespace

// Places the window in layer 1 and sets the plain window type. A derived class with its own type
// has to set it after this constructor has run.
GuiWindow::GuiWindow(const std::string& name) : GuiWidget(name, Gui::layer(1))
{
    getAccessible()->setEnabled(true);
    getClickable()->setEnabled(true);
    getCollectable()->setEnabled(true);
    getColorizable()->setEnabled(true);
    getDraggable()->setEnabled(true);
    type_ = GuiType::Window;

    // Both buttons start hidden, and the x of 2 is only provisional: alignTitleButtons() works out
    // the real one. The handler is a plain function pointer, so it captures nothing and finds its
    // window through the button.
    const auto makeTitleButton = [this](const std::string& buttonName, void (*callback)(GuiWidgetButton*, GuiEvent&),
                                        const std::string& assetName) {
        auto* button = create<GuiWidgetButton>(buttonName, this);
        button->setTextureTint(true);
        button->hide();
        button->setOnButtonClick(callback);
        button->setPosition(2, titleButtonY);
        button->setSize(titleButtonSize, titleButtonSize);
        // Without the asset the button still exists and works, just without its picture.
        if (auto* asset = AssetProvider::get<AssetImageRender>(assetName))
            button->getTexturable()->setRender(asset, true);
        return button;
    };
    // The two asset names must match those for which installPainters() registers a painter.
    closeButton_ = makeTitleButton("btnTitleClose", &GuiWindow::onCloseButton, "render_GuiWindowButtonTitleClose");
    helpButton_ = makeTitleButton("btnTitleHelp", &GuiWindow::onHelpButton, "render_GuiWindowButtonTitleHelp");
}

GuiWindow::~GuiWindow()
{
    // Done in the destructor body, while the name and the coordinates in the base part still
    // exist.
    if (rememberPosition_)
        savePosition();
    // The buttons are children of this window; they are not deleted here, only the pointers are
    // dropped.
    closeButton_ = nullptr;
    helpButton_ = nullptr;
}

void GuiWindow::build() {}

namespace {

// A static inside a function is created on first use, so it is ready no matter in which order
// global objects are set up.
GuiWindow::CallRecorder& callRecorder()
{
    static GuiWindow::CallRecorder recorder;
    return recorder;
}

} // namespace

// Records "build" only on the change from not built to built, so setting true twice records it
// once. The position is updated on every call, whatever the value.
void GuiWindow::setBuilt(const bool& value)
{
    if (value && !built_)
        recordCall(this, "build");
    built_ = value;
    updatePosition();
}

void GuiWindow::setCallRecorderForTesting(CallRecorder recorder) { callRecorder() = std::move(recorder); }

void GuiWindow::recordCall(const GuiWindow* window, const std::string& call)
{
    // An empty recorder tests as false, so without one installed a call costs no more than this
    // check.
    if (callRecorder())
        callRecorder()(window, call);
}

// --- Title and size -----------------------------------------------------------------------------

void GuiWindow::setTitle(const std::string& title)
{
    getReadable()->setText(title, 0);
    // An empty title takes the padding away, which gives the content the room of the title strip.
    paddingTop_ = title.empty() ? 0 : titleHeight;
}

void GuiWindow::setTitleFormat(const char* format, ...)
{
    va_list args;
    // Every va_start needs its va_end before the function returns, so the text is finished before
    // setTitle() is called. The arguments must match the format, since their types cannot be
    // checked here.
    va_start(args, format);
    const std::string title = Trellum::formatV(format, args);
    va_end(args);
    setTitle(title);
}

std::string GuiWindow::getTitle() const { return readable_ != nullptr ? readable_->getText() : std::string(); }

// The size is set first because centring and the title buttons are both worked out from it. The
// drag handle follows the new width; a width of 0 leaves the old handle in place.
void GuiWindow::resize(const std::int32_t& width, const std::int32_t& height, const bool& centre)
{
    setSize(width, height);
    if (width != 0)
        getDraggable()->setHandle(true, 0, 0, width, dragStripHeight);
    if (centre)
        center();
    alignTitleButtons();
}

void GuiWindow::resizeWidth(const std::int32_t& width, const bool& centre)
{
    setWidth(width);
    if (width != 0)
        getDraggable()->setHandle(true, 0, 0, width, dragStripHeight);
    if (centre)
        center();
    alignTitleButtons();
}

// The drag handle depends on the width alone, so it needs no change here.
void GuiWindow::resizeHeight(const std::int32_t& height, const bool& centre)
{
    setHeight(height);
    if (centre)
        center();
    alignTitleButtons();
}

void GuiWindow::setCloseButtonVisible(const bool& visible)
{
    if (visible)
        closeButton_->show();
    else
        closeButton_->hide();
    // The help button's place depends on whether the close button shows, so the pair is aligned
    // again after each change.
    alignTitleButtons();
}

void GuiWindow::setHelpButtonVisible(const bool& visible)
{
    if (visible)
        helpButton_->show();
    else
        helpButton_->hide();
    alignTitleButtons();
}

// In a window 200 wide the close button sits at x 186 and the help button at 171; with the close
// button hidden, help takes 186 itself.
void GuiWindow::alignTitleButtons()
{
    const std::int32_t closeX = getWidth() - 14;
    closeButton_->setPosition(closeX, titleButtonY);
    // Asks for the button's own state, because show() aligns the buttons while the window around
    // them is still hidden.
    helpButton_->setPosition(closeButton_->isOwnVisible() ? closeX - 15 : getWidth() - 14, titleButtonY);
}

// --- Showing and activity ---------------------------------------------------------------------

void GuiWindow::show()
{
    // Holds for the modal window too, so calling show() on it does not hide it.
    if (Current::modal != nullptr)
        return;
    // Calling show() on a visible window hides it, which lets one key or button open and close it.
    if (isVisible()) {
        hide();
        return;
    }
    // Buttons and position are settled while the window is still hidden, so it first appears in
    // its final place.
    alignTitleButtons();
    updatePosition();
    GuiWidget::show();
    // A window without activate-on-show, shown at the launcher by any road
    // (the main menu's About, a chat command, a hot key), came up inactive
    // and was drawn behind the launcher or the account window, which stand
    // later in the windows layer: the player saw the launcher and nothing
    // of what was asked for. Over a start window it becomes the active
    // window, in front, as the start windows' own buttons show it; in the
    // game it stays inactive, so the game keeps the keys.
    if (activateOnShow_ || showsOverAStartWindow(this))
        setActive(true);
}

// Unlike show() it does not toggle, and it only centres the window, so a remembered position is
// not applied. A second modal window is refused without a message.
void GuiWindow::showModal()
{
    if (Current::modal != nullptr)
        return;
    alignTitleButtons();
    center();
    GuiWidget::show();
    // Written directly: once Current::modal is set, setActive() returns without doing anything.
    Current::active = this;
    Current::modal = this;
}

void GuiWindow::hide()
{
    // A modal window gives up both roles when hidden. If another window is modal, Current::active
    // is left alone.
    if (Current::modal == this) {
        Current::modal = nullptr;
        if (Current::active == this)
            Current::active = nullptr;
    } else if (Current::modal == nullptr && Current::active == this) {
        Current::active = nullptr;
    }
    GuiWidget::hide();
    // Each hide stores the position, so it is kept even when the window is never destroyed in an
    // orderly way.
    if (rememberPosition_)
        savePosition();
}

// Because show() toggles, a window that was already visible ends up hidden here, and the check
// then keeps it from becoming active.
void GuiWindow::showInFront()
{
    show();
    if (isVisible())
        setActive(true);
}

void GuiWindow::close()
{
    hide();
    // Queued and not deleted at once, because the call may come from the window's own close
    // button, whose handler still uses that button afterwards.
    if (destroyOnClose_)
        Gui::destroyQueueAdd(this);
}

// Passing false clears the active window only when it is this one, so a window cannot deactivate
// another.
void GuiWindow::setActive(const bool& active)
{
    if (Current::modal != nullptr)
        return;
    if (active)
        Current::active = this;
    else if (Current::active == this)
        Current::active = nullptr;
}

bool GuiWindow::isActiveOrModal(const GuiWidget* widget)
{
    // The null test is needed because both pointers may be null themselves and would then equal a
    // null widget.
    return widget != nullptr && (Current::active == widget || Current::modal == widget);
}

// --- Position ---------------------------------------------------------------------------------

void GuiWindow::center()
{
    if (layerRoot_ == nullptr)
        return;
    // With a layer 1920 wide and a window 300 wide, x is 960 - 150 = 810. Two other visible
    // windows of the same type add 32 each, giving 874; y is not shifted.
    std::int32_t x = layerRoot_->getWidth() / 2 - getWidth() / 2;
    const std::int32_t y = layerRoot_->getHeight() / 2 - getHeight() / 2;
    if (GuiWidget* windows = Gui::layer(1); windows != nullptr && windows->hasCollectable()) {
        for (const GuiWidget* other : windows->getCollectable()->getChildren()) {
            if (other != nullptr && other != this && other->getType() == type_ && other->isVisible())
                x += cascadeStep;
        }
    }
    x_ = x;
    y_ = y;
}

// The order matters: centring and alignment give a fallback, a remembered position then replaces
// it, and the screen check comes last because it must see the final place.
void GuiWindow::updatePosition()
{
    center();
    align();
    restorePosition();
    keepInsideScreen();
}

// Stores the defaults, as percentages, even when remembering is switched off. It does not move the
// window; that happens at the next updatePosition().
void GuiWindow::rememberPosition(const bool& on, const float& defaultX, const float& defaultY)
{
    rememberPosition_ = on;
    Configurator::setWindowDefaultPosition(name_, {defaultX, defaultY});
}

// An x of 480 on a width of 1920 gives 25. The division is done in floating point, so a size of 0
// yields infinity or NaN, which the range check in savePosition() rejects.
sf::Vector2f GuiWindow::getPositionPercent() const
{
    const sf::Vector2i size = Gui::getSize();
    return {static_cast<float>(getX(true)) * 100.0f / static_cast<float>(size.x),
            static_cast<float>(getY(true)) * 100.0f / static_cast<float>(size.y)};
}

void GuiWindow::savePosition()
{
    if (!rememberPosition_)
        return;
    const sf::Vector2f percent = getPositionPercent();
    // A position off the screen, such as one with a negative x, is not stored, so the last good
    // one remains.
    if (isPercent(percent.x) && isPercent(percent.y))
        Configurator::setWindowPosition(name_, {percent.x, percent.y});
}

void GuiWindow::restorePosition()
{
    if (!rememberPosition_)
        return;
    Configurator::WindowPosition position = Configurator::getWindowPosition(name_);
    // Tries the stored position, then the default. If neither is valid, the window stays where the
    // caller had put it.
    if (!isPercent(position)) {
        position = Configurator::getWindowDefaultPosition(name_);
        if (!isPercent(position))
            return;
    }
    const sf::Vector2i size = Gui::getSize();
    // The reverse of getPositionPercent(), cut to whole pixels: 25 percent of 1920 gives 480.
    x_ = static_cast<std::int32_t>(position.x * static_cast<float>(size.x) / 100.0f);
    y_ = static_cast<std::int32_t>(position.y * static_cast<float>(size.y) / 100.0f);
}

// Overwrites the stored position with the default and then applies it through restorePosition().
// Without a valid default nothing changes, neither the stored position nor the window.
void GuiWindow::resetPosition()
{
    if (!rememberPosition_)
        return;
    const Configurator::WindowPosition defaults = Configurator::getWindowDefaultPosition(name_);
    if (!isPercent(defaults))
        return;
    Configurator::setWindowPosition(name_, defaults);
    restorePosition();
}

void GuiWindow::keepInsideScreen()
{
    const sf::Vector2i screen = Gui::getSize();
    const std::int32_t w = getWidth();
    const std::int32_t h = getHeight();
    // A window at least as wide or as high as the screen cannot fit, so it goes to the top left
    // corner, where its title strip is in view.
    if (w >= screen.x || h >= screen.y) {
        x_ = 0;
        y_ = 0;
        return;
    }
    const std::int32_t left = getX(true);
    const std::int32_t top = getY(true);
    const auto inside = [&screen](std::int32_t px, std::int32_t py) {
        return px >= 0 && px <= screen.x && py >= 0 && py <= screen.y;
    };
    const bool topLeft = inside(left, top);
    const bool topRight = inside(left + w, top);
    const bool bottomLeft = inside(left, top + h);
    const bool bottomRight = inside(left + w, top + h);
    // Each branch handles one side whose two corners are both outside. On a screen 1080 high, a
    // window 300 high at y 900 has its lower corners at 1200 and moves to 780.
    if (topLeft && topRight && !bottomLeft && !bottomRight)
        y_ = screen.y - h;
    else if (topLeft && bottomLeft && !topRight && !bottomRight)
        x_ = screen.x - w;
    else if (bottomLeft && bottomRight && !topLeft && !topRight)
        y_ = 0;
    else if (topRight && bottomRight && !topLeft && !bottomLeft)
        x_ = 0;
}

// --- Frame phases -------------------------------------------------------------------------------

void GuiWindow::prepare(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    // Windows with a type of their own fail this test and are not counted here; the other phases
    // do the same.
    if (type_ == GuiType::Window)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    GuiWidget::prepare(elapsed);
}

void GuiWindow::update(const float& elapsed, GuiEvent& event)
{
    // Unlike prepare() and draw(), this phase does not ask whether the window is visible, but it
    // stops at an event that is already handled.
    if (event.isHandled() || !isEnabled())
        return;
    if (type_ == GuiType::Window)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    GuiWidget::update(elapsed, event);
    // A release over an inactive window under the pointer makes it active,
    // unless the pointer lies over the active window.
    if (accessible_ == nullptr || accessible_->getMouseButton() != MouseButton::Up)
        return;
    const sf::Vector2i mouse = Gui::mousePosition();
    if (Gui::widgetContains(Current::active, mouse.x, mouse.y, true) || Current::active == this || !hovered_)
        return;
    // Uses up the release, so it is not acted on a second time.
    accessible_->setMouseButton(MouseButton::None);
    setActive(true);
}

void GuiWindow::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible() || !isActiveOrModal(this))
        return;
    if (type_ == GuiType::Window)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    // Runs before the copy shortcut, so a child that marks the keyboard as processed keeps Ctrl+C
    // for itself.
    GuiWidget::execute(elapsed);
    if (!focused_ || Processed::getKeyboard() || accessible_ == nullptr)
        return;
    if (accessible_->getKeyCode() != sf::Keyboard::C || accessible_->getKeyboardButton() != KeyboardButton::Up
        || !GuiKeyboard::modifiers().control)
        return;
    Gui::setClipboard(trimRight(getDebugText()));
    // Marks the key as used, so that other code checking this flag does not act on the same
    // release.
    Processed::setKeyboard(true, accessible_);
}

void GuiWindow::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::Window)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    // With any other compositor setting, the frame and title are not drawn here and only the base
    // class draws.
    if (compositor_ == Compositor::Simple) {
        GuiFeatureColorizable* colours = getColorizable();
        // The dimming covers the whole layer and is drawn before the window's own background, so
        // the window stays clear on top of it.
        if (isModal() && layerRoot_ != nullptr) {
            sf::Color dim = colours->getBackground();
            dim.a = 127;
            Gui::drawRect(layerRoot_->getX(true), layerRoot_->getY(true), layerRoot_->getWidth(),
                          layerRoot_->getHeight(), dim);
        }
        const sf::Color colour = colours->getCurrent(true, true, true);
        const std::int32_t x = getX(true);
        const std::int32_t y = getY(true);
        const std::int32_t w = getWidth();
        const std::int32_t h = getHeight();
        Gui::drawRect(x, y, w, h + 1, colours->getBackground());
        Gui::drawFrame(x, y, w, h, colour);
        if (readable_ != nullptr && readable_->isEnabled() && !readable_->getLines().empty()) {
            const std::int32_t textWidth = readable_->getWidth();
            // A title that does not fit is replaced as a whole by the ellipsis. In a window 100
            // wide, a text of 95 still fits and one of 96 does not.
            if (textWidth + 4 < w)
                readable_->draw(titleCentred_ ? x + (w - textWidth) / 2 : x + 4, y + 4, colour);
            else if (colour.a != 0)
                Gui::drawText(GuiState::ellipsis(), titleCentred_ ? x + (w - 12) / 2 : x + 4, y + 4, colour, true);
            Gui::drawLine(x, y + titleHeight, x + w, y + titleHeight, colour);
        }
        if (showDragArea_ && draggable_ != nullptr && draggable_->isEnabled() && draggable_->isUseHandle()) {
            // The handle is relative to the window, so the window's own position is added for
            // drawing.
            const sf::IntRect area = draggable_->getHandle();
            Gui::drawRect(x + area.left, y + area.top, area.width, area.height, dragAreaColour);
        }
    }
    // Called last so that the children appear on top of the background and frame.
    GuiWidget::draw(elapsed);
}

std::string GuiWindow::getDebugText() const
{
    if (collectable_ == nullptr || collectable_->isEmpty())
        return "{window:" + name_ + "}";
    const std::string title = getTitle();
    const std::string heading = "Window \"" + (title.empty() ? name_ : title) + "\"";
    // The comparison keeps the unsigned subtraction from wrapping for long headings. A window
    // titled Foo has a heading of 12 characters and gets 53 signs after it.
    const std::size_t fill = heading.size() < 65 ? 65 - heading.size() : 0;
    std::string text = std::string(7, '=') + " BEGIN " + heading + " " + std::string(fill, '=') + "\n";
    for (GuiWidget* child : collectable_->getChildren()) {
        if (child != nullptr)
            text += Gui::debugText(child) + "\n";
    }
    text += std::string(7, '=') + " ENDED " + heading + " " + std::string(fill, '=');
    return text;
}

// --- Title buttons ------------------------------------------------------------------------------

void GuiWindow::onCloseButton(GuiWidgetButton* button, GuiEvent&)
{
    if (button == nullptr)
        return;
    auto* window = dynamic_cast<GuiWindow*>(button->getWindow());
    if (window == nullptr)
        return;
    window->close();
    // The button is still there at this point because close() only queues the window for
    // destruction.
    button->setFocus(false);
}

// The window is only checked, not used. As show() toggles, a second press hides the help again.
void GuiWindow::onHelpButton(GuiWidgetButton* button, GuiEvent&)
{
    if (button == nullptr || dynamic_cast<GuiWindow*>(button->getWindow()) == nullptr)
        return;
    button->setFocus(false);
    if (Gui::InfoHelp != nullptr)
        Gui::InfoHelp->show();
}

// --- Conventions --------------------------------------------------------------------------------

void GuiWindow::runButtonActionForTesting(GuiWidgetButton* button, GuiEvent& event, const ButtonAction& action)
{
    if (button != nullptr)
        button->setFocus(false);
    if (action) {
        // The handler may replace the stored action that this reference points to; running a copy
        // keeps the called function alive until it returns.
        const ButtonAction copy = action;
        copy(button, event);
        return;
    }
    GuiWindowDialog::showButtonNotAssigned(button);
}

// Only reports the release and does not use it up. The caller follows with markShortcutHandled(),
// or the same key can trigger another shortcut.
bool GuiWindow::shortcutReleased(const int& key) const
{
    return accessible_ != nullptr && !Processed::getKeyboard()
           && accessible_->getKeyboardButton() == KeyboardButton::Up && accessible_->getKeyCode() == key;
}

void GuiWindow::markShortcutHandled() { Processed::setKeyboard(true, accessible_); }

GuiWindowDialog* GuiWindow::showError(const std::string& text)
{
    return GuiWindowDialog::showMessage(text, "Error", DialogType::Error, DialogButtons::Default, this, 0.0f);
}

// Two crossing diagonals. The half coordinates lie on pixel centres, which keeps thin lines sharp.
void GuiWindow::paintTitleCloseButton(sf::RenderTarget& target)
{
    paintLines(target, {{1.5f, 2.5f, 11.5f, 12.5f}, {1.5f, 11.5f, 11.5f, 1.5f}});
}

void GuiWindow::installPainters()
{
    const auto painter = [](void (*paint)(sf::RenderTarget&)) {
        // The function pointer is captured by value, so the painter stays valid after this method
        // returns.
        return [paint](AssetImageRender* image) {
            if (sf::RenderTexture* texture = image != nullptr ? image->getRenderTexture() : nullptr) {
                paint(*texture);
                // SFML needs display() after drawing, or the texture does not show what was
                // painted.
                texture->display();
            }
        };
    };
    AssetLoader::setPainter("render_GuiWindowButtonTitleClose", painter(&paintTitleCloseButton));
    AssetLoader::setPainter("render_GuiWindowButtonTitleHelp", painter(&paintTitleHelpButton));
}

// Five separate strokes form a question mark: the top, the right side, the middle bar, the stem
// and the dot.
void GuiWindow::paintTitleHelpButton(sf::RenderTarget& target)
{
    paintLines(target, {{3.5f, 3.5f, 8.5f, 3.5f},
                        {8.5f, 4.5f, 8.5f, 6.5f},
                        {4.5f, 6.5f, 8.5f, 6.5f},
                        {4.5f, 7.5f, 4.5f, 9.5f},
                        {4.5f, 10.5f, 4.5f, 11.5f}});
}

} // namespace CVAClient
