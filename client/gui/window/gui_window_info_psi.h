#pragma once
// The psion list window ("infoPsi"): the maneuvers and psions of the
// server's last psion list as a table of up to 90 lines in up to three
// columns (action, required skill and level, cost), coloured by kind and by
// the player's own level against the required one. Six check boxes filter
// the list and switch its order; a click on an action asks the server about
// it ("/ask <name>"). The chat side fills and toggles it at the end of a
// listing. Main thread only.

#include "client/gui/window/gui_window.h"

#include <map>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetCheckBox;
class GuiWidgetLabel;

class GuiWindowInfoPsi : public GuiWindow {
public:
    using PsionTable = std::map<std::string, std::string>;
    using SkillLevels = std::map<std::string, std::int32_t>;

    static constexpr std::size_t rowCount = 93;
    static constexpr std::size_t rowsPerColumn = 31;
    static constexpr std::size_t shownMax = 90;

    // One table row: a column's header or one action.
    struct PsiRow {
        bool isHeader = false;
        GuiWidgetLabel* actionLabel = nullptr;
        GuiWidgetLabel* costLabel = nullptr;
        GuiWidgetLabel* skillLabel = nullptr;
    };

    // What the check boxes let through (all at first) and the order (by
    // name at first).
    struct Filters {
        bool psion = true;
        bool maneuver = true;
        bool unlearned = true;
        bool current = true;
        bool learned = true;
        bool bySkill = false;
    };

    explicit GuiWindowInfoPsi(const std::string& name);
    ~GuiWindowInfoPsi() override;

    // The 93 labelled rows, Close and the six check boxes. Once.
    void build() override;
    // The base, then the separator lines of the shown columns.
    void draw(const float& elapsed) override;

    // The chat side's psion list, filtered and ordered by the check boxes,
    // into the table; the window as wide as its used columns. Nothing before
    // the build.
    void fill();
    std::int32_t getShownCount() const { return shownCount_; }
    const std::vector<PsiRow>& getRows() const { return rows_; }
    Filters getFilters() const;

    // --- The list, free of widgets.
    // The player's level (tenths / 10) of each of the 27 named skills.
    static SkillLevels playerSkillLevels();
    // A level text as a number: 0 for "" or no number, the 32-bit ends
    // beyond them.
    static std::int32_t requiredLevel(const std::string& text);
    // The action names the filters let through, in name order, or by
    // actionKey (stable) with bySkill. An entry of fewer than five fields is
    // left out; a skill the player lacks counts as level 0.
    static std::vector<std::string> shownActions(const PsionTable& table, const SkillLevels& levels,
                                                 const Filters& filters);

    // The sort key of an action name by the psion table ("kind|skill|level|
    // cost|status"): skill + " " + level, a level of 9 or less with a
    // leading "0" ("Beam 09"). A name missing from the table, or a value of
    // fewer than three fields, gives "". The table is only read.
    static std::string actionKey(const PsionTable& table, const std::string& name);
    // a goes before b when its key is smaller, byte by byte.
    static bool compareActions(const PsionTable& table, const std::string& a, const std::string& b);

    // --- Callbacks; a widget of another kind of window does nothing.
    // "btnClose": hides the window.
    static void onCloseClick(GuiWidgetButton* button, GuiEvent& event);
    // "chkPsion", "chkManeuver", "chkSkill", "chkUnlearned", "chkCurrent",
    // "chkLearned": fill.
    static void onFilterChanged(GuiWidgetCheckBox* box, GuiEvent& event);
    // "lblAction": a label with a text runs "/ask <text>" as a line built
    // from server text.
    static void onActionClick(GuiWidget* label, GuiEvent& event);

private:
    static GuiWindowInfoPsi* psiOf(GuiWidget* widget);
    // Close centred, the check boxes beside it.
    void placeBottomRow();

    GuiWidgetButton* btnClose_ = nullptr;
    GuiWidgetCheckBox* chkCurrent_ = nullptr;
    GuiWidgetCheckBox* chkLearned_ = nullptr;
    GuiWidgetCheckBox* chkManeuver_ = nullptr;
    GuiWidgetCheckBox* chkPsion_ = nullptr;
    GuiWidgetCheckBox* chkSkill_ = nullptr;
    GuiWidgetCheckBox* chkUnlearned_ = nullptr;
    std::int32_t shownCount_ = 0;
    std::vector<PsiRow> rows_;
};

} // namespace CVAClient
