// Builds one window of the newer interface with a grid of item slots, puts
// an item into the first slot, drags it onto the second with synthetic mouse
// events and saves the window as a picture. Run it under xvfb-run -a:
//
//   gui_slots_demo --screenshot slots.png
//
// It prints the grid, the callbacks of the move and where the item is.
// Exit codes: 0 done, 1 no window or the picture could not be saved, 2 bad
// arguments.

#include "demo_support.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/asset/sprite_sheet.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_host.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/window/gui_window.h"
#include "client/world/item_view.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/render_target.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"
#include "support/gui_events.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace CVAClient;

// The frame window's place and size serve twice: to lay it out and to cut it out of the picture of
// the whole render window.
constexpr int windowX = 20;
constexpr int windowY = 20;
constexpr int windowWidth = 200;
constexpr int windowHeight = 150;

// The real window, with the mouse the demo moves instead of the player's.
class DemoHost final : public GuiHost {
public:
    // Keeps only a reference, so the render window has to outlive the host; main declares it first
    // for that reason.
    explicit DemoHost(sf::RenderWindow& window) : window_(window) {}
    sf::Vector2u getSize() const override { return window_.getSize(); }
    sf::Vector2i getMousePosition() const override { return mouse_; }
    bool isLeftButtonDown() const override { return leftDown_; }
    sf::RenderWindow* getRenderWindow() const override { return &window_; }

    // Moves the mouse with the event and holds the left button from a press
    // to a release.
    void follow(const sf::Event& event)
    {
        // Press and release carry their own position, so the mouse is right even without a move
        // event before them. runFrame() calls this before it queues the event, so the interface
        // already finds the new state when it processes it.
        if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased) {
            mouse_ = {event.mouseButton.x, event.mouseButton.y};
            leftDown_ = event.type == sf::Event::MouseButtonPressed;
        } else if (event.type == sf::Event::MouseMoved) {
            mouse_ = {event.mouseMove.x, event.mouseMove.y};
        }
    }

private:
    sf::RenderWindow& window_;
    sf::Vector2i mouse_;
    bool leftDown_ = false;
};

// Gives the item slots their pictures without a real image file: an asset is registered under the
// name "graphic_object", and its sheet is then replaced by a generated strip of numbered 32-pixel
// tiles.
void addObjectStrip()
{
    AssetProvider::create();
    auto* asset = AssetFactory::create<AssetImageStrip>("graphic_object");
    asset->setFileName("graphic_object");
    AssetProvider::queue(asset);
    AssetProvider::loadQueued();
    // Done after loadQueued(), so that loading cannot replace the generated sheet again. Deleting
    // a null pointer does nothing, so it does not matter whether the loading made a sheet.
    delete asset->spriteSheet;
    asset->spriteSheet = new SpriteSheet();
    asset->spriteSheet->buildPages(testsupport::makeNumberedStrip(32, 20), 32);
}

// The quantity is printed for an empty slot too, which shows whether it was cleared along with the
// item. An item with id 4000 and quantity 12 reads "item=4000 quantity=12".
std::string slotText(const GuiWidgetItemSlot* slot)
{
    const std::string quantity = " quantity=" + std::to_string(slot->getQuantity());
    if (slot->getItem() == nullptr)
        return "empty" + quantity;
    return "item=" + std::to_string(slot->getItem()->getId()) + quantity;
}

} // namespace

