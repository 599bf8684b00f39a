#pragma once
// The debug text that container widgets share (group box, list box, tab
// control, tab item): "{key:name}" while the child list is flagged empty,
// otherwise a begin line, each child's own debug text on a line, and an end
// line, both lines padded with the class's fill character.

#include <string>

namespace CVAClient {

class GuiWidget;

std::string containerDebugText(const GuiWidget& widget, const std::string& key, const std::string& word, char fill,
                               const std::string& title);
// One of the two lines: the fill 7 times, " BEGIN " or " ENDED " (what),
// the header, a blank and the fill up to 65 characters of header; no line
// end.
std::string containerRule(const std::string& header, char fill, const std::string& what);

} // namespace CVAClient
