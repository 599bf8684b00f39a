#pragma once
// The psionics information window, hidden and unbuilt when created. Its
// widgets grow here; its callbacks and the order of its action names are
// here already.

#include "client/gui/window/gui_window.h"

#include <map>
#include <string>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetCheckBox;

class GuiWindowInfoPsi : public GuiWindow {
public:
    using PsionTable = std::map<std::string, std::string>;

    explicit GuiWindowInfoPsi(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowInfoPsi; }

    void build() override { buildShell(); }

    // Stand-in: the list is not built yet; fill counts the requests to
    // fill it again, as the check boxes make them.
    void fill() { ++fills_; }
    int getFillCount() const { return fills_; }

    // The sort key of an action name by the psion table ("kind|skill|level|
    // cost|status"): skill + " " + level, a level of 9 or less with a
    // leading "0" ("Beam 09"). A name missing from the table, or a value of
    // fewer than three fields, gives "". The table is only read.
    static std::string actionKey(const PsionTable& table, const std::string& name);
    // a goes before b when its key is smaller, byte by byte.
    static bool compareActions(const PsionTable& table, const std::string& a, const std::string& b);

    // --- Callbacks; a widget of another kind of window does nothing.
    // "btnClose": hides the window.
    static void doClose(GuiWidgetButton* button, GuiEvent& event);
    // "chkPsion", "chkManeuver", "chkSkill", "chkUnlearned", "chkCurrent",
    // "chkLearned": fill.
    static void doFilter(GuiWidgetCheckBox* box, GuiEvent& event);
    // "lblAction": a label with a text runs "/ask <text>" as a line built
    // from server text.
    static void doAction(GuiWidget* label, GuiEvent& event);

private:
    static GuiWindowInfoPsi* psiOf(GuiWidget* widget);

    int fills_ = 0;
};

} // namespace CVAClient
