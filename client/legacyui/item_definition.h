#pragma once
// The item definition line: the tab-separated text in which the item editor
// exchanges item records with the server's item database files, its header,
// the editor's own table of item type codes and names, the writer and the
// reader. No widget code; any thread.
//
// A line, as written: "#Def_Item", then Id, Type (the type's code), Name,
// Img_Num, Img_Color, Stack, Num1 .. Num9, Cost, Desc (always empty), Num10,
// Num11 and Bioex, each followed by one tab; then CR LF. Numbers are signed
// decimals without padding. The reader accepts a line only when the whole
// line matches the reader's pattern, compiled once for the program's
// lifetime.

#include "client/world/starnet_items.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CVClient {

enum class ItemTypeNameStyle : int {
    Key = 0,      // prefix + key ("weapon")
    UpperKey = 1, // prefix + key with a..z upper-cased
    Display = 2,  // the display name; prefix + upper-cased key for a type without one
    Code = 3,     // the code alone ("WEAP")
};

// The text of a type number in a naming style. Numbers outside the table
// are "UNDEFINED" / "undefined" without a display name.
std::string itemTypeName(std::int32_t type, ItemTypeNameStyle style, const std::string& prefix);
// The type whose code equals the text exactly (case-sensitive); 0 for any
// other text, "UNDEFINED" included.
std::int32_t itemTypeFromName(const std::string& code);

// The header line without its line end: 114 characters, 19 tabs, no
// trailing tab.
inline constexpr const char* itemLineHeader = "! Def_Item\tId\tType\tName\tImg_Num\tImg_Color\tStack\tNum1\tNum2\tNum3\t"
                                              "Num4\tNum5\tNum6\tNum7\tNum8\tNum9\tCost\tDesc\tNum10\tNum11";
inline constexpr const char* itemLineEnd = "\r\n";

// The record's item line with its tab after every field, without the line end.
std::string formatItemLine(const ItemStructure& item);
// Whether the name can stand in a line without shifting columns or splitting
// the line: no tab, CR or LF.
bool itemNameWritable(const std::string& name);

// Result codes of parseItemLine.
inline constexpr int itemLineRead = 0;
inline constexpr int itemLineNoMatch = 1;

// Reads one line (without its line end) into a new record with the record
// defaults; plus and complexity stay 0, detail 1. A number beyond 32 bits
// reads as 0. Returns itemLineRead or itemLineNoMatch; the record is always
// given.
int parseItemLine(const std::string& line, std::unique_ptr<ItemStructure>& record);

} // namespace CVClient
