#pragma once
// A framed list of options, one row button per option, with one selected
// index. Buttons stand at the position of their index; a removed option
// leaves an empty place, so later buttons keep their places and indexes.
//
// Main thread only.

#include "client/legacyui/gui_widget_button.h"

#include <map>
#include <string>

namespace CVClient {

using SelectCallback = void (*)(int index);

class GuiWidgetSelection : public GuiWidgetButtonGroup {
public:
    GuiWidgetSelection(int x, int y, int w, int h, SelectCallback onSelect, GuiWidget* parent);
    // Deletes the buttons (through the container).
    ~GuiWidgetSelection() override;

    // Draws the frame whatever the visibility, then the buttons 4 and 3
    // pixels in.
    void draw(float elapsed, int parentX, int parentY) override;
    // A pressed button selects its option (without onSelect); the buttons
    // take the mouse at the selection's own position.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // Within the options and the buttons: selected = index, then onSelect.
    void select(int index);
    // A row button at y 12 x index. An index that has an option and a button
    // at its place replaces both; otherwise the button is appended and the
    // option added.
    void addOption(int index, std::string text);
    // clearOptions, then one button per index 0, 1, ... up to the first index
    // the map lacks.
    void setOptions(const std::map<int, std::string>& newOptions);
    // The first index (in order) with exactly this text, else -1.
    int indexOf(const std::string& text) const;
    std::string getOptionText(int index) const;
    std::map<int, std::string> getOptions() const { return options; }
    // The option goes; the button at its place is deleted and leaves an empty
    // place.
    void removeOption(int index);
    // Every option and every button go.
    void clearOptions();
    // The widget keys, then "selected" (without onSelect).
    void loadProperties(Trellum::IniFile& ini, std::string section);

    int totalHeight = 0;
    SelectCallback onSelect = nullptr;
    std::map<int, std::string> options;
    int selected = -1;

private:
    GuiWidgetButton* makeButton(int index, const std::string& text);
};

} // namespace CVClient
