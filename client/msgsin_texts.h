#pragma once
// The text and bookkeeping segments' shared pieces: the experience display
// and the seam through which the welcome texts leave the client. The
// handlers are declared with the others in client/msgsin.h.

#include <functional>
#include <string>

// The player's title, as the server last named it.
inline std::string player_title_text;

// Shows the experience progress (skill 45 in 1/1024 of a level) in the four
// experience widgets.
void update_experience_display();

namespace MsgsinHooks {
// Leaves the client ("ERROR:" and "#CC" while logging on); default exitClient.
inline std::function<void()> exitClient;
} // namespace MsgsinHooks

// How often the interface's lists were rebuilt by the handlers: the skill
// list ("skills_list") and the action list ("action_list").
// Stand-in: the handlers will rebuild those widgets; until they are built
// only the counts change.
namespace HudLists {
inline int skillsRebuilt = 0;
inline int actionsRebuilt = 0;
} // namespace HudLists
