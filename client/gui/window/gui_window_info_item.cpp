#include "client/gui/window/gui_window_info_item.h"

#include "client/chat/chat_factory.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_client_commands.h"
#include "client/item_view.h"

namespace CVAClient {

GuiWindowInfoItem::GuiWindowInfoItem(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowInfoItem;
    // The player keeps flying while it is active.
    blocksGameInput_ = false;
}

GuiWindowInfoItem::~GuiWindowInfoItem() = default;

void GuiWindowInfoItem::setItem(Item* item)
{
    item_.reset(item);
    if (item_)
        setTitle(item_->getName());
}

void GuiWindowInfoItem::runEditorCommand(const std::string& line)
{
    auto* command = new ChatCommandEditor(new ChatInput(line));
    if (command->matchesName() && command->matchesPrefix())
        command->execute();
    ChatFactory::add(command);
}

} // namespace CVAClient
