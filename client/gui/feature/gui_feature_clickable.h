#pragma once
// Decides when a widget has been clicked, by a mouse button or by a key, from
// the owner's accessible state, and fires one click callback in the Execute
// phase. A press that began over the owner arms it while the pointer stays
// over the owner; the matching release over the owner registers the click.
// Each mouse event is judged where it happened, not where the pointer is
// when the frame reads it.
// A press of the click key on the focused owner arms the keyboard path, so
// Enter clicks a focused button.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_enums.h"
#include "client/gui/gui_event.h"

#include <functional>
#include <utility>

namespace CVAClient {

class GuiFeatureClickable : public GuiFeature {
public:
    using Callback = std::function<void(GuiWidget*, GuiEvent&)>;

    // Clicks with Enter and the left button.
    explicit GuiFeatureClickable(GuiWidget* owner);
    ~GuiFeatureClickable();

    void updateMouse(const float& elapsed, GuiEvent& event);
    void updateKeyboard(const float& elapsed, GuiEvent& event);
    // Fires a pending click: focus to the owner, then the callback.
    void execute(const float& elapsed);

    void setOnClick(Callback callback) { onClick_ = std::move(callback); }
    Callback getOnClick() const { return onClick_; }
    // -1: any key.
    void setClickKey(const int& key) { clickKey_ = key; }
    int getClickKey() const { return clickKey_; }
    // None: any button.
    void setClickButton(const MouseButtonKey& button) { clickButton_ = button; }
    MouseButtonKey getClickButton() const { return clickButton_; }
    // The copy of the event that completed the last click.
    GuiEvent& getEvent() { return clickEvent_; }
    // Whether a click was pending; clears it.
    bool consumeClick();

private:
    void registerClick(GuiEvent& event, const bool& up, const bool& matches, const bool& armed);

    int clickKey_ = 58;
    MouseButtonKey clickButton_ = MouseButtonKey::Left;
    GuiEvent clickEvent_;
    Callback onClick_;
    bool armed_ = false;
    bool clicked_ = false;
    // The click key went down on the focused owner; cleared by a click and
    // by any other key event.
    bool keyArmed_ = false;
};

} // namespace CVAClient
