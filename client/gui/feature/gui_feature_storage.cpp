/*
 * Ends the values a widget keeps under integer keys and turns their type codes into text. The
 * header's templates create the values and put them into items_ as raw owning pointers. Both clear
 * and the destructor delete them, so a pointer from a getter must not be used after either.
 */
#include "client/gui/feature/gui_feature_storage.h"

#include "client/gui/gui.h"

namespace CVAClient {

GuiFeatureStorage::GuiFeatureStorage(GuiWidget* owner) : GuiFeature(owner) {}

GuiFeatureStorage::~GuiFeatureStorage()
{
    // The vector would drop its raw pointers without deleting what they point to, so the values go
    // before the member does.
    clear();
    owner_ = nullptr;
}

void GuiFeatureStorage::clear()
{
    for (auto entry = items_.begin(); entry != items_.end(); ++entry) {
        ItemValue* item = entry->second;
        if (item != nullptr) {
            // The check needs Bool to stay the first storable code and VectorUnsignedShort the
            // last: 1 to 27 pass, None (0) does not.
            const auto code = static_cast<std::int32_t>(item->getType());
            if (code < static_cast<std::int32_t>(ItemType::Bool)
                || code > static_cast<std::int32_t>(ItemType::VectorUnsignedShort)) {
                // Only a value made outside the getters can carry such a code.
                Gui::error("Unknown GuiFeatureStorage::ItemType!", false, __FILE__, __LINE__);
            } else {
                // Each value dies as its own type, through the virtual
                // destructor.
                delete item;
            }
            entry->second = nullptr;
        }
    }
    // The entries must go too: find answers null for a key whose entry holds null, but makes a
    // fresh value for a missing key.
    items_.clear();
}

std::string GuiFeatureStorage::toString(const ItemType& type)
{
    switch (type) {
    case ItemType::None: return "None";
    case ItemType::Bool: return "Bool";
    case ItemType::Char: return "Char";
    case ItemType::Color: return "Color";
    case ItemType::Double: return "Double";
    case ItemType::Float: return "Float";
    case ItemType::Int: return "Int";
    case ItemType::Long: return "Long";
    case ItemType::LongDouble: return "LongDouble";
    case ItemType::LongLong: return "LongLong";
    case ItemType::Short: return "Short";
    case ItemType::String: return "String";
    case ItemType::UnsignedChar: return "UnsignedChar";
    case ItemType::UnsignedInt: return "UnsignedInt";
    case ItemType::UnsignedLong: return "UnsignedLong";
    case ItemType::UnsignedLongLong: return "UnsignedLongLong";
    case ItemType::UnsignedShort: return "UnsignedShort";
    case ItemType::VectorDouble: return "VectorDouble";
    case ItemType::VectorFloat: return "VectorFloat";
    case ItemType::VectorInt: return "VectorInt";
    case ItemType::VectorLong: return "VectorLong";
    case ItemType::VectorLongDouble: return "VectorLongDouble";
    case ItemType::VectorLongLong: return "VectorLongLong";
    case ItemType::VectorShort: return "VectorShort";
    case ItemType::VectorUnsignedInt: return "VectorUnsignedInt";
    case ItemType::VectorUnsignedLong: return "VectorUnsignedLong";
    case ItemType::VectorUnsignedLongLong: return "VectorUnsignedLongLong";
    case ItemType::VectorUnsignedShort: return "VectorUnsignedShort";
    }
    // Reached only by a number cast to ItemType that matches no enumerator.
    return "Unknown";
}

} // namespace CVAClient
