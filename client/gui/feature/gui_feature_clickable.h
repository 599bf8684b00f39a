#pragma once
// Decides when a widget has been clicked, by a mouse button or a key, from
// the owner's accessible state, and fires one click callback in the Execute
// phase. A click is armed while a press that began over the owner is held
// with the pointer over it, registered on the matching release over it, and
// fired (or taken with consumeClick) in the same frame's Execute.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_enums.h"
#include "client/gui/gui_event.h"

#include <functional>
#include <utility>

namespace CVAClient {

class GuiFeatureClickable : public GuiFeature {
public:
    using Callback = std::function<void(GuiWidget*, GuiEvent&)>;

    explicit GuiFeatureClickable(GuiWidget* owner) : GuiFeature(owner) {}
    ~GuiFeatureClickable();

    void updateMouse(const float& elapsed, GuiEvent& event);
    void updateKeyboard(const float& elapsed, GuiEvent& event);
    void execute(const float& elapsed);

    void setOnClick(Callback callback) { onClick_ = std::move(callback); }
    Callback getOnClick() const { return onClick_; }
    // The key that clicks; -1 any key. Enter (58) by default.
    void setClickKey(const int& key) { clickKey_ = key; }
    int getClickKey() const { return clickKey_; }
    // The button that clicks; None any button. Left by default.
    void setClickButton(const MouseButtonKey& button) { clickButton_ = button; }
    MouseButtonKey getClickButton() const { return clickButton_; }
    // The copy of the event that completed the click.
    GuiEvent& getEvent() { return clickEvent_; }
    // Whether a click was pending; clears it.
    bool consumeClick();
    bool isArmed() const { return armed_; }

private:
    void registerClick(GuiEvent& event, bool up, bool matches);

    int clickKey_ = 58;
    MouseButtonKey clickButton_ = MouseButtonKey::Left;
    GuiEvent clickEvent_;
    Callback onClick_;
    bool armed_ = false;
    bool clicked_ = false;
};

} // namespace CVAClient
