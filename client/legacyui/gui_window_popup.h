#pragma once
// The popup window of the older interface ("PopupWindow"): a code line and a
// message, opened by the game screen when the connection was lost.
//
// Stand-in: the two texts and the open state; the window base and its
// drawing come with the windows.

#include "client/legacyui/gui_widget.h"

#include <string>

namespace CVClient {

class GuiWindowPopup : public GuiWidget {
public:
    GuiWindowPopup();
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    void setCodeText(std::string text) { codeText = std::move(text); }
    void setMessage(std::string text) { message = std::move(text); }
    void open() { isOpen = true; }

    std::string codeText;
    std::string message;
    bool isOpen = false;
};

} // namespace CVClient
