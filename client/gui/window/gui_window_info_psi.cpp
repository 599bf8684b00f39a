/*
 * Lays the server's psion list out on a fixed grid of labels and rewrites those labels when the
 * list or a check box changes. build creates the grid once. fill then takes the chat side's table,
 * has shownActions filter and order the names against the player's skill levels, and writes the
 * result into the rows, column by column from the top. It adds and removes no widgets; rows left
 * over are emptied. draw uses the count that fill leaves behind to decide on the separators, and
 * the callbacks reach their window through psiOf.
 */
#include "client/gui/window/gui_window_info_psi.h"

#include "client/chat/chat_factory.h"
#include "client/chat/chat_server_lines.h"
#include "client/world/description_tables.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/world/item_levels.h"
#include "client/world/starnet.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

namespace CVAClient {
namespace {

constexpr std::int32_t namedSkills = 27;
// Three columns of this width make up the 930 the window is built with.
constexpr std::int32_t columnWidth = 310;
constexpr std::int32_t rowHeight = 16;
const sf::Color psionColour(210, 40, 150);
const sf::Color maneuverColour(120, 120, 245);
const char* const actionHeaderTooltip = "The maneuver/psion.\nBlue = Maneuver\nMagenta = Psion";
const char* const skillHeaderTooltip =
    "Required skill for this action.\nGreen = Learned\nYellow = Learned right now\nRed = Not learned";
const char* const costHeaderTooltip = "Costs for this action.\nBlue = Maneuver\nMagenta = Psion";

void setForeground(GuiWidget* widget, const sf::Color& colour)
{
    GuiFeatureColorizable* colours = widget->getColorizable();
    colours->setForeground(colour);
    // Switched off together with setting the colour, so that the widget shows the given colour and
    // not the theme's.
    colours->setForegroundUseTheme(false);
}

// The text, its colour and its tooltip (off when empty).
void writeLabel(GuiWidgetLabel* label, const std::string& text, const sf::Color& colour, const std::string& tooltip)
{
    label->setText(text);
    // Sized again for each new text, as draw places the column separators by the right edge of
    // cost labels.
    label->autoSize();
    setForeground(label, colour);
    GuiFeatureTooltip* tip = label->getTooltip();
    tip->setEnabled(!tooltip.empty());
    tip->setText(tooltip);
}

} // namespace

GuiWindowInfoPsi::GuiWindowInfoPsi(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowInfoPsi;
    // Room for all 93 rows at once, so the push_back calls in build need no reallocation.
    rows_.reserve(rowCount);
}

GuiWindowInfoPsi::~GuiWindowInfoPsi() { rows_.clear(); }

// --- Build -------------------------------------------------------------------------------------

void GuiWindowInfoPsi::build()
{
    if (built_)
        return;
    setTitle("Psion list");
    rememberPosition(true, 3.710938f, 11.848958f);
    resize(930, 532, true);

    std::int32_t j = 0;
    std::int32_t base = 122;
    for (std::size_t r = 0; r < rowCount; ++r) {
        // j is the line within a column and base the x of its skill labels. Row 30 is the last
        // line of the first column; row 31 wraps to j = 0 and base 122 + 310 = 432. Rows 0, 31 and
        // 62 thus become the headers.
        if (j > 30) {
            j = 0;
            base += columnWidth;
        }
        const std::int32_t y = rowHeight * j + 3;
        const bool header = j == 0;
        // Makes one label of the current row; the row number in its name keeps it apart from the
        // same label of other rows. Value rows start with the tooltip off, and writeLabel turns it
        // on once fill has a text for it.
        const auto label = [&](const char* prefix, std::int32_t x, const char* text, const char* tooltip) {
            auto* made = create<GuiWidgetLabel>(prefix + std::to_string(r));
            made->setDrawBackground(false);
            setForeground(made, sf::Color::White);
            made->setPosition(x, y);
            made->setText(text);
            made->autoSize();
            if (tooltip != nullptr)
                made->getTooltip()->setText(tooltip);
            else
                made->getTooltip()->setEnabled(false);
            return made;
        };
        PsiRow row;
        row.isHeader = header;
        // The action sits 120 left of base and the cost 100 right of it: x is 2, 122 and 222 in
        // the first column.
        row.actionLabel = label("lblAction", base - 120, header ? "Action" : "ActionValue",
                                header ? actionHeaderTooltip : nullptr);
        row.skillLabel = label("lblSkill", base, header ? "Skill" : "SkillValue", header ? skillHeaderTooltip : nullptr);
        row.costLabel =
            label("lblCost", base + 100, header ? "Cost" : "CostValue", header ? costHeaderTooltip : nullptr);
        row.actionLabel->getClickable()->setOnClick(&GuiWindowInfoPsi::onActionClick);
        rows_.push_back(row);
        ++j;
    }

    btnClose_ = create<GuiWidgetButton>("btnClose");
    btnClose_->setText("Close");
    btnClose_->getTooltip()->setText("Close Psion list window");
    btnClose_->setOnButtonClick(&GuiWindowInfoPsi::onCloseClick);
    btnClose_->setSize(100, 16);
    // Row 30 is the lowest line of the first column, so Close hangs under the grid and the rows
    // must exist before it is placed.
    btnClose_->setPosition((getWidth() - getPaddingLeft() - getPaddingRight() - 100) / 2,
                           rows_[30].costLabel->getY() + rows_[30].costLabel->getHeight() + 6);

    // Each box starts checked, the skill order included, so the first list is sorted by skill
    // although a plain Filters defaults to name order. The handler is attached after that initial
    // check.
    const auto box = [&](const char* name, const sf::Color& colour, const char* tooltip) {
        auto* made = create<GuiWidgetCheckBox>(name);
        made->setChecked(true);
        setForeground(made, colour);
        made->getTooltip()->setText(tooltip);
        made->setOnCheckBoxChecked(&GuiWindowInfoPsi::onFilterChanged);
        return made;
    };
    chkPsion_ = box("chkPsion", psionColour, "Show/Hide psions.");
    chkManeuver_ = box("chkManeuver", maneuverColour, "Show/Hide maneuvers.");
    chkSkill_ = box("chkSkill", sf::Color::Cyan, "Sort by skill/action.");
    chkUnlearned_ = box("chkUnlearned", sf::Color::Red, "Show/Hide unlearned skills.");
    chkCurrent_ = box("chkCurrent", sf::Color::Yellow, "Show/Hide learned skills on current level.");
    chkLearned_ = box("chkLearned", sf::Color::Green, "Show/Hide learned skills.");
    placeBottomRow();

    setBuilt(true);
    updatePosition();
}

void GuiWindowInfoPsi::placeBottomRow()
{
    // Works outward from Close on both sides, each box placed by the edge of the one before it.
    // The order of these lines therefore matters, and Close must already be in place; fill calls
    // this again after moving it.
    const std::int32_t y = btnClose_->getY() + 4;
    chkPsion_->setPosition(btnClose_->getX() - 2 - chkPsion_->getWidth(), y);
    chkManeuver_->setPosition(chkPsion_->getX() - 2 - chkManeuver_->getWidth(), y);
    chkSkill_->setPosition(chkManeuver_->getX() - 2 - chkSkill_->getWidth(), y);
    chkUnlearned_->setPosition(btnClose_->getX() + btnClose_->getWidth() + 6, y);
    chkCurrent_->setPosition(chkUnlearned_->getRight() + 2, y);
    chkLearned_->setPosition(chkCurrent_->getRight() + 2, y);
}

GuiWindowInfoPsi::Filters GuiWindowInfoPsi::getFilters() const
{
    Filters filters;
    // Before the build the box pointers are null, so the defaults are returned.
    if (!built_)
        return filters;
    filters.psion = chkPsion_->isChecked();
    filters.maneuver = chkManeuver_->isChecked();
    filters.unlearned = chkUnlearned_->isChecked();
    filters.current = chkCurrent_->isChecked();
    filters.learned = chkLearned_->isChecked();
    filters.bySkill = chkSkill_->isChecked();
    return filters;
}

// --- List --------------------------------------------------------------------------------------

GuiWindowInfoPsi::SkillLevels GuiWindowInfoPsi::playerSkillLevels()
{
    SkillLevels levels;
    // The integer division drops a started level: a stored 57 counts as level 5.
    for (std::int32_t n = 0; n < namedSkills; ++n)
        levels[skillName(n)] = skills[static_cast<std::size_t>(n)] / 10;
    return levels;
}

std::int32_t GuiWindowInfoPsi::requiredLevel(const std::string& text)
{
    // A level past the int range is held to its end: read as 0, an
    // unreachable requirement showed as "Learned." in green.
    try {
        // out_of_range has to be caught before its base class std::exception, or a huge level
        // would come back as 0. A text of 99999999999 gives INT_MAX, the same with a minus sign
        // INT_MIN.
        return Trellum::convert<int>(text);
    } catch (const std::out_of_range&) {
        return !text.empty() && text.front() == '-' ? INT_MIN : INT_MAX;
    } catch (const std::exception&) {
        return 0;
    }
}

std::vector<std::string> GuiWindowInfoPsi::shownActions(const PsionTable& table, const SkillLevels& levels,
                                                        const Filters& filters)
{
    std::vector<std::string> shown;
    // A std::map hands its names out in byte order, which is the final order unless bySkill is
    // set.
    for (const auto& [name, value] : table) {
        const std::vector<std::string> parts = Trellum::split(value, "|");
        // A server line with fewer than five fields has no skill, level or
        // cost to show: reading them read past the fields and ended the
        // client. Such an action is not listed.
        if (parts.size() < 5)
            continue;
        // Only the two known kinds can be filtered out. An entry of another kind passes, and fill
        // shows it in white as Unknown.
        if ((!filters.maneuver && parts[0] == "Maneuver") || (!filters.psion && parts[0] == "Psion"))
            continue;
        const auto skill = levels.find(parts[1]);
        const std::int32_t level = skill != levels.end() ? skill->second : 0;
        const std::int32_t required = requiredLevel(parts[2]);
        // An entry falls under exactly one of the three cases: level 5 against a required 7 is
        // unlearned, 7 against 7 current, 8 against 7 learned. A skill the player lacks has level
        // 0, so a requirement of 0 makes it current.
        if ((!filters.unlearned && level < required) || (!filters.current && level == required)
            || (!filters.learned && level > required))
            continue;
        shown.push_back(name);
    }
    // The stable sort leaves entries with equal keys in name order. Those that got here have at
    // least five fields, so none of them has the empty key.
    if (filters.bySkill)
        std::stable_sort(shown.begin(), shown.end(),
                         [&table](const std::string& a, const std::string& b) { return compareActions(table, a, b); });
    return shown;
}

void GuiWindowInfoPsi::fill()
{
    if (!built_)
        return;
    const PsionTable& table = psionList();
    const SkillLevels levels = playerSkillLevels();
    const std::vector<std::string> shown = shownActions(table, levels, getFilters());
    // The full number, even beyond the 90 action rows; the loop below then writes only the first
    // 90 names.
    shownCount_ = static_cast<std::int32_t>(shown.size());

    std::size_t next = 0;
    for (PsiRow& row : rows_) {
        if (row.isHeader)
            continue;
        if (next >= shown.size()) {
            writeLabel(row.actionLabel, "", sf::Color::White, "");
            writeLabel(row.costLabel, "", sf::Color::White, "");
            writeLabel(row.skillLabel, "", sf::Color::White, "");
            continue;
        }
        const std::string& name = shown[next++];
        // at finds the name, as it came from this same table. shownActions let through only values
        // of five or more fields, which makes parts[0] to parts[4] valid.
        const std::vector<std::string> parts = Trellum::split(table.at(name), "|");
        // This spelling is also what the description lookup receives and what onActionClick reads
        // back from the label.
        const std::string action = Trellum::capitalizeWords(Trellum::toLower(name), " ");
        std::string kind = "Unknown";
        sf::Color kindColour = sf::Color::White;
        if (parts[0] == "Psion") {
            kind = "Psion";
            kindColour = psionColour;
        } else if (parts[0] == "Maneuver") {
            kind = "Maneuver";
            kindColour = maneuverColour;
        }
        const auto skill = levels.find(parts[1]);
        const std::int32_t level = skill != levels.end() ? skill->second : 0;
        const std::int32_t required = requiredLevel(parts[2]);
        // The same three-way comparison as in shownActions, so the colour agrees with the filter
        // that let the entry through.
        sf::Color status = sf::Color::Green;
        std::string statusText = "Learned.\nYou have: ";
        if (level < required) {
            status = sf::Color::Red;
            statusText = "Unlearned.\nYou have: ";
        } else if (level == required) {
            status = sf::Color::Yellow;
            statusText = "Learned on current level.\nYou have: ";
        }
        writeLabel(row.actionLabel, action, kindColour, getActionDescription(action));
        writeLabel(row.costLabel, parts[3] + " " + parts[4], kindColour, kind);
        writeLabel(row.skillLabel, parts[1] + " " + parts[2], status,
                   statusText + std::to_string(level) + "\nRequired: " + std::to_string(required));
    }

    const bool bySkill = chkSkill_->isChecked();
    // 30 actions fit in one column, 31 need the second and 61 the third; a longer list stays at
    // three.
    const std::int32_t columns = shownCount_ <= 30 ? 1 : shownCount_ <= 60 ? 2 : 3;
    for (std::size_t c = 0; c < 3; ++c) {
        const PsiRow& header = rows_[c * rowsPerColumn];
        // Cyan marks the header of the column the list is ordered by.
        setForeground(header.actionLabel, bySkill ? sf::Color::White : sf::Color::Cyan);
        setForeground(header.skillLabel, bySkill ? sf::Color::Cyan : sf::Color::White);
        const bool used = static_cast<std::int32_t>(c) < columns;
        header.actionLabel->setVisible(used, false);
        header.skillLabel->setVisible(used, false);
        header.costLabel->setVisible(used, false);
    }
    // The width has to be set first: Close is centred in it, and the check boxes are placed by
    // Close. With 20 actions the window shrinks to 310.
    resizeWidth(columnWidth * columns, true);
    btnClose_->setX((getWidth() - getPaddingLeft() - getPaddingRight()) / 2 - btnClose_->getWidth() / 2);
    placeBottomRow();
    updatePosition();
}

// --- Draw --------------------------------------------------------------------------------------

void GuiWindowInfoPsi::draw(const float& elapsed)
{
    if (!isVisible() || !built_)
        return;
    // Counted only while the type is this class's own, so a derived window with another type is
    // not counted here.
    if (type_ == GuiType::WindowInfoPsi)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    GuiWindow::draw(elapsed);
    // The size test guards the fixed row indexes below, which go up to 92.
    if (compositor_ != Compositor::Simple || rows_.size() < rowCount)
        return;
    const sf::Color colour = getColorizable()->getCurrent(true, true, true);
    if (colour.a == 0)
        return;
    const std::int32_t left = getInnerLeft(true);
    const std::int32_t right = getInnerRight(true);
    const std::int32_t top = getInnerTop(true);
    Gui::drawLine(left, top + 15, right, top + 15, colour);
    const std::int32_t bottom = top + 4 + rows_[92].costLabel->getBottom();
    Gui::drawLine(left, bottom, right, bottom, colour);
    // With more than 30 actions row 30 is filled, and the width of its cost text decides where the
    // line stands.
    if (shownCount_ > 30) {
        const std::int32_t x = left + 7 + rows_[30].costLabel->getRight();
        Gui::drawLine(x, top + 1, x, bottom, colour);
    }
    if (shownCount_ > 60) {
        const std::int32_t x = left + 7 + rows_[60].costLabel->getRight();
        Gui::drawLine(x, top + 1, x, bottom, colour);
    }
}

GuiWindowInfoPsi* GuiWindowInfoPsi::psiOf(GuiWidget* widget)
{
    // The static cast below checks nothing itself, so the type is compared first. Null tells the
    // callbacks to do nothing.
    if (widget == nullptr || widget->getWindow() == nullptr
        || widget->getWindow()->getType() != GuiType::WindowInfoPsi)
        return nullptr;
    return static_cast<GuiWindowInfoPsi*>(widget->getWindow());
}

// --- Order -------------------------------------------------------------------------------------

std::string GuiWindowInfoPsi::actionKey(const PsionTable& table, const std::string& name)
{
    // find, never operator[]: sorting must not add names to the table.
    const auto found = table.find(name);
    if (found == table.end())
        return {};
    const std::vector<std::string> fields = Trellum::split(found->second, "|");
    if (fields.size() < 3)
        return {};
    const std::string& skill = fields[1];
    const std::string& level = fields[2];
    // Keys are compared as text, where 10 comes before 9. The zero turns Beam 9 into Beam 09,
    // which sorts ahead of Beam 10.
    bool small = false;
    try {
        small = Trellum::convert<int>(level) <= 9;
    } catch (const std::out_of_range&) {
        small = false; // beyond 32 bits: no single digit
    }
    return skill + " " + (small ? "0" : "") + level;
}

bool GuiWindowInfoPsi::compareActions(const PsionTable& table, const std::string& a, const std::string& b)
{
    return actionKey(table, a) < actionKey(table, b);
}

// --- Callbacks ---------------------------------------------------------------------------------

void GuiWindowInfoPsi::onCloseClick(GuiWidgetButton* button, GuiEvent&)
{
    if (GuiWindowInfoPsi* window = psiOf(button))
        window->hide();
}

void GuiWindowInfoPsi::onFilterChanged(GuiWidgetCheckBox* box, GuiEvent&)
{
    if (GuiWindowInfoPsi* window = psiOf(box))
        window->fill();
}

void GuiWindowInfoPsi::onActionClick(GuiWidget* label, GuiEvent&)
{
    if (psiOf(label) == nullptr || label->getType() != GuiType::WidgetLabel)
        return;
    // Rows that fill left over have an empty text and nothing to ask about.
    const std::string text = static_cast<GuiWidgetLabel*>(label)->getText();
    if (text.empty())
        return;
    // The action's name came from the server: only commands safe for
    // server text may run.
    ChatFactory::execute("/ask " + text, ChatOrigin::Server);
}

} // namespace CVAClient
