/*
 * Builds a fixed-width window of stacked, collapsible panels and fills their labels and bars from
 * GuiProfiler and the Current pointers. build creates the widgets once and layoutPanels stacks
 * them by their expanded flags; a title click reaches togglePanel, which flips one flag and runs
 * layoutPanels again. On a draw with profiling on, inspect and the show methods write fresh
 * values, and those that belong to a collapsible panel return early while it is closed. inspect
 * also passes a newly seen widget to hookWidget, whose loggers feed the log that showLog reads
 * back. The arrays filled in build are read by position, so their order there and in the show
 * methods must agree.
 */
#include "client/gui/window/gui_window_profiler.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "trellum/text.h"

#include <cstdio>

namespace CVAClient {
namespace {

// The outer width; layoutPanels takes the left and right padding off it to get the width of the
// panels.
constexpr std::int32_t windowWidth = 700;
// Used both between the rows inside a panel and between the stacked panels, and counted into
// expandedHeight for each row.
constexpr std::int32_t profilerRowGap = 3;

// The widget names of one panel and its title, with the title text for the open and the closed
// state.
struct PanelText {
    const char* panel;
    const char* title;
    const char* open;
    const char* closed;
};
// Indexed by PanelIndex, so the rows must stay in the order of that enum. togglePanel also finds
// the clicked panel by the first column, so those names have to be distinct.
constexpr std::array<PanelText, GuiWindowProfiler::PanelCount> panelTexts = {{
    {"panActive", "lblActiveTitle", "- Active", "+ Active..."},
    {"panCalls", "lblCallsTitle", "- Calls", "+ Calls..."},
    {"panFocus", "lblFocusTitle", "- Focus", "+ Focus..."},
    {"panHover", "lblHoverTitle", "- Hover", "+ Hover..."},
    {"panLog", "lblLogTitle", "- Log", "+ Log..."},
    {"panProcess", "lblProcessTitle", "- Process", "+ Process..."},
}};

// Both tables run in the order of GuiProfiler::Phase from value 1 on: entry 0 is phase 1. The
// captions are shown, the names become part of the widget names.
const char* const phaseCaptions[4] = {"1. Prepare = ", "2. Update = ", "3. Execute = ", "4. Draw = "};
const char* const phaseNames[4] = {"Prepare", "Update", "Execute", "Draw"};

// Fills a format that must hold exactly two %s. The result is cut to 1023 characters, since
// snprintf keeps the last byte for the terminator, so a long widget name shortens the text and
// does not overrun the buffer.
std::string formatText(const char* format, const std::string& a, const std::string& b)
{
    char text[1024];
    std::snprintf(text, sizeof(text), format, a.c_str(), b.c_str());
    return text;
}

// A list item's caption as the log may show it: an obfuscated one as "***",
// or a hidden text (a password offered in a list) would reach the GUI log and
// the Log panel in the clear.
std::string loggableCaption(GuiWidgetLabel* item)
{
    if (item == nullptr)
        return "";
    if (item->hasReadable() && item->getReadable()->isObfuscated())
        return "***";
    return item->getText();
}

// Where the pointer was at the event: a button or move event carries it, an
// event without one (a drop noticed when the button was found up) reads the
// pointer now.
sf::Vector2i eventPosition(const GuiEvent& event)
{
    // The event is a union, so its type decides which member may be read; each case touches only
    // the member that belongs to it.
    const sf::Event& raw = event.getEvent();
    switch (raw.type) {
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased: return {raw.mouseButton.x, raw.mouseButton.y};
    case sf::Event::MouseMoved: return {raw.mouseMove.x, raw.mouseMove.y};
    case sf::Event::MouseWheelScrolled: return {raw.mouseWheelScroll.x, raw.mouseWheelScroll.y};
    default: return Gui::mousePosition();
    }
}

// Gives lines such as type::onDragMove("name") @ 120 x 45, where the type is the text of toString.
// The tag in what is free text: hookWidget passes onDragEnter for the drag start and onDragLeave
// for the drop.
std::string dragText(GuiWidget* widget, const GuiEvent& event, const char* what)
{
    const sf::Vector2i mouse = eventPosition(event);
    return toString(widget->getType()) + "::" + what + "(\"" + widget->getName() + "\") @ " + std::to_string(mouse.x)
           + " x " + std::to_string(mouse.y);
}

// A title label that opens and closes its panel when clicked.
void makeClickable(GuiWidgetLabel* title)
{
    title->getAccessible()->setEnabled(true);
    GuiFeatureClickable* clickable = title->getClickable();
    clickable->setEnabled(true);
    // The handler is static and gets only the clicked label, so togglePanel finds its window
    // through the label's parents.
    clickable->setOnClick(&GuiWindowProfiler::togglePanel);
}

} // namespace

GuiWindowProfiler::GuiWindowProfiler(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowProfiler;
    setCloseButtonVisible(true);
}

// The vector holds plain pointers; clearing it forgets the labels and destroys none of them.
GuiWindowProfiler::~GuiWindowProfiler() { logLines_.clear(); }

// The row has to be 0 to 3 and is not checked. For Calls, Log and Process the result is null,
// because build fills inspections_ for Active, Focus and Hover alone.
GuiWidgetLabel* GuiWindowProfiler::getInspectLabelForTesting(const PanelIndex& index, const int& row) const
{
    return inspections_[index].values[static_cast<std::size_t>(row)];
}

// Creates an empty panel with its title and works out both heights. expandedHeight starts as the
// part above the first row, and whoever adds rows must add their heights to it. With a title 12
// high it starts at 3 + 12 + 3 = 18, and four rows of the same height bring it to 18 + 4 * 15 =
// 78.
GuiWindowProfiler::Panel GuiWindowProfiler::makePanel(const std::string& name, const std::string& titleName)
{
    Panel made;
    made.panel = create<GuiWidgetPanel>(name);
    made.panel->getColorizable()->setEnabled(true);
    made.panel->setPadding(3);
    made.title = create<GuiWidgetLabel>(titleName, made.panel);
    made.title->setPosition(0, 0);
    made.title->setText("+");
    // Sized before the two heights below are worked out, since both read the title's height.
    made.title->autoSize();
    makeClickable(made.title);
    made.expandedHeight = 3 + made.title->getHeight() + profilerRowGap;
    made.collapsedHeight = made.panel->getPaddingTop() + made.panel->getPaddingBottom() + made.title->getHeight();
    return made;
}

// The value stays "?" until a show method or inspect writes it, so a row that nothing has filled
// yet can be told from one that reads zero.
GuiWidgetLabel* GuiWindowProfiler::makeRowLabel(GuiWidget* parent, const std::string& name, const std::string& caption)
{
    auto* label = create<GuiWidgetLabel>(name, parent);
    label->setText(caption);
    label->setValue("?");
    return label;
}

// Adds the four rows that inspect fills, in the order Name, Count, Features, Path. The index must
// name a panel that makePanel has already made, because the rows are parented to it and its
// expandedHeight grows with them.
void GuiWindowProfiler::buildInspection(const PanelIndex& index, const std::string& prefix)
{
    Panel& panel = panels_[index];
    static const char* const rows[4][2] = {
        {"Name", "- Name"}, {"Count", "- Count"}, {"Features", "- Features"}, {"Path", "- Path"}};
    std::int32_t y = panel.title->getHeight() + profilerRowGap;
    for (std::size_t i = 0; i < 4; ++i) {
        GuiWidgetLabel* label = makeRowLabel(panel.panel, "lbl" + prefix + rows[i][0], rows[i][1]);
        label->setTextMinWidth(75);
        label->setPosition(8, y);
        // Rows start hidden because panels start closed; layoutPanels shows them when the panel
        // opens.
        label->setVisible(false, false);
        inspections_[index].values[i] = label;
        y += label->getHeight() + profilerRowGap;
        panel.expandedHeight += label->getHeight() + profilerRowGap;
    }
}

void GuiWindowProfiler::build()
{
    if (built_)
        return;
    setTitle("Profiler");
    rememberPosition(true, 12.109375f, 40.234375f);
    setPadding(19, 2, 2, 2);

    // Each panel is made first and then given its rows in the same pass, so its expandedHeight is
    // complete before layoutPanels reads it below.
    for (int i = 0; i < PanelCount; ++i) {
        const PanelText& text = panelTexts[static_cast<std::size_t>(i)];
        panels_[static_cast<std::size_t>(i)] = makePanel(text.panel, text.title);
        if (i == Active)
            buildInspection(Active, "Active");
        if (i == Focus)
            buildInspection(Focus, "Focus");
        if (i == Hover)
            buildInspection(Hover, "Hover");
        if (i == Calls) {
            Panel& panel = panels_[Calls];
            std::int32_t y = panel.title->getHeight() + profilerRowGap;
            const char* const kinds[2][2] = {{"Feature", "- Features"}, {"Widget", "- Widgets"}};
            for (std::size_t row = 0; row < 2; ++row) {
                auto* title = create<GuiWidgetLabel>(std::string("lblCalls") + kinds[row][0] + "Title", panel.panel);
                title->setText(kinds[row][1]);
                title->setPosition(8, y);
                callsTitles_[row] = title;
                std::int32_t x = 83;
                for (std::size_t phase = 0; phase < 4; ++phase) {
                    GuiWidgetLabel* label = makeRowLabel(
                        panel.panel, std::string("lblCalls") + kinds[row][0] + phaseNames[phase], phaseCaptions[phase]);
                    label->setTextMinWidth(0);
                    label->setValueDirection(1);
                    label->setValueMinWidth(32);
                    label->setPosition(x, y);
                    // The next label starts 5 behind the right edge of this one, so the value
                    // width has to be set before this line. A label ending at 190 puts the next at
                    // 195.
                    x = label->getRight() + 5;
                    // Features take slots 0 to 3 and widgets 4 to 7: row 1 with phase 2 lands in
                    // slot 6, the widget calls of Execute. showCalls relies on this layout.
                    calls_[row * 4 + phase] = label;
                }
                y += title->getHeight() + profilerRowGap;
                panel.expandedHeight += title->getHeight() + profilerRowGap;
            }
        }
        if (i == Log) {
            Panel& panel = panels_[Log];
            const std::int32_t step = panel.title->getHeight() + profilerRowGap;
            for (int k = 1; k <= 5; ++k) {
                auto* line = create<GuiWidgetLabel>("lblLogLine" + std::to_string(k), panel.panel);
                line->setText("- ");
                // This comes to k times step, one step being a title height plus the gap. With a
                // title 12 high the step is 15, so the lines sit at 15, 30, 45, 60 and 75.
                line->setPosition(8, step + (k - 1) * step);
                logLines_.push_back(line);
                panel.expandedHeight += step;
            }
        }
        if (i == Process) {
            Panel& panel = panels_[Process];
            struct Row {
                const char* label;
                const char* caption;
                const char* bar;
            };
            const Row rows[9] = {
                {"lblProcessCpuProcess", "- Client CPU usage", "prgProcessCpuProcess"},
                {"lblProcessMemoryPhysicalProcess", "- Client physical RAM usage", "prgProcessMemoryPhysicalProcess"},
                {"lblProcessMemoryVirtualProcess", "- Client virtual RAM usage", "prgProcessMemoryVirtualProcess"},
                {"lblProcessCpuUsage", "- Total CPU usage", "prgProcessCpuUsage_"},
                {"lblProcessMemoryPhysicalUsage", "- Total physical RAM usage", "prgProcessMemoryPhysicalUsage"},
                {"lblProcessMemoryPhysicalTotal", "- Total physical RAM", nullptr},
                {"lblProcessMemoryVirtualUsage", "- Total virtual RAM usage", "prgProcessMemoryVirtualUsage"},
                {"lblProcessMemoryVirtualTotal", "- Total virtual RAM", nullptr},
                {"lblProcessMemoryVideoTotal", "- Total video RAM", nullptr},
            };
            std::int32_t y = panel.title->getHeight() + profilerRowGap;
            // Bars are numbered apart from rows, because the rows holding a total have none. Rows
            // 0 to 4 get bars 0 to 4 and row 6 gets bar 5; showProcess addresses them by these
            // numbers.
            std::size_t bar = 0;
            for (std::size_t row = 0; row < 9; ++row) {
                GuiWidgetLabel* label = makeRowLabel(panel.panel, rows[row].label, rows[row].caption);
                label->setTextMinWidth(230);
                label->setValueDirection(1);
                label->setValueMinWidth(100);
                label->setPosition(8, y);
                process_[row] = label;
                if (rows[row].bar != nullptr) {
                    auto* progress = create<GuiWidgetProgressBar>(rows[row].bar, panel.panel);
                    progress->setPosition(344, y);
                    progress->setSize(327, 8);
                    progress->setPadding(1);
                    bars_[bar++] = progress;
                }
                y += label->getHeight() + profilerRowGap;
                panel.expandedHeight += label->getHeight() + profilerRowGap;
            }
        }
    }

    statsPanel_ = create<GuiWidgetPanel>("panStats");
    statsPanel_->getColorizable()->setEnabled(true);
    statsPanel_->setPadding(3);
    statsTitle_ = create<GuiWidgetLabel>("lblStatsTitle", statsPanel_);
    statsTitle_->setText("- Stats");
    statsTitle_->setPosition(0, 0);
    makeClickable(statsTitle_);
    const char* const statNames[5] = {"lblStatsDeltaTime", "lblStatsDrawCalls", "lblStatsTitle",
                                      "lblStatsShaderCalls", "lblStatsState"};
    const char* const statCaptions[5] = {"deltaTime = ", "drawCalls = ", "FPS = ", "shaderCalls = ", "State = "};
    // Starts to the right of the title; from there each label is placed 5 behind the one before
    // it, as in the Calls rows.
    std::int32_t x = 58;
    for (std::size_t i = 0; i < 5; ++i) {
        GuiWidgetLabel* label = makeRowLabel(statsPanel_, statNames[i], statCaptions[i]);
        label->setValueDirection(1);
        label->setValueMinWidth(48);
        label->setPosition(x, 0);
        x = label->getRight() + 5;
        stats_[i] = label;
    }

    // Must come after the stats panel is created, as layoutPanels returns at once without one and
    // the panels would keep no position or size.
    layoutPanels();
    resize(getWidth(), getHeight(), true);
    // Placed after the layout has set the width, since it hangs on the right edge: 700 - 16 = 684.
    // The negative y lifts it out of the content area into the space above the panels.
    if (closeButton_ != nullptr)
        closeButton_->setPosition(getWidth() - 16, -17);
    setBuilt(true);
    updatePosition();
}

// Restacks everything from the top, so opening one panel pushes down those below it. With six
// closed panels of height 18 and a gap of 3, each takes 21 and the stats panel lands at 126.
// Calling it before build has made the stats panel does nothing.
void GuiWindowProfiler::layoutPanels()
{
    if (statsPanel_ == nullptr)
        return;
    const std::int32_t width = windowWidth - getPaddingLeft() - getPaddingRight();
    std::int32_t y = 0;
    for (int i = 0; i < PanelCount; ++i) {
        Panel& panel = panels_[static_cast<std::size_t>(i)];
        const PanelText& text = panelTexts[static_cast<std::size_t>(i)];
        panel.panel->setPosition(0, y);
        panel.panel->setWidth(width);
        panel.panel->setHeight(panel.expanded ? panel.expandedHeight : panel.collapsedHeight);
        panel.title->setText(panel.expanded ? text.open : text.closed);
        // The Log panel only has its lines shown or hidden; its own enabled and visible state is
        // left alone, so it needs none of the restoring done for the other panels below.
        if (i == Log) {
            for (GuiWidgetLabel* line : logLines_)
                line->setVisible(panel.expanded, false);
        } else if (panel.expanded) {
            panel.panel->setEnabled(true, true);
            panel.panel->setVisible(true, true);
        } else {
            // Closing hides and disables the panel with all its children, then brings back just
            // the panel and its title. The order matters: the sweeping calls have to come first,
            // or they would undo the single ones.
            panel.panel->setEnabled(false, true);
            panel.panel->setVisible(false, true);
            panel.panel->setVisible(true, false);
            panel.title->setVisible(true, false);
            // Left disabled with the rest, the title would take no click and
            // a closed panel could never be opened again.
            panel.panel->setEnabled(true, false);
            panel.title->setEnabled(true, false);
        }
        y = panel.panel->getY() + panel.panel->getHeight() + profilerRowGap;
    }
    statsPanel_->setPosition(0, y);
    statsPanel_->setSize(width, panels_[Log].collapsedHeight);
    // The y values count from below the window's top padding, so that padding is added here along
    // with 2 for the lower edge. With the stats panel at 126, 18 high, and a top padding of 19,
    // the height is 126 + 18 + 19 + 2 = 165.
    resize(windowWidth, statsPanel_->getY() + statsPanel_->getHeight() + getPaddingTop() + 2, false);
    updatePosition();
}

void GuiWindowProfiler::togglePanel(GuiWidget* label, GuiEvent&)
{
    GuiWidget* panel = label != nullptr ? label->getParent() : nullptr;
    GuiWidget* window = panel != nullptr ? panel->getParent() : nullptr;
    // The type check is what makes the cast below valid. A label that is null, or is not two
    // levels below a profiler window, is ignored.
    if (window == nullptr || window->getType() != GuiType::WindowProfiler)
        return;
    auto* profiler = static_cast<GuiWindowProfiler*>(window);
    for (int i = 0; i < PanelCount; ++i) {
        // The stats panel is not in the table, so a click on its title matches nothing and changes
        // nothing.
        if (panel->getName() == panelTexts[static_cast<std::size_t>(i)].panel) {
            profiler->panels_[static_cast<std::size_t>(i)].expanded =
                !profiler->panels_[static_cast<std::size_t>(i)].expanded;
            profiler->layoutPanels();
            return;
        }
    }
}

// Safe to repeat on the same widget: a logger set earlier counts as a set callback and is not
// replaced. The loggers capture nothing and use only their arguments, so they do not depend on
// this window staying alive.
void GuiWindowProfiler::hookWidget(GuiWidget* widget)
{
    if (widget == nullptr)
        return;
    switch (widget->getType()) {
    case GuiType::WidgetButton: {
        auto* button = static_cast<GuiWidgetButton*>(widget);
        if (!button->getOnButtonClick())
            button->setOnButtonClick([](GuiWidgetButton* b, GuiEvent&) {
                GuiProfiler::log("GuiWidgetButton::onButtonClick(\"" + b->getName() + "\")");
            });
        break;
    }
    case GuiType::WidgetCheckBox: {
        auto* box = static_cast<GuiWidgetCheckBox*>(widget);
        if (!box->getOnCheckBoxChecked())
            box->setOnCheckBoxChecked([](GuiWidgetCheckBox* b, GuiEvent&) {
                GuiProfiler::log("GuiWidgetCheckBox::onCheckBoxChecked(\"" + b->getName() + "\") "
                                 + (b->isChecked() ? "checked" : "unchecked"));
            });
        break;
    }
    case GuiType::WidgetImage: {
        auto* image = static_cast<GuiWidgetImage*>(widget);
        if (!image->getOnImageClick())
            image->setOnImageClick([](GuiWidgetImage* i, GuiEvent&) {
                GuiProfiler::log("GuiWidgetImage::onImageClick(\"" + i->getName() + "\")");
            });
        break;
    }
    case GuiType::WidgetListBox: {
        auto* list = static_cast<GuiWidgetListBox*>(widget);
        if (!list->getOnListBoxSelect())
            list->setOnListBoxSelect([](GuiWidgetListBox* l, GuiEvent&) {
                GuiWidgetLabel* item = l->getSelectedItem();
                char text[1024];
                // Logs the list name, the selected index, and the item's name and caption, with
                // empty strings when no item is selected. The caption goes through
                // loggableCaption, which masks hidden text, and the whole line is cut to 1023
                // characters.
                std::snprintf(text, sizeof(text), "GuiWidgetListBox::onListBoxSelect(\"%s\") #%d '%s' = '%s'",
                              l->getName().c_str(), l->getSelectedIndex(),
                              item != nullptr ? item->getName().c_str() : "", loggableCaption(item).c_str());
                GuiProfiler::log(std::string(text));
            });
        break;
    }
    default: break;
    }
    // Dragging is a feature and not a widget type, so it is checked for all types, including those
    // the switch passes over.
    if (!widget->hasDraggable())
        return;
    GuiFeatureDraggable* draggable = widget->getDraggable();
    if (!draggable->getOnDragStart())
        draggable->setOnDragStart(
            [](GuiWidget* w, GuiEvent& event) { GuiProfiler::log(dragText(w, event, "onDragEnter")); });
    if (!draggable->getOnDrop())
        draggable->setOnDrop(
            [](GuiWidget* w, GuiEvent& event) { GuiProfiler::log(dragText(w, event, "onDragLeave")); });
    if (!draggable->getOnMove())
        draggable->setOnMove([](GuiWidget* w, GuiEvent& event, const int&, const int&) {
            GuiProfiler::log(dragText(w, event, "onDragMove"));
        });
}

// Refills the four rows only when the widget differs from the last one shown, so Count, Features
// and Path are as they were at that moment and do not follow later changes. A closed panel returns
// before slot.last is touched; on opening, the rows are therefore refilled if the widget changed
// meanwhile and are still right if it did not.
void GuiWindowProfiler::inspect(Inspection& slot, const PanelIndex& index, GuiWidget* current)
{
    if (!panels_[index].expanded || current == slot.last)
        return;
    slot.last = current;
    // With no current widget the rows go back to "?", so the details of the previous one do not
    // linger.
    if (current == nullptr) {
        for (GuiWidgetLabel* label : slot.values)
            label->setValue("?");
        return;
    }
    hookWidget(current);
    slot.values[0]->setValue(formatText("%s(\"%s\")", toString(current->getType()), current->getName()));
    slot.values[1]->setValueFormat("%d", Gui::countTree(current));
    slot.values[2]->setValue(Gui::featureList(current, ", "));
    slot.values[3]->setValue(Gui::widgetPath(current, " < "));
}

void GuiWindowProfiler::showCalls()
{
    if (!panels_[Calls].expanded)
        return;
    for (std::size_t phase = 0; phase < 4; ++phase) {
        // The phase values start at 1 while the label slots start at 0, so slot 0 asks for phase
        // 1.
        const auto which = static_cast<GuiProfiler::Phase>(phase + 1);
        calls_[phase]->setValueFormat("%d", GuiProfiler::getFeatureCount(which));
        calls_[4 + phase]->setValueFormat("%d", GuiProfiler::getWidgetCount(which));
    }
}

void GuiWindowProfiler::showLog()
{
    if (!panels_[Log].expanded)
        return;
    const std::vector<std::string> entries = GuiProfiler::getLog(5);
    std::size_t remaining = entries.size();
    for (std::size_t line = logLines_.size(); line-- > 0;) {
        if (remaining > 0)
            logLines_[line]->setText("- " + entries[--remaining]);
        else
            logLines_[line]->setText("-");
    }
}

// Writes by the row and bar numbers given out in build, so a row added or moved there has to be
// followed here.
void GuiWindowProfiler::showProcess()
{
    if (!panels_[Process].expanded)
        return;
    const double cpuProcess = GuiProfiler::getCpuProcess();
    const double cpuUsage = GuiProfiler::getCpuUsage();
    const unsigned long long physicalProcess = GuiProfiler::getMemoryPhysicalProcess();
    const unsigned long long physicalTotal = GuiProfiler::getMemoryPhysicalTotal();
    const unsigned long long physicalUsage = GuiProfiler::getMemoryPhysicalUsage();
    const unsigned long long virtualProcess = GuiProfiler::getMemoryVirtualProcess();
    const unsigned long long virtualTotal = GuiProfiler::getMemoryVirtualTotal();
    const unsigned long long virtualUsage = GuiProfiler::getMemoryVirtualUsage();
    process_[0]->setValueFormat("%0.2f%%", cpuProcess);
    process_[1]->setValue(Trellum::formatByteSizeBinary(physicalProcess));
    process_[2]->setValue(Trellum::formatByteSizeBinary(virtualProcess));
    process_[3]->setValueFormat("%0.2f%%", cpuUsage);
    process_[4]->setValue(Trellum::formatByteSizeBinary(physicalUsage));
    process_[5]->setValue(Trellum::formatByteSizeBinary(physicalTotal));
    process_[6]->setValue(Trellum::formatByteSizeBinary(virtualUsage));
    process_[7]->setValue(Trellum::formatByteSizeBinary(virtualTotal));
    // Nothing reports the video memory.
    bars_[0]->getRanging()->set<double>(0.0, cpuProcess, 100.0, true);
    // Memory bars run from 0 to the machine's total, for the client's share as well: 2 GiB used of
    // 8 GiB fills a quarter. The processor bars run from 0 to 100 percent.
    bars_[1]->getRanging()->set<unsigned long long>(0, physicalProcess, physicalTotal, true);
    bars_[2]->getRanging()->set<unsigned long long>(0, virtualProcess, virtualTotal, true);
    bars_[3]->getRanging()->set<double>(0.0, cpuUsage, 100.0, true);
    bars_[4]->getRanging()->set<unsigned long long>(0, physicalUsage, physicalTotal, true);
    bars_[5]->getRanging()->set<unsigned long long>(0, virtualUsage, virtualTotal, true);
}

void GuiWindowProfiler::showStats()
{
    stats_[0]->setValueFormat("%0.3f", static_cast<double>(GuiProfiler::getDeltaTime()));
    stats_[1]->setValueFormat("%d", GuiProfiler::getDrawCalls());
    stats_[2]->setValueFormat("%0.2f", static_cast<double>(GuiProfiler::getFps()));
    stats_[3]->setValueFormat("%d", GuiProfiler::getShaderCalls());
    // One letter for each Current pointer, a capital when it is set and a small letter when it is
    // null: "aFHmt" means that focus and hover are set and active, modal and tooltip are not.
    stats_[4]->setValueFormat("%c%c%c%c%c", Current::active != nullptr ? 'A' : 'a', Current::focus != nullptr ? 'F' : 'f',
                              Current::hover != nullptr ? 'H' : 'h', Current::modal != nullptr ? 'M' : 'm',
                              Current::tooltip != nullptr ? 'T' : 't');
}

void GuiWindowProfiler::draw(const float& elapsed)
{
    if (!built_ || !isVisible())
        return;
    // Counted only under this exact type, so a derived class that changes type_ is not counted
    // here.
    if (type_ == GuiType::WindowProfiler)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    GuiWindow::draw(elapsed);
    // The base drawing above runs regardless; with profiling off the labels just keep their last
    // values.
    if (!GuiProfiler::isEnabled())
        return;
    inspect(inspections_[Active], Active, Current::active);
    showCalls();
    inspect(inspections_[Focus], Focus, Current::focus);
    inspect(inspections_[Hover], Hover, Current::hover);
    showLog();
    showProcess();
    showStats();
}

} // namespace CVAClient