int main(int argc, char** argv)
{
    std::string screenshot;
    if (!guidemo::parseArguments(argc, argv, screenshot)) {
        std::cerr << "usage: gui_slots_demo [--screenshot file.png]\n";
        return 2;
    }
    // Checked before the render window is made, so a missing display ends in a plain message and
    // exit code 1.
    if (!testsupport::holdDisplay()) {
        std::cerr << "no display: run under xvfb-run -a\n";
        return 1;
    }
    init_game_variables(); // the glyph widths
    SpriteSheet font;
    guidemo::useGlyphFont(font);
    addObjectStrip();

    sf::RenderWindow window(sf::VideoMode(1024, 704), "gui_slots_demo");
    DemoHost host(window);
    Gui::initialize(host);
    // Makes the text use the bitmap font set up above, so the picture does not depend on a font
    // file.
    Gui::trueTypeFont = false;

    auto* frameWindow = Gui::create<GuiWindow>("demo", "slots");
    frameWindow->resize(windowWidth, windowHeight, false);
    frameWindow->show();
    frameWindow->setPosition(windowX, windowY);
    frameWindow->setActive(true);
    auto* panel = frameWindow->create<GuiWidgetPanelItemSlot>("pnl");
    panel->setPosition(10, 24);
    panel->createSlots(10, 4, 2);

    ItemStructure record;
    record.id = 4000;
    record.name = "Probe";
    // An index into the strip made by addObjectStrip(), so it has to stay below 20.
    record.image_num = 5;
    record.image_color = 0;
    GuiWidgetItemSlot* first = panel->getSlot(0);
    GuiWidgetItemSlot* second = panel->getSlot(1);
    // The quantity belongs to the slot and not to the item record, so a move has to carry both
    // across. The demo keeps no pointer to the item and does not delete it itself.
    first->setItem(new Item(record), 12);

    std::vector<std::string> calls;
    // Makes the callbacks that are asked before a step; returning true lets the move go on. Only
    // the pointer to the name is captured, which is enough for string literals. The list is
    // captured by reference and must live until the interface is shut down.
    auto note = [&calls](const char* what) {
        return [&calls, what](GuiWidgetItemSlot*, GuiWidgetItemSlot*, Item*) {
            calls.emplace_back(what);
            return true;
        };
    };
    // The counterpart for callbacks that are told about a finished step and return nothing, so
    // they cannot stop it.
    auto told = [&calls](const char* what) {
        return [&calls, what](GuiWidgetItemSlot*, GuiWidgetItemSlot*, Item*) { calls.emplace_back(what); };
    };
    // The moving and sending callbacks sit on the source slot and the receiving ones on the
    // target, so the printed list shows the order in which the two ends are called.
    first->setOnMoving(note("doMoving"));
    first->setOnSending(note("doSending"));
    second->setOnReceiving(note("doReceiving"));
    first->setOnMoved(told("doMoved"));
    first->setOnSent(told("doSent"));
    second->setOnReceived(told("doReceived"));

    // Mouse events use render window coordinates, so the position is asked for with true; without
    // it the slot would not count the panel's and the window's offsets. Adding 16, half a 32-pixel
    // tile, aims inside the slot and not at its edge.
    const int fromX = first->getX(true) + 16;
    const int fromY = first->getY(true) + 16;
    const int toX = second->getX(true) + 16;
    const int toY = second->getY(true) + 16;
    namespace events = testsupport::events;
    const auto follow = [&host](const sf::Event& event) { host.follow(event); };
    // An empty frame first lets the new widgets go through one full pass. Press, move and release
    // then get a frame each, so that the drag can start, travel and end in separate passes, and
    // two more empty frames let the result settle and be drawn.
    guidemo::runFrame(window, {}, follow);
    guidemo::runFrame(window, {events::press(fromX, fromY)}, follow);
    guidemo::runFrame(window, {events::move(toX, toY)}, follow);
    guidemo::runFrame(window, {events::release(toX, toY)}, follow);
    guidemo::runFrame(window, {}, follow);
    guidemo::runFrame(window, {}, follow);

    std::cout << "panel: " << panel->getWidth() << "x" << panel->getHeight() << " slots=" << panel->getSlotCount()
              << "\n";
    std::cout << "slot4: " << panel->getSlot(4)->getX() << "," << panel->getSlot(4)->getY() << "\n";
    std::cout << "move:";
    for (const std::string& call : calls)
        std::cout << " " << call;
    std::cout << "\n";
    std::cout << "slot0: " << slotText(first) << "\n";
    std::cout << "slot1: " << slotText(second) << "\n";
    // After a completed drop nothing should be left on the mouse, so "none" is expected here.
    std::cout << "drag: " << (Current::drag == nullptr ? "none" : Current::drag->getName()) << "\n";

    int status = 0;
    if (!screenshot.empty()) {
        sf::Texture texture;
        sf::Image cut;
        if (texture.create(window.getSize().x, window.getSize().y)) {
            // runFrame() never calls display(), so the last frame is still in the back buffer that
            // update() copies. The texture has the window's size because update() needs room for
            // all of it.
            texture.update(window);
            const sf::Image whole = texture.copyToImage();
            cut.create(windowWidth, windowHeight);
            cut.copy(whole, 0, 0, sf::IntRect(windowX, windowY, windowWidth, windowHeight));
        }
        // If the texture could not be created, cut is still 0 x 0 and the failure is reported
        // below instead of an empty file being written.
        if (cut.getSize().x != 0 && cut.saveToFile(screenshot)) {
            std::cout << "screenshot: " << screenshot << "\n";
        } else {
            std::cerr << "could not save " << screenshot << "\n";
            status = 1;
        }
    }
    // The widgets go first, while the assets, the font sheet and the window they use still exist.
    Gui::shutdown();
    AssetProvider::destroy();
    // The global pointer refers to the local font, which is destroyed when main returns.
    setBitmapFontSheet(nullptr);
    window.close();
    return status;
}
