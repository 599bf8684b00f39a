/*
 * Checks the table of item records: find_item returns the record for an id and links a new
 * placeholder at the head of item_list when there is none. The tests then cover copying a record,
 * the functions that turn numbers into names, and the text dumps. The last part turns on the debug
 * setting and compares the log messages of a look-up with an exact list. The tests share the
 * global item_list, so the order of find_item calls decides the order of the records in it.
 */
#include "game_fixture.h"

#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/log.h"
#include "client/world/starnet_items.h"
#include "support/temp_folder.h"
#include "trellum/logger.h"

#include <climits>
#include <mutex>
#include <regex>
#include <sstream>

namespace {

using ItemTable = gametest::GameFixture;

TEST_F(ItemTable, FindItemMakesOnePlaceholderPerId)
{
    ItemStructure* first = find_item(7);
    ItemStructure* again = find_item(7);
    EXPECT_EQ(first, again);
    EXPECT_EQ(item_list, first);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(first->id, 7);
    // A placeholder starts with both image fields at 1, while a plain ItemStructure has them at 0,
    // so find_item sets them itself.
    EXPECT_EQ(first->detail, 1);
    EXPECT_EQ(first->image_num, 1);
    EXPECT_EQ(first->image_color, 1);
    EXPECT_EQ(first->name, "");
    EXPECT_EQ(first->type, 0);

    // A new id goes in front: after 7 and then 8, the list runs 8, 7. Finding 7 again neither
    // moves nor replaces its record.
    ItemStructure* other = find_item(8);
    EXPECT_EQ(item_list, other);
    EXPECT_EQ(other->next, first);
    EXPECT_EQ(find_item(7), first);
}

TEST_F(ItemTable, OddIdsStillGiveRecords)
{
    // No id is refused or reserved. Zero, negative numbers and both ends of the int range are
    // stored as given and found again.
    for (const std::int32_t id : {0, -1, INT_MIN, INT_MAX}) {
        ItemStructure* record = find_item(id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->id, id);
        EXPECT_EQ(find_item(id), record);
    }
}

TEST_F(ItemTable, PlainRecordsAndCopies)
{
    const ItemStructure plain;
    EXPECT_EQ(plain.image_num, 0);
    EXPECT_EQ(plain.image_color, 0);
    EXPECT_EQ(plain.detail, 1);
    EXPECT_EQ(plain.next, nullptr);

    ItemStructure source;
    source.name = "Laser";
    source.num11 = 11;
    // Linking the source to itself gives next a value that can be told from null. Copy and
    // assignment both take the pointer as it is, so the copies point at source and not at
    // themselves.
    source.next = &source;
    ItemStructure copy(source);
    EXPECT_EQ(copy.name, "Laser");
    EXPECT_EQ(copy.num11, 11);
    EXPECT_EQ(copy.next, &source);
    ItemStructure assigned;
    assigned = source;
    EXPECT_EQ(assigned.name, "Laser");
    EXPECT_EQ(assigned.next, &source);
}

TEST_F(ItemTable, TypeTables)
{
    struct Row {
        std::int32_t type;
        const char* code;
        const char* name;
    };
    // Code and name have separate gaps: type 2 has a code but no name of its own, and type 26 has
    // a name but no code. Type 40 misses both although 41 is known, so the fallback has to work
    // inside the range as well as outside it.
    const Row rows[] = {
        {1, "WEAP", "Ship Weapon"},  {2, "ARMOR", "Undefined"}, {10, "CLOAK", "Undefined"},
        {14, "HULL", "Ship Hull Type"}, {26, "UNDEFINED", "Undiscovered Item"},
        {40, "UNDEFINED", "Undefined"}, {41, "GIMMICK", "Gimmick"}, {0, "UNDEFINED", "Undefined"},
        {-1, "UNDEFINED", "Undefined"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(itemTypeCode(row.type), row.code) << row.type;
        EXPECT_EQ(itemTypeName(row.type), row.name) << row.type;
    }
    EXPECT_EQ(parseItemTypeCode("WEAP"), 1);
    EXPECT_EQ(parseItemTypeCode("SALVBOOST"), 37);
    // Only the whole code in capitals matches. "UNDEFINED" gives 0 even though itemTypeCode also
    // returns it for 26 and 40, so going to text and back can lose the number.
    EXPECT_EQ(parseItemTypeCode("WEAPX"), 0);
    EXPECT_EQ(parseItemTypeCode("weap"), 0);
    EXPECT_EQ(parseItemTypeCode("UNDEFINED"), 0);
    EXPECT_EQ(parseItemTypeCode(""), 0);
}

TEST_F(ItemTable, NameTablesAndFallbacks)
{
    struct Row {
        std::string (*table)(std::int32_t);
        std::int32_t value;
        const char* text;
    };
    // Many rows pair a number that has a name with a neighbour that has none, such as attribute 19
    // with 20. The container names are not one unbroken run: 18 is unknown, yet 98 is "Any".
    const Row rows[] = {
        {containerName, 98, "Any"},          {containerName, 18, "Unknown"},
        {containerName, 17, "BioexCombine"}, {containerName, -1, "Unknown"},
        {weaponClassName, 6, "Invalid"},     {weaponClassName, 5, "Fighter bay"},
        {ammoTypeName, 16, "Missiles"},      {ammoTypeName, 1, "Unknown"},
        {ammoTypeName, 17, "Fighters"},      {attributeName, 19, "Regen Perc"},
        {attributeName, 20, "Unknown"},      {slotLocationName, 13, "Fighter bay"},
        {slotLocationName, 14, "Unknown"},   {hullMotionName, 6, "Mineral"},
        {hullMotionName, 7, "Unknown"},      {gimmickTypeName, 2, "Count"},
        {gimmickTypeName, 3, "Unknown"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.table(row.value), row.text) << row.value;
}

TEST_F(ItemTable, Dumps)
{
    // This has to run before any find_item call. A null record makes debugList walk item_list, as
    // the later call with two records shows, so it stays silent here only while the table is
    // empty.
    std::ostringstream empty;
    ItemStructure::debugView(nullptr, empty);
    ItemStructure::debugList(nullptr, empty);
    ItemStructure::debugList(nullptr, 3, empty);
    EXPECT_EQ(empty.str(), "");

    ItemStructure* older = find_item(3);
    ItemStructure* newer = find_item(4);
    newer->name = "Laser";
    newer->type = 1;

    std::ostringstream view;
    ItemStructure::debugView(newer, view);
    // The pattern must match the whole text, so a new, missing or reordered field fails the test.
    // Addresses differ from run to run and are only held to 16 lower-case hex digits.
    EXPECT_TRUE(std::regex_match(
        view.str(),
        std::regex("--- ItemStructure::debugView BEGIN\n"
                   " ptr=0x[0-9a-f]{16} id=4 type=1:WEAP name='Laser' detail=1 next=0x[0-9a-f]{16} complexity=0 "
                   "cost=0 plus=0 stackdrop=0 image_num=1 image_color=1 num1=0 num2=0 num3=0 num4=0 num5=0 "
                   "num6=0 num7=0 num8=0 num9=0 num10=0 num11=0 bioex=0\n"
                   "--- ItemStructure::debugView END\n")))
        << view.str();
    std::ostringstream last;
    // Record 3 was made first and is therefore the tail, whose null next prints as "[empty]".
    ItemStructure::debugView(older, last);
    EXPECT_NE(last.str().find(" next=[empty] "), std::string::npos);

    std::ostringstream list;
    ItemStructure::debugList(nullptr, list);
    EXPECT_TRUE(std::regex_match(list.str(),
                                 std::regex("--- ItemStructure::debugList BEGIN\n"
                                            "#1 ptr=0x[0-9a-f]{16} id=4 type=1:WEAP name='Laser' detail=1\n"
                                            "#2 ptr=0x[0-9a-f]{16} id=3 type=0:UNDEFINED name='' detail=1\n"
                                            "--- ItemStructure::debugList END \\(2\\)\n")))
        << list.str();

    // The array form keeps the position of null entries, and its last line counts filled slots
    // against the size, here 1/3.
    const ItemStructure* slots[] = {nullptr, older, nullptr};
    std::ostringstream array;
    ItemStructure::debugList(slots, 3, array);
    EXPECT_TRUE(std::regex_match(array.str(),
                                 std::regex("--- ItemStructure::debugList\\[\\] BEGIN\n"
                                            "#1 \\[empty\\]\n"
                                            "#2 ptr=0x[0-9a-f]{16} id=3 type=0:UNDEFINED name='' detail=1\n"
                                            "#3 \\[empty\\]\n"
                                            "--- ItemStructure::debugList\\[\\] END \\(1/3\\)\n")))
        << array.str();
}

// Keeps the messages of the records it receives.
class RecordingHandler : public Trellum::Logger::Handler {
public:
    bool publish(const Trellum::Logger::Record& record) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines.push_back(record.getMessage());
        return true;
    }
    std::vector<std::string> lines;

private:
    std::mutex mutex_;
};

class ItemTableTrace : public gametest::GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        CVAClient::Log::resetForTesting();
        setWorkingDirectories(folder_.path(), folder_.path());
        Trellum::Logger* logger = CVAClient::Log::messageLogger();
        ASSERT_NE(logger, nullptr);
        // At this level the debug messages get through, so an empty recording later is due to the
        // debug setting and not to the logger.
        logger->setMaxLevel(Trellum::Logger::Debug);
        logger->addHandler("recording", &handler_);
    }
    // Both handlers are members and still exist while this runs, because the fixture object is
    // destroyed only after TearDown.
    void TearDown() override
    {
        CVAClient::Settings::client::debug.set(false);
        if (Trellum::Logger* logger = CVAClient::Log::messageLogger())
            logger->addHandler("recording", &quiet_);
        CVAClient::Log::resetForTesting();
        GameFixture::TearDown();
    }

    testsupport::TempFolder folder_;
    RecordingHandler handler_;
    RecordingHandler quiet_;
};

TEST_F(ItemTableTrace, DebugSettingTracesLookUps)
{
    CVAClient::Settings::client::debug.set(true);
    find_item(7);
    find_item(7);
    // Taken from the type itself, so the expected text stays right when fields are added to the
    // record.
    const std::string size = std::to_string(sizeof(ItemStructure));
    const std::vector<std::string> expected = {
        "FIND_ITEM [7] Start",
        "FIND_ITEM [7] NewItem",
        "CREATE_NEW_ITEM Start Struct[" + size + "]",
        "CREATE_NEW_ITEM AfterNewCheck",
        "CREATE_NEW_ITEM End",
        "FIND_ITEM [7] Exit",
        "FIND_ITEM [7] Start",
        "FIND_ITEM [7] []",
        "FIND_ITEM [7] Exit",
    };
    EXPECT_EQ(handler_.lines, expected);
}

// Covers two misses and a hit, so both paths through find_item have to stay silent.
TEST_F(ItemTableTrace, NothingWithoutTheDebugSetting)
{
    find_item(7);
    find_item(7);
    find_item(9);
    EXPECT_TRUE(handler_.lines.empty());
}

} // namespace
