// Tree helpers of the interface: type tests, ancestors, paths, the feature
// list and the hierarchy dump with its count.

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/widget/gui_widget_label.h"
#include "trellum/text.h"

namespace CVAClient {

bool Gui::isWidget(const GuiWidget* widget) { return widget != nullptr && isWidgetType(widget->getType()); }

bool Gui::isWindow(const GuiWidget* widget) { return widget != nullptr && isWindowType(widget->getType()); }

// Climbs until a widget has no parent and returns that one, which is the widget itself when it has
// none. Null gives null.
GuiWidget* Gui::findLayerRoot(GuiWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    while (widget->getParent() != nullptr)
        widget = widget->getParent();
    return widget;
}

// Climbs from the widget, itself included, to the one that sits directly in the windows layer. A
// button inside a panel of a window gives the window. The layer itself and widgets of other layers
// give null.
GuiWidget* Gui::findWindow(GuiWidget* widget)
{
    for (; widget != nullptr; widget = widget->getParent()) {
        if (widget->getParent() != nullptr && widget->getParent()->isWindowsLayer())
            return widget;
    }
    return nullptr;
}

// Walks upwards and puts each parent's name in front: "ok" inside "panel" inside "root" with "/"
// gives "root/panel/ok". A null widget gives an empty path.
std::string Gui::widgetPath(const GuiWidget* widget, const std::string& separator)
{
    std::string path;
    for (; widget != nullptr; widget = widget->getParent())
        path = path.empty() ? widget->getName() : widget->getName() + separator + path;
    return path;
}

// The name is looked up in layer 0 only, so a widget in another layer is not found by this
// overload.
std::string Gui::widgetPath(const std::string& name, const std::string& separator)
{
    return widgetPath(findWidget(layer(0), name), separator);
}

// Each present feature is added with a separator behind it, and the last separator is trimmed at
// the end: "accessible,clickable," becomes "accessible,clickable".
std::string Gui::featureList(GuiWidget* widget, const std::string& separator)
{
    if (widget == nullptr)
        return "";
    const std::pair<bool, const char*> features[] = {
        {widget->hasAccessible(), "accessible"},   {widget->hasClickable(), "clickable"},
        {widget->hasCollectable(), "collectable"}, {widget->hasColorizable(), "colorizable"},
        {widget->hasDraggable(), "draggable"},     {widget->hasProcessable(), "processable"},
        {widget->hasRanging(), "ranging"},         {widget->hasReadable(), "readable"},
        {widget->hasTexturable(), "texturable"},   {widget->hasTooltip(), "tooltip"},
        {widget->hasWatchable(), "watchable"}};
    std::string list;
    for (const auto& [present, name] : features) {
        if (present)
            list += std::string(name) + separator;
    }
    const auto* label = widget->getType() == GuiType::WidgetLabel ? dynamic_cast<const GuiWidgetLabel*>(widget) : nullptr;
    if (label != nullptr) {
        if (label->hasReadableValue())
            list += "readableValue" + separator;
        if (label->hasWatchableValue())
            list += "watchableValue" + separator;
    }
    return Trellum::trimRight(list, separator);
}

// Counts the widget itself and everything below it. A root with two children, one of which has
// three of its own, gives 1 + 1 + (1 + 3) = 6.
int Gui::countTree(GuiWidget* widget)
{
    if (widget == nullptr)
        return 0;
    if (!widget->hasCollectable() || widget->getCollectable()->isEmpty())
        return 1;
    int count = 1;
    for (GuiWidget* child : widget->getCollectable()->getChildren())
        count += countTree(child);
    return count;
}

int Gui::countTree(const std::string& name)
{
    if (!name.empty())
        return countTree(findWidget(layer(0), name));
    int count = 0;
    for (unsigned index = 0; index < layerCount; ++index)
        count += countTree(layer(index));
    return count;
}

// Level 0 is the outermost call and alone writes the heading and the total. The recursion passes
// level + 1, so children add only their own lines.
std::string Gui::dumpHierarchy(GuiWidget* widget, int level)
{
    std::string text;
    if (level == 0) {
        if (widget == nullptr) {
            text += "=== Hierarchy ================\n";
        } else {
            // The padding shrinks as the name grows: "Menu" gets 11 signs, a name of 15 or more
            // gets none. Without the test the unsigned subtraction would wrap to a huge length.
            const std::string name = widget->getName();
            text += "=== Hierarchy " + name + " " + std::string(name.size() < 15 ? 15 - name.size() : 0, '=') + "\n";
        }
    }
    if (widget != nullptr) {
        // Two spaces per level. A negative level counts as 0, because converted to size_t it would
        // ask for an enormous string.
        text += std::string(static_cast<std::size_t>(std::max(level, 0)) * 2, ' ');
        const std::string head = toString(widget->getType()) + "(\"" + widget->getName() + "\") {" + featureList(widget, ",");
        if (!widget->hasCollectable()) {
            text += "- " + head + "};\n";
        } else {
            GuiFeatureCollectable* children = widget->getCollectable();
            const bool filled = !children->isEmpty();
            text += (filled ? "+ " : "- ") + head + "}";
            if (filled)
                text += ": " + std::to_string(children->getChildren().size()) + "...";
            text += "\n";
            if (filled) {
                for (GuiWidget* child : children->getChildren())
                    text += dumpHierarchy(child, level + 1);
            }
        }
    }
    if (level == 0)
        text += "Total: " + std::to_string(countTree(widget)) + "\n" + std::string(30, '=') + "\n";
    return text;
}

// An empty name dumps the layers one after another. At level 0 each of them gets its own heading
// and total.
std::string Gui::dumpHierarchy(const std::string& name, int level)
{
    if (!name.empty())
        return dumpHierarchy(findWidget(layer(0), name), level);
    std::string text;
    for (unsigned index = 0; index < layerCount; ++index)
        text += dumpHierarchy(layer(index), level);
    return text;
}

} // namespace CVAClient
