#pragma once
// Typed values stored on a widget under integer keys: the values the
// interface itself does not model (a diagram's samples and statistics, an
// action bar's slot numbers). Each value is an object of its own, tagged
// with the code of its type; a key holds at most one value.
//
// get<T>(key) makes a value on first use (0, false, (0, 0, 0, 0), "" or an
// empty vector) and returns the same object afterwards; a key that holds a
// value of another type gives null and keeps that value. The vector getters
// take no key: they use key 0, shared with each other and with a scalar
// stored under 0, so one storage holds at most one vector.
//
// A returned pointer stays valid until clear or the owner's destruction.
// The enabled flag of the feature base is never consulted. Main thread only.

#include "client/gui/feature/gui_feature.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace CVAClient {

class GuiFeatureStorage : public GuiFeature {
public:
    enum class ItemType : std::int32_t {
        None = 0,
        Bool,
        Char,
        Color,
        Double,
        Float,
        Int,
        Long,
        LongDouble,
        LongLong,
        Short,
        String,
        UnsignedChar,
        UnsignedInt,
        UnsignedLong,
        UnsignedLongLong,
        UnsignedShort,
        VectorDouble,
        VectorFloat,
        VectorInt,
        VectorLong,
        VectorLongDouble,
        VectorLongLong,
        VectorShort,
        VectorUnsignedInt,
        VectorUnsignedLong,
        VectorUnsignedLongLong,
        VectorUnsignedShort,
    };

    // The base of every stored value.
    class ItemValue {
    public:
        ItemValue(GuiFeatureStorage* storage, ItemType type, std::int32_t key)
            : key(key), storage(storage), type(type)
        {
        }
        virtual ~ItemValue() { storage = nullptr; }
        ItemValue(const ItemValue&) = delete;
        ItemValue& operator=(const ItemValue&) = delete;

        std::int32_t getKey() const { return key; }
        GuiFeatureStorage* getStorage() const { return storage; }
        ItemType getType() const { return type; }

    protected:
        // The key it was made under (0 for vectors).
        std::int32_t key;
        GuiFeatureStorage* storage;
        ItemType type;
    };

    template <typename T>
    class ItemValueT final : public ItemValue {
    public:
        ItemValueT(GuiFeatureStorage* storage, ItemType type, std::int32_t key, T initial)
            : ItemValue(storage, type, key), value(std::move(initial))
        {
        }
        T value;
    };

    // The code of a value type; None for a type the storage does not keep.
    template <typename T>
    static constexpr ItemType typeOf()
    {
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<U, bool>) return ItemType::Bool;
        else if constexpr (std::is_same_v<U, char>) return ItemType::Char;
        else if constexpr (std::is_same_v<U, sf::Color>) return ItemType::Color;
        else if constexpr (std::is_same_v<U, double>) return ItemType::Double;
        else if constexpr (std::is_same_v<U, float>) return ItemType::Float;
        else if constexpr (std::is_same_v<U, int>) return ItemType::Int;
        else if constexpr (std::is_same_v<U, long>) return ItemType::Long;
        else if constexpr (std::is_same_v<U, long double>) return ItemType::LongDouble;
        else if constexpr (std::is_same_v<U, long long>) return ItemType::LongLong;
        else if constexpr (std::is_same_v<U, short>) return ItemType::Short;
        else if constexpr (std::is_same_v<U, std::string>) return ItemType::String;
        else if constexpr (std::is_same_v<U, unsigned char>) return ItemType::UnsignedChar;
        else if constexpr (std::is_same_v<U, unsigned int>) return ItemType::UnsignedInt;
        else if constexpr (std::is_same_v<U, unsigned long>) return ItemType::UnsignedLong;
        else if constexpr (std::is_same_v<U, unsigned long long>) return ItemType::UnsignedLongLong;
        else if constexpr (std::is_same_v<U, unsigned short>) return ItemType::UnsignedShort;
        else if constexpr (std::is_same_v<U, std::vector<double>>) return ItemType::VectorDouble;
        else if constexpr (std::is_same_v<U, std::vector<float>>) return ItemType::VectorFloat;
        else if constexpr (std::is_same_v<U, std::vector<int>>) return ItemType::VectorInt;
        else if constexpr (std::is_same_v<U, std::vector<long>>) return ItemType::VectorLong;
        else if constexpr (std::is_same_v<U, std::vector<long double>>) return ItemType::VectorLongDouble;
        else if constexpr (std::is_same_v<U, std::vector<long long>>) return ItemType::VectorLongLong;
        else if constexpr (std::is_same_v<U, std::vector<short>>) return ItemType::VectorShort;
        else if constexpr (std::is_same_v<U, std::vector<unsigned int>>) return ItemType::VectorUnsignedInt;
        else if constexpr (std::is_same_v<U, std::vector<unsigned long>>) return ItemType::VectorUnsignedLong;
        else if constexpr (std::is_same_v<U, std::vector<unsigned long long>>) return ItemType::VectorUnsignedLongLong;
        else if constexpr (std::is_same_v<U, std::vector<unsigned short>>) return ItemType::VectorUnsignedShort;
        else return ItemType::None;
    }

    template <typename T>
    static constexpr bool isVector =
        static_cast<std::int32_t>(typeOf<T>()) >= static_cast<std::int32_t>(ItemType::VectorDouble);

    explicit GuiFeatureStorage(GuiWidget* owner);
    virtual ~GuiFeatureStorage();

    // A scalar or text value under the key.
    template <typename T>
        requires(typeOf<T>() != ItemType::None && !isVector<T>)
    ItemValueT<T>* get(std::int32_t key)
    {
        return find<T>(key);
    }
    // The one vector value, under key 0.
    template <typename T>
        requires(isVector<T>)
    ItemValueT<T>* get()
    {
        return find<T>(0);
    }

    bool contains(std::int32_t key) const { return slot(key) != items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Deletes every value.
    void clear();

    // "None", "Bool", ... "VectorUnsignedShort"; "Unknown" for other codes.
    static std::string toString(const ItemType& type);

private:
    template <typename T>
    ItemValueT<T>* find(std::int32_t key)
    {
        constexpr ItemType type = typeOf<T>();
        const auto found = slot(key);
        if (found != items_.end()) {
            ItemValue* item = found->second;
            return item != nullptr && item->getType() == type ? static_cast<ItemValueT<T>*>(item) : nullptr;
        }
        // Colours start transparent black, everything else value-initialised.
        T initial{};
        if constexpr (std::is_same_v<T, sf::Color>)
            initial = sf::Color(0, 0, 0, 0);
        auto* item = new ItemValueT<T>(this, type, key, std::move(initial));
        items_.emplace_back(key, item);
        return item;
    }

    // A widget keeps a few values at most: a list of them is searched
    // faster than a hash table, and made with one allocation.
    using Items = std::vector<std::pair<std::int32_t, ItemValue*>>;
    Items::const_iterator slot(std::int32_t key) const
    {
        return std::find_if(items_.begin(), items_.end(), [key](const auto& item) { return item.first == key; });
    }

    // Owning; one entry per key.
    Items items_;
};

} // namespace CVAClient
