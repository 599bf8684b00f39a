/*
 * Puts the children's debug texts, in list order, between two matching rule lines, or gives a
 * short form without children.
 */
#include "client/gui/widget/gui_container_text.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget.h"

namespace CVAClient {

std::string containerDebugText(const GuiWidget& widget, const std::string& key, const std::string& word, char fill,
                               const std::string& title)
{
    // Asked first because getCollectable would create a missing collection, and a debug print must
    // not change the widget.
    if (!widget.hasCollectable())
        return key + widget.getName() + "}";
    // The collection exists: the getter only reads it.
    const GuiFeatureCollectable* children = const_cast<GuiWidget&>(widget).getCollectable();
    if (children->isEmpty())
        return key + widget.getName() + "}";
    const std::string header = word + " \"" + title + "\"";
    std::string text = containerRule(header, fill, "BEGIN") + "\n";
    for (GuiWidget* child : children->getChildren())
        text += Gui::debugText(child) + "\n";
    return text + containerRule(header, fill, "ENDED");
}

std::string containerRule(const std::string& header, char fill, const std::string& what)
{
    // Signed, because a long header would wrap an unsigned difference to a huge count: 20
    // characters leave 45 of fill, 65 or more leave none.
    const auto padding = static_cast<std::ptrdiff_t>(65) - static_cast<std::ptrdiff_t>(header.size());
    const std::string tail = padding > 0 ? std::string(static_cast<std::size_t>(padding), fill) : std::string();
    return std::string(7, fill) + " " + what + " " + header + " " + tail;
}

} // namespace CVAClient
