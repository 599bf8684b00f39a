#pragma once
// The message dialog: the one shared "dialog" window and the separate
// dialogs of Gui::showDialog. Its texts, buttons and time-out grow here.

#include "client/gui/window/gui_window.h"

#include <cstdint>

namespace CVAClient {

enum class DialogType : std::int32_t { Default = 0, Error, Info, Normal, OK, Question, Warning };
enum class DialogButtons : std::int32_t {
    Default = 0, RetryCancel, RetryContinueCancel, Submit, SubmitCancel, Wait, YesNo, YesNoCancel, Input
};

class GuiWindowDialog : public GuiWindow {
public:
    explicit GuiWindowDialog(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowDialog; }
    void build() override
    {
        built_ = true;
        activateOnShow_ = true;
    }

    // Takes the text and title (an empty title becomes "Dialog") and shows
    // the dialog; returns it.
    GuiWindowDialog* open(const std::string& text, const std::string& title, DialogType type,
                          DialogButtons buttons, GuiWidget* owner, const float& timeout);

    std::string getText() const { return text_; }

private:
    std::string text_;
};

} // namespace CVAClient
