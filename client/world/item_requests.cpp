/*
 * Asks the server for item details the player wants to see and opens the information window once
 * they are known. requestItem adds an entry to a shared list; each pollItemRequests pass reads the
 * detail number of the entry's item and then sends, waits, succeeds or fails, reporting through
 * the entry's callbacks. createItemRequests has to come first, because without a list both calls
 * do nothing.
 */
#include "client/world/item_requests.h"

#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_info_item.h"
#include "client/world/item_view.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/stretch/window_backend.h"
#include "client/world/world.h"
#include "trellum/random.h"

#include <SFML/Window/Keyboard.hpp>

#include <memory>

using CVAClient::ItemRequest;

namespace {

constexpr std::int32_t mostDetailRequestsPerPoll = 40;
constexpr std::int32_t mostWaitingPolls = 20;
// The detail numbers as the poll treats them: 0 is known and 1 is due. Any other value, including
// the 5 and 32 that the poll itself writes, counts as waiting.
constexpr std::int32_t detailKnown = 0;
constexpr std::int32_t detailDue = 1;
constexpr std::int32_t detailDeferred = 5;
constexpr std::int32_t detailSent = 32;

std::unique_ptr<std::vector<std::unique_ptr<ItemRequest>>> requests;

// The request's dialog while it exists.
CVAClient::GuiWindowDialog* dialogOf(const ItemRequest* request)
{
    // The name is empty when the request was made while there was no Gui.
    if (request->dialogName.empty() || CVAClient::Gui::instance() == nullptr)
        return nullptr;
    return CVAClient::Gui::cast<CVAClient::GuiWindowDialog>(
        CVAClient::Gui::findWidget(CVAClient::Gui::layer(1), request->dialogName));
}

void hideDialog(const ItemRequest* request)
{
    if (CVAClient::GuiWindowDialog* dialog = dialogOf(request))
        dialog->close();
}

void showPending(ItemRequest* request)
{
    label_toggle = 0;
    // A dialog the player has closed is not found again, so it stays closed for the rest of the
    // wait.
    CVAClient::GuiWindowDialog* dialog = dialogOf(request);
    if (dialog != nullptr && !dialog->isVisible())
        dialog->show();
}

void showFailed(ItemRequest* request)
{
    label_toggle = 0;
    hideDialog(request);
    if (CVAClient::Gui::instance() == nullptr)
        return;
    CVAClient::Gui::showDialog("An item with the ID #" + std::to_string(request->item->id) + " seems to be not exist!",
                               "Error", CVAClient::DialogType::Error, CVAClient::DialogButtons::Default, nullptr, 0.0F,
                               true);
}

void openInformation(ItemRequest* request)
{
    label_toggle = 0;
    hideDialog(request);
    if (CVAClient::Gui::instance() == nullptr)
        return;
    CVAClient::openItemInformationWindow(request->item);
}

} // namespace

void createItemRequests()
{
    if (!requests)
        requests = std::make_unique<std::vector<std::unique_ptr<ItemRequest>>>();
}

void freeItemRequests() { requests.reset(); }

void destroyItemRequests() { freeItemRequests(); }

bool itemRequestsExistForTesting() { return requests != nullptr; }

std::vector<const ItemRequest*> pendingItemRequestsForTesting()
{
    std::vector<const ItemRequest*> list;
    if (requests)
        for (const auto& request : *requests)
            list.push_back(request.get());
    return list;
}

bool canRequestItems() { return !network_lost() && game_entered != 0; }

void requestItem(std::int32_t id)
{
    if (!requests || !canRequestItems())
        return;
    auto request = std::make_unique<ItemRequest>();
    if (CVAClient::Gui::instance() != nullptr) {
        CVAClient::GuiWindowDialog* dialog = CVAClient::Gui::showDialog(
            "Requesting an item with the ID #" + std::to_string(id) + " from server...", "Info",
            CVAClient::DialogType::Info, CVAClient::DialogButtons::Wait, nullptr, 0.0F, true);
        // Hidden at once; showPending reveals it when the detail request is due. An item already
        // known therefore opens its window without this dialog being shown first.
        dialog->hide();
        request->dialogName = dialog->getName();
    }
    request->item = find_item(id);
    request->onFailed = showFailed;
    request->onReceived = openInformation;
    request->onPending = showPending;
    requests->push_back(std::move(request));
}

void pollItemRequests()
{
    // While the connection is lost, requests stay listed and their wait counts stand still.
    if (!requests || !canRequestItems())
        return;
    std::int32_t sent = 0;
    // By index: a callback may make new requests, which join the end.
    std::size_t index = 0;
    // The list itself is tested on each round because a callback may free it.
    while (requests && index < requests->size()) {
        // This pointer survives growth of the list: the vector moves its unique_ptrs, not the
        // requests they own.
        ItemRequest* request = (*requests)[index].get();
        bool remove = false;
        if (request->item->detail == detailKnown) {
            if (request->onReceived)
                request->onReceived(request);
            remove = true;
        } else if (request->item->detail == detailDue) {
            // Runs before the limit is checked, so a request that is about to be deferred shows
            // its dialog too.
            if (request->onPending)
                request->onPending(request);
            if (sent >= mostDetailRequestsPerPoll) {
                request->item->detail = detailDeferred;
            } else {
                out_request_item(request->item->id);
                ++sent;
                // Another request holding the same record now sees 32 and waits, so the detail is
                // asked for once.
                request->item->detail = detailSent;
            }
        } else if (request->waitCount < mostWaitingPolls) {
            // Polls spent deferred count as well as those after sending, and this loop does not
            // reset the count: 20 polls wait and the next one fails.
            ++request->waitCount;
        } else {
            if (request->onFailed)
                request->onFailed(request);
            remove = true;
        }
        // The callback may have freed the list and this request with it, so neither may be touched
        // after that.
        if (!requests)
            return;
        // After an erase the next request sits at the same index, so the index moves on only when
        // nothing was removed.
        if (remove)
            requests->erase(requests->begin() + static_cast<std::ptrdiff_t>(index));
        else
            ++index;
    }
}

bool isAltPressed()
{
    return windowBackend().keyDown(sf::Keyboard::LAlt) || windowBackend().keyDown(sf::Keyboard::RAlt);
}

bool isShiftPressed()
{
    return windowBackend().keyDown(sf::Keyboard::LShift) || windowBackend().keyDown(sf::Keyboard::RShift);
}

bool isControlPressed()
{
    return windowBackend().keyDown(sf::Keyboard::LControl) || windowBackend().keyDown(sf::Keyboard::RControl);
}
