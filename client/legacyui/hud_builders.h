#pragma once
// Small helpers the HUD's builders share: each creates one widget of the
// older interface on the sheets the HUD uses, adds it to its container
// (with its tooltip where one is given) and registers it under a name where
// one is given. Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <string>

namespace CVClient {
class GuiWidget;
class GuiWidgetButton;
class GuiWidgetContainer;
class GuiWidgetItemSlotCollection;
class GuiWidgetItemSlot;
class GuiWidgetText;
class GuiWidgetTextLong;
class GuiWindow;
class GuiWindowManager;
struct GuiMouseState;
} // namespace CVClient

namespace HudBuild {

using ClickCallback = void (*)(int value);
using SlotCallback = void (*)(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState* mouse);

inline const sf::Color white(255, 255, 255);
inline const sf::Color green(50, 220, 50);
// The windows' yellow (the HUD's own is (255, 255, 0)).
inline const sf::Color windowYellow(255, 235, 100);

// Registers the widget when a registry exists and a name is given.
void name(CVClient::GuiWidget* widget, const char* registeredName);
// A centred window of the HUD's frame: "graphic_frame_big", style 3,
// draggable, in the manager and the root.
CVClient::GuiWindow* centredWindow(const char* registeredName, int w, int h, CVClient::GuiWindowManager* manager,
                                   CVClient::GuiWidgetContainer* root);
// A plain left-aligned text.
CVClient::GuiWidgetText* text(CVClient::GuiWidgetContainer& parent, int x, int y, const std::string& caption,
                              sf::Color colour, const char* registeredName = nullptr);
// A text button (caption width + 16 by 16); with a tooltip added with it.
CVClient::GuiWidgetButton* textButton(CVClient::GuiWidgetContainer& parent, int x, int y, const std::string& caption,
                                      ClickCallback onClick, int value, const char* tooltip = nullptr,
                                      const char* registeredName = nullptr);
// A button of the given size (width + 16 by height).
CVClient::GuiWidgetButton* sizedButton(CVClient::GuiWidgetContainer& parent, int x, int y, int w, int h,
                                       const std::string& caption, ClickCallback onClick, int value,
                                       const char* tooltip = nullptr, const char* registeredName = nullptr);
// An icon button (16 x 16), optionally repeating while held.
CVClient::GuiWidgetButton* iconButton(CVClient::GuiWidgetContainer& parent, int x, int y, int icon,
                                      ClickCallback onClick, int value, bool hold = false,
                                      const char* tooltip = nullptr, const char* registeredName = nullptr);
// A long text wrapped to the width, green.
CVClient::GuiWidgetTextLong* longText(CVClient::GuiWidgetContainer& parent, int x, int y, int width,
                                      const std::string& caption, const char* registeredName = nullptr);
// A slot collection on the "graphic_slot" and "graphic_object" sheets with
// its press and release callbacks.
CVClient::GuiWidgetItemSlotCollection* slots(CVClient::GuiWidgetContainer& parent, int x, int y, int columns,
                                             int rows, int kind, int gap, SlotCallback onPress,
                                             SlotCallback onRelease, const char* registeredName);

} // namespace HudBuild
