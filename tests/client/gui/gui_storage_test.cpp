// The typed storage of a widget: values made on demand per type and key,
// type mismatches answered with null, the shared vector key, clearing and
// the type texts.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_storage.h"
#include "client/gui/widget/gui_widget.h"

#include <climits>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace CVAClient;
using Storage = GuiFeatureStorage;
using ItemType = GuiFeatureStorage::ItemType;

using StorageScalarKinds = std::tuple<bool, char, sf::Color, double, float, int, long, long double, long long, short,
                                      std::string, unsigned char, unsigned int, unsigned long, unsigned long long,
                                      unsigned short>;
using StorageVectorKinds =
    std::tuple<std::vector<double>, std::vector<float>, std::vector<int>, std::vector<long>, std::vector<long double>,
               std::vector<long long>, std::vector<short>, std::vector<unsigned int>, std::vector<unsigned long>,
               std::vector<unsigned long long>, std::vector<unsigned short>>;

// The value a getter gives for this type under key 0 (vectors take no key).
template <typename T>
Storage::ItemValue* storageGetAtZero(Storage& storage)
{
    // The vector getter takes no key and the scalar one needs it. The constexpr branch compiles
    // just the call that fits T.
    if constexpr (Storage::isVector<T>)
        return storage.get<T>();
    else
        return storage.get<T>(0);
}

// How many of the kinds answer a non-null value under key 0.
template <typename Tuple>
int storageAnswersAtZero(Storage& storage)
{
    // The tuple is built merely to carry its types into the lambda. The count means something only
    // when key 0 is already taken: asking an empty storage would make a value of the first kind
    // and so change what is being measured.
    int answered = 0;
    std::apply([&](auto... kinds) { ((answered += storageGetAtZero<decltype(kinds)>(storage) != nullptr), ...); },
               Tuple{});
    return answered;
}

class GuiStorageTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        widget_ = Gui::create<GuiWidget>("wgtStored", Gui::layer(0));
    }
    GuiWidget* widget_ = nullptr;
};

// A getter returns the value under its key, makes one if the key is free, and answers null if
// another type holds it. A refused request leaves the stored value as it was: 42 is still there
// after the bool request.
TEST_F(GuiStorageTest, ValuesAreMadeOnDemandAndMismatchesGiveNull)
{
    Storage* storage = widget_->getStorage();
    EXPECT_FALSE(storage->isEnabled());
    EXPECT_TRUE(storage->empty());

    Storage::ItemValueT<int>* value = storage->get<int>(5);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value, 0);
    EXPECT_EQ(value->getType(), ItemType::Int);
    EXPECT_EQ(static_cast<int>(value->getType()), 6);
    EXPECT_EQ(value->getKey(), 5);
    EXPECT_EQ(value->getStorage(), storage);
    value->value = 42;
    // The same address comes back, so a caller may keep the pointer while the value is stored.
    EXPECT_EQ(storage->get<int>(5), value);
    EXPECT_EQ(storage->get<bool>(5), nullptr);
    EXPECT_EQ(storage->get<int>(5)->value, 42);
    EXPECT_EQ(storage->size(), 1u);

    // A vector is made under key 0; a scalar there, or another vector, is
    // then refused.
    Storage::ItemValueT<std::vector<int>>* samples = storage->get<std::vector<int>>();
    ASSERT_NE(samples, nullptr);
    EXPECT_TRUE(samples->value.empty());
    EXPECT_EQ(samples->getKey(), 0);
    EXPECT_EQ(storage->get<int>(0), nullptr);
    EXPECT_EQ(storage->get<std::vector<float>>(), nullptr);
    EXPECT_TRUE(storage->contains(0));

    // A new colour starts fully transparent, unlike a default sf::Color, which is opaque black.
    EXPECT_EQ(storage->get<sf::Color>(1)->value, sf::Color(0, 0, 0, 0));
    EXPECT_EQ(storage->get<std::string>(2)->value, "");
    EXPECT_FALSE(storage->get<bool>(3)->value);
    // Keys at the ends of the range are ordinary keys.
    EXPECT_NE(storage->get<int>(-1), nullptr);
    EXPECT_NE(storage->get<int>(INT_MAX), nullptr);
    // Keys 5, 0, 1, 2, 3, -1 and INT_MAX make seven; the refused requests added no entries.
    EXPECT_EQ(storage->size(), 7u);

    // Clearing ends the life of the values, so the pointers taken above must not be used any more.
    // Key 5 is made anew below and starts at 0, not 42.
    storage->clear();
    EXPECT_EQ(storage->size(), 0u);
    EXPECT_TRUE(storage->empty());
    storage->clear();
    EXPECT_EQ(storage->get<int>(5)->value, 0);
}

