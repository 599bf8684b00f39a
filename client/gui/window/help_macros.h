#pragma once
// The macros of the help pages: "{name}" replaced by a value of the
// character, a fixed notice, a folder of the installation, a fact of the
// page's own tree node or a list of the game's team. 33 names, replaced in
// a fixed order, each only when present; a value inserted by an earlier
// step is expanded by the later steps only. Unknown names stay as written.
//
// The character's texts come from the server: any "[&" in them is written
// "[ &", so no such value forms a link in a help page.

#include <cstdint>
#include <string>

namespace CVAClient {

// What the macros know of the page's node.
struct HelpMacroNode {
    std::uint64_t id = 0;
    std::uint32_t depth = 0;
    std::string label;
    std::string name;
    std::string tooltip;
    std::string filePath;
    std::int64_t fileChanged = 0;
    std::int64_t fileSize = 0;
    // Every node of the owning tree, and those without children.
    std::uint64_t count = 0;
    std::uint64_t pages = 0;
    // The breadcrumb ("Help > Gameplay > Map").
    std::string title;
};

// "Debug macros:", 13 "=", then `name = "{name}"` per macro.
std::string helpDebugMacros();

// The text with its macros filled in; a text without "{" comes back as it is.
std::string expandHelpMacros(const std::string& text, const HelpMacroNode& node);

} // namespace CVAClient
