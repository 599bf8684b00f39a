#pragma once
// The graphical message box: a small window titled with the caption, with an
// icon, the text and a row of buttons, that waits for the user's choice.
// Enter (or Space) takes the focused button, the first one at the start; Tab
// and the arrow keys move the focus; Escape, closing the window and a console
// control event (platform/console.h) dismiss the box; Y and N answer a Yes/No
// box.

#include "platform/message_box.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Whether a box window can be shown: the X display opens and a font for the
// text is installed.
bool canShowMessageBoxWindow();

// Shows the box and waits for the answer; no value when the window could not
// be made.
std::optional<MessageBoxAnswer> showMessageBoxWindow(const MessageBoxRequest& request);

// The answers of the buttons, left to right.
std::vector<MessageBoxAnswer> buttonAnswers(MessageBoxButtons buttons);

// The answer of Escape and of closing the window: Cancel, No, or OK for a box
// with the one button.
MessageBoxAnswer dismissAnswer(MessageBoxButtons buttons);

// The font file the box uses; "" when none of the usual ones is installed.
std::string messageBoxFontPath();

} // namespace platform
