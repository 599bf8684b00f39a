#pragma once
// Item views: what the newer interface holds instead of an item record. A
// view either follows the live record of the item list (details that arrive
// later show at once) or keeps a copy of its own (an item that exists only in
// a window). The view turns its item into an information list of labelled,
// explained lines, a tooltip text and a picture, and starts a gimmick item.
//
// Main thread only.

#include "client/world/starnet_items.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidget;

// One line of an item's information list.
struct ItemInfoEntry {
    std::string title;     // the label, or the category's name for a header
    bool category = false; // a header ("Common", "Values", ...): only a title
    std::string help;      // the raw value behind the line, or how it is found
    std::string value;     // what the player reads
};

class Item {
public:
    // A view of a live record (not owned; it outlives the view).
    explicit Item(ItemStructure* live);
    // A view of its own copy of the record.
    explicit Item(const ItemStructure& record);

    // Both empty the description cache.
    void setLive(ItemStructure* live);
    void setCopy(const ItemStructure& record);
    // A copy of the view's own record: the copy it holds, which a live view
    // keeps at a default record.
    ItemStructure copy() const { return copy_; }
    bool isLive() const { return live_ != nullptr; }
    // The record the getters read: the live one, else the copy.
    const ItemStructure& record() const { return live_ ? *live_ : copy_; }

    // Getters and setters, each on the live record when there is one.
    std::int32_t getId() const { return record().id; }
    std::int32_t getType() const { return record().type; }
    std::string getName() const { return record().name; }
    std::int32_t getImageNum() const { return record().image_num; }
    std::int32_t getImageColor() const { return record().image_color; }
    std::int32_t getStackdrop() const { return record().stackdrop; }
    std::int32_t getNum1() const { return record().num1; }
    std::int32_t getNum2() const { return record().num2; }
    std::int32_t getNum3() const { return record().num3; }
    std::int32_t getNum4() const { return record().num4; }
    std::int32_t getNum5() const { return record().num5; }
    std::int32_t getNum6() const { return record().num6; }
    std::int32_t getNum7() const { return record().num7; }
    std::int32_t getNum8() const { return record().num8; }
    std::int32_t getNum9() const { return record().num9; }
    std::int32_t getNum10() const { return record().num10; }
    std::int32_t getNum11() const { return record().num11; }
    std::int32_t getBioex() const { return record().bioex; }
    std::int32_t getPlus() const { return record().plus; }
    std::int32_t getComplexity() const { return record().complexity; }
    std::int32_t getCost() const { return record().cost; }
    std::int32_t getDetail() const { return record().detail; }

    void setId(std::int32_t value) { target().id = value; }
    void setType(std::int32_t value) { target().type = value; }
    void setName(const std::string& value) { target().name = value; }
    void setImageNum(std::int32_t value) { target().image_num = value; }
    void setImageColor(std::int32_t value) { target().image_color = value; }
    void setStackdrop(std::int32_t value) { target().stackdrop = value; }
    void setNum1(std::int32_t value) { target().num1 = value; }
    void setNum2(std::int32_t value) { target().num2 = value; }
    void setNum3(std::int32_t value) { target().num3 = value; }
    void setNum4(std::int32_t value) { target().num4 = value; }
    void setNum5(std::int32_t value) { target().num5 = value; }
    void setNum6(std::int32_t value) { target().num6 = value; }
    void setNum7(std::int32_t value) { target().num7 = value; }
    void setNum8(std::int32_t value) { target().num8 = value; }
    void setNum9(std::int32_t value) { target().num9 = value; }
    void setNum10(std::int32_t value) { target().num10 = value; }
    void setNum11(std::int32_t value) { target().num11 = value; }
    void setBioex(std::int32_t value) { target().bioex = value; }
    void setPlus(std::int32_t value) { target().plus = value; }
    void setComplexity(std::int32_t value) { target().complexity = value; }
    void setCost(std::int32_t value) { target().cost = value; }
    void setDetail(std::int32_t value) { target().detail = value; }

    // The description text, read once (references resolved, escapes
    // expanded) and kept.
    const std::string& getDescription();
    std::string getTypeCode() const { return itemTypeCode(getType()); }
    std::string getTypeName() const { return itemTypeName(getType()); }

    // The information list, built anew on every call.
    std::vector<ItemInfoEntry> getInfo() const;
    // The tooltip: "<quantity>x " for more than one, then the list's lines;
    // "" for id 0.
    std::string toText(std::int32_t quantity) const;
    // Shows the item's picture on the widget: size, frame and tooltip.
    void applyImage(GuiWidget* widget, bool colourFlag, const sf::Color& colour) const;
    // Starts the gimmick of a gimmick item (type 41).
    void useGimmick() const;

private:
    ItemStructure& target() { return live_ ? *live_ : copy_; }

    ItemStructure* live_ = nullptr;
    ItemStructure copy_;
    std::string description_;
    bool describedOnce_ = false;
};

// Uses a temporary view (a gimmick item whose details are known starts its
// gimmick), then deletes it.
void useItem(Item* view);

// The name of an enchantment's attribute 0 .. 22 (22 is ""); "Unknown"
// outside.
std::string enchantAttributeName(std::int32_t n);

// "%1.<decimals>f"; with trim, a text ending in "." and exactly decimals
// zeros loses them and the point (2.5 -> "2.50", 3 -> "3").
std::string formatFloat(double value, std::int32_t decimals, bool trim);

} // namespace CVAClient
