#pragma once
// The older interface's window for a long text (the Captain's Log).
//
// Stand-in until the window's wrapping, scrolling and drawing are built: it
// keeps its title and text and draws as a plain window.

#include "client/legacyui/gui_window.h"

#include <string>

namespace CVClient {

class GuiWindowTextLong : public GuiWindow {
public:
    // Shows its own text, at (0, 0) on the "graphic_frame_big" sheet.
    GuiWindowTextLong(std::string title, std::string text, int wrapWidth, int lineCount, GuiWindowManager* manager,
                      GuiWidgetContainer* parent);

    // Makes the text the one shown.
    void setText(std::string text) { ownText = std::move(text); }
    std::string getText() const { return ownText; }

    std::string title;
    std::string ownText;
};

} // namespace CVClient
