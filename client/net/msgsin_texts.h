#pragma once
// The text and bookkeeping segments' shared pieces: the experience display
// and the seam through which the welcome texts leave the client. The
// handlers are declared with the others in client/net/msgsin.h.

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
