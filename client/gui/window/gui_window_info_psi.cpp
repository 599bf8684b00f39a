#include "client/gui/window/gui_window_info_psi.h"

#include "client/chat/chat_factory.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <stdexcept>
#include <vector>

namespace CVAClient {

GuiWindowInfoPsi* GuiWindowInfoPsi::psiOf(GuiWidget* widget)
{
    if (widget == nullptr || widget->getWindow() == nullptr
        || widget->getWindow()->getType() != GuiType::WindowInfoPsi)
        return nullptr;
    return static_cast<GuiWindowInfoPsi*>(widget->getWindow());
}

// --- Order -------------------------------------------------------------------------------------

std::string GuiWindowInfoPsi::actionKey(const PsionTable& table, const std::string& name)
{
    // find, never operator[]: sorting must not add names to the table.
    const auto found = table.find(name);
    if (found == table.end())
        return {};
    const std::vector<std::string> fields = Trellum::split(found->second, "|");
    if (fields.size() < 3)
        return {};
    const std::string& skill = fields[1];
    const std::string& level = fields[2];
    bool small = false;
    try {
        small = Trellum::convert<int>(level) <= 9;
    } catch (const std::out_of_range&) {
        small = false; // beyond 32 bits: no single digit
    }
    return skill + " " + (small ? "0" : "") + level;
}

bool GuiWindowInfoPsi::compareActions(const PsionTable& table, const std::string& a, const std::string& b)
{
    return actionKey(table, a) < actionKey(table, b);
}

// --- Callbacks ---------------------------------------------------------------------------------

void GuiWindowInfoPsi::doClose(GuiWidgetButton* button, GuiEvent&)
{
    if (GuiWindowInfoPsi* window = psiOf(button))
        window->hide();
}

void GuiWindowInfoPsi::doFilter(GuiWidgetCheckBox* box, GuiEvent&)
{
    if (GuiWindowInfoPsi* window = psiOf(box))
        window->fill();
}

void GuiWindowInfoPsi::doAction(GuiWidget* label, GuiEvent&)
{
    if (psiOf(label) == nullptr || label->getType() != GuiType::WidgetLabel)
        return;
    const std::string text = static_cast<GuiWidgetLabel*>(label)->getText();
    if (text.empty())
        return;
    // The action's name came from the server: only commands safe for
    // server text may run.
    ChatFactory::execute("/ask " + text, ChatOrigin::Server);
}

} // namespace CVAClient