TEST_F(GuiStorageTest, EveryKindRefusesEveryOtherUnderItsKey)
{
    const auto check = [](auto kind) {
        using T = decltype(kind);
        // A fresh storage per kind, with no owning widget. The ASSERT leaves just this lambda, so
        // one failing kind does not keep the others from being checked.
        Storage storage(nullptr);
        Storage::ItemValue* made = storageGetAtZero<T>(storage);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getType(), Storage::typeOf<T>());
        EXPECT_EQ(made->getKey(), 0);
        // Only its own kind answers; every other scalar and vector is null.
        EXPECT_EQ(storageAnswersAtZero<StorageScalarKinds>(storage) + storageAnswersAtZero<StorageVectorKinds>(storage),
                  1)
            << Storage::toString(Storage::typeOf<T>());
        // The 16 scalar and 11 vector requests must not have added an entry beside the first.
        EXPECT_EQ(storage.size(), 1u);
    };
    std::apply([&](auto... kinds) { (check(kinds), ...); }, StorageScalarKinds{});
    std::apply([&](auto... kinds) { (check(kinds), ...); }, StorageVectorKinds{});
}

// The position in the list is the numeric code: 0 for None, then the 27 kinds, with Int at 6. A
// kind inserted in the middle shifts the later codes, and codes on either side of the list read
// Unknown.
TEST_F(GuiStorageTest, TypeTextsFollowTheCodes)
{
    const std::vector<std::string> texts = {
        "None", "Bool", "Char", "Color", "Double", "Float", "Int", "Long", "LongDouble", "LongLong", "Short",
        "String", "UnsignedChar", "UnsignedInt", "UnsignedLong", "UnsignedLongLong", "UnsignedShort",
        "VectorDouble", "VectorFloat", "VectorInt", "VectorLong", "VectorLongDouble", "VectorLongLong",
        "VectorShort", "VectorUnsignedInt", "VectorUnsignedLong", "VectorUnsignedLongLong", "VectorUnsignedShort"};
    for (std::size_t code = 0; code < texts.size(); ++code)
        EXPECT_EQ(Storage::toString(static_cast<ItemType>(code)), texts[code]);
    EXPECT_EQ(Storage::toString(static_cast<ItemType>(28)), "Unknown");
    EXPECT_EQ(Storage::toString(static_cast<ItemType>(-1)), "Unknown");
}

TEST_F(GuiStorageTest, TheOwnerTakesItsValuesWithIt)
{
    Storage* storage = widget_->getStorage();
    // These values own heap memory, a string too long for inline storage and a filled vector, so a
    // skipped destructor shows up as a leak.
    storage->get<std::string>(1)->value = std::string(1000, 'x');
    storage->get<std::vector<double>>()->value.assign(100, 1.5);
    storage->get<sf::Color>(9)->value = sf::Color::Red;
    EXPECT_TRUE(widget_->hasStorage());
    // Under AddressSanitizer this shows every value freed once.
    ASSERT_TRUE(Gui::destroyQueueAdd(widget_));
    // The queue is worked off during the tick. After it both the widget and storage pointers are
    // dead, which is why the last check searches by name.
    Gui::tick(0.016f);
    EXPECT_EQ(Gui::findWidget(Gui::layer(0), "wgtStored"), nullptr);
}

} // namespace
