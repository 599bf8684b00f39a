/*
 * Rebuilds the skill and action rows from the global game tables, and turns presses on action rows
 * into command lines. Each refill empties its list first, so it can be repeated whenever the
 * tables change. Presses depend on state shared with the mouse code: onButton sets Hud::rightClick
 * and counts Hud::clickDelay down, while selectedActionName holds the action that a second press
 * runs.
 */
#include "client/legacyui/hud_lists.h"

#include "client/chat/chat_factory.h"
#include "client/config/action_slots.h"
#include "client/world/description_tables.h"
#include "client/world/item_levels.h"
#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_widget_container_scrollable.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_slot_callbacks.h"
#include "client/world/starnet.h"
#include "client/stretch/game_window.h"
#include "client/world/world.h"

#include <algorithm>

namespace {

// The skills the list shows: the named ones.
constexpr std::int32_t listedSkills = 27;
constexpr std::int32_t plainActionKind = 3;

struct SkillGroup {
    const char* header;
    const char* category;
};
constexpr SkillGroup skillGroups[] = {
    {"         ---- Combat ----", "Com"},
    {"        ---- Technical ----", "Tec"},
    {"         ---- Psionic ----", "Psi"},
    {"        ---- Xenological ----", "Xen"},
};

// The skill value of the number; 0 outside the table.
std::int32_t skillValue(std::int32_t number)
{
    if (number < 0 || static_cast<std::size_t>(number) >= skills.size())
        return 0;
    return skills[static_cast<std::size_t>(number)];
}

// A skill of 0 hides its actions, even those of level 1. Otherwise a tenth of the skill must reach
// the level: a value of 45 shows levels up to 4 but not 5, while level 1 already shows at a value
// of 3.
bool actionShown(const PlayerAction& action)
{
    const std::int32_t value = skillValue(action.skill);
    if (value == 0)
        return false;
    return value / 10 >= action.level || action.level == 1;
}

// Runs a line made of an action name: the name came from the server, so
// the line never runs a command of the client itself.
void runActionLine(const char* prefix, const std::string& name)
{
    CVAClient::ChatFactory::execute(prefix + name, CVAClient::ChatOrigin::Server);
}

} // namespace

void fill_skill_list(CVClient::GuiWidgetContainerScrollable* list)
{
    if (list == nullptr)
        return;
    list->clearChildren();
    for (const SkillGroup& group : skillGroups) {
        list->addChild(new CVClient::GuiWidgetTextSkill(group.header, nullptr));
        for (std::int32_t i = 0; i < listedSkills; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (skillGroup(i) != group.category || skill_potentials[at] <= 0)
                continue;
            const std::string name = skillName(i);
            // The row is given the addresses of the table entries, so both tables must outlive it.
            auto* line = new CVClient::GuiWidgetTextSkill(name, &modified_skills[at], &skill_potentials[at], nullptr);
            line->tooltipMaxWidth = 500;
            line->setTooltipText(getSkillDescription(name));
            list->addChild(line);
        }
    }
}

void fill_action_list(CVClient::GuiWidgetContainerScrollable* list)
{
    if (list == nullptr)
        return;
    list->clearChildren();
    for (const PlayerAction* action = playerActions; action != nullptr; action = action->next) {
        if (!actionShown(*action))
            continue;
        auto* line = new CVClient::GuiWidgetAction(action->name, nullptr);
        if (list->rowCallback != nullptr)
            line->setOnSelect(list->rowCallback);
        // The height is added before the row is moved, so the offset includes the row itself:
        // starting from a contentHeight of 0, two rows of height 12 are moved down by 12 and 24.
        if (list->stackChildren == 1) {
            list->contentHeight += line->h;
            line->y += list->contentHeight;
        }
        // Naming the base class bypasses virtual dispatch, so the base version adds the row, whose
        // offset is already worked out here.
        list->CVClient::GuiWidgetContainer::addChild(line);
    }
}

void refill_skill_list() { fill_skill_list(find_widget<CVClient::GuiWidgetContainerScrollable>("skills_list")); }

void refill_action_list() { fill_action_list(find_widget<CVClient::GuiWidgetContainerScrollable>("action_list")); }

void action_list_item_clicked(const std::string& name)
{
    if (Hud::clickDelay > 0) {
        // A copy, so the text stays the same while the command line runs.
        const std::string selected = selectedActionName;
        for (const PlayerAction* action = playerActions; action != nullptr; action = action->next)
            if (action->name == selected) {
                // The selection runs only if it is still in the action list; otherwise nothing is
                // sent, yet the selection and the delay are cleared all the same.
                runActionLine(action->type == plainActionKind ? "/" : "/CAST ", selected);
                break;
            }
        selectedActionName.clear();
        Hud::clickDelay = 0;
    } else {
        // The clamp keeps the shift valid; speeds 0 to 3 give a delay of 20, 10, 5 or 2.
        Hud::clickDelay = 20 >> std::clamp(GameScreen::systemSpeed, 0, 3);
    }
    if (Hud::rightClick != 0)
        for (const PlayerAction* action = playerActions; action != nullptr; action = action->next)
            if (action->name == name)
                runActionLine("/ASK ", action->name);
}
