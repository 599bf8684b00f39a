#pragma once
// The desktop clipboard, as plain text of bytes: each byte travels as the
// character of the same number (0..255), and a character above 255 comes back
// as its low byte. Nothing here throws or ends the process: without an X
// display the clipboard is empty and setting it does nothing.

#include <string>

namespace platform {

// The clipboard's text up to its first NUL; "" when it holds no text or
// cannot be read.
std::string getClipboardText();
// Puts the text, up to its first NUL, on the clipboard.
void setClipboardText(const std::string& text);

} // namespace platform
