/*
 * Checks the ids that Trellum objects draw from a shared counter, the rule of one live singleton
 * at a time, and the text an exception carries. An object takes its id when it is constructed, and
 * a copy or assignment takes over the id of its source. Because the counter runs on through the
 * whole process, ids are compared with one another; fixed numbers are used only in a child
 * process.
 */
#include "trellum/exceptions.h"
#include "trellum/singleton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Plain : Trellum::Base {
};

struct Only : Trellum::Singleton<Only> {
};

} // namespace

TEST(TrellumBase, FirstObjectsOfAFreshProcessHaveIdsZeroAndOne)
{
    // The counter is process-wide, so this needs a fresh process: the
    // threadsafe style re-runs this binary for just this test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, which is 0 only if both ids match. A plain object
    // and a singleton get 0 and 1, so they share one counter.
    EXPECT_EXIT(
        {
            Plain first;
            Only second;
            std::exit(first.id() == 0 && second.id() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TrellumBase, IdsIncreaseAndCopiesKeepTheirSourcesId)
{
    Plain a;
    Plain b;
    EXPECT_EQ(b.id(), a.id() + 1);
    Plain copy(a);
    EXPECT_EQ(copy.id(), a.id());
    Plain c;
    // The copy made in between drew no id, so c directly follows b.
    EXPECT_EQ(c.id(), b.id() + 1);
    c = b;
    EXPECT_EQ(c.id(), b.id());
}

TEST(TrellumBase, SecondLiveSingletonThrowsAndUsesUpAnId)
{
    // Held by pointer so that it can be destroyed in the middle of the test.
    auto first = std::make_unique<Only>();
    EXPECT_EQ(Only::instance(), first.get());
    // Reading the counter uses up an id: if this gives 10, the failed constructor takes 11 and the
    // next draw gives 12.
    const std::uint64_t before = Trellum::takeInstanceId();
    try {
        Only second;
        FAIL() << "a second live singleton was allowed";
    } catch (const Trellum::ExceptionSingleton& e) {
        EXPECT_STREQ(e.what(), "Singleton already instantiated!");
    }
    // One id for the failed attempt, then the next draw.
    EXPECT_EQ(Trellum::takeInstanceId(), before + 2);
    // The failed attempt must neither replace nor clear the registered instance.
    EXPECT_EQ(Only::instance(), first.get());

    first.reset();
    EXPECT_EQ(Only::instance(), nullptr);
    Only again;
    EXPECT_EQ(Only::instance(), &again);
}

TEST(TrellumBase, ExceptionMessages)
{
    EXPECT_STREQ(Trellum::ExceptionBase().what(), "Unknown exception");
    // The casts choose between the narrow and wide constructors, which a bare nullptr could not
    // do.
    EXPECT_STREQ(Trellum::ExceptionBase(static_cast<const char*>(nullptr)).what(), "Unknown exception");
    EXPECT_STREQ(Trellum::ExceptionBase(static_cast<const wchar_t*>(nullptr)).what(), "Unknown exception");
    EXPECT_STREQ(Trellum::ExceptionBase("plain").what(), "plain");
    EXPECT_STREQ(Trellum::ExceptionHash("bad hex").what(), "bad hex");

    const wchar_t wide[] = {0x41, 0x142, 0};
    // Wide characters keep only their low byte: 0x142 becomes 0x42.
    EXPECT_STREQ(Trellum::ExceptionBase(wide).what(), "\x41\x42");
    EXPECT_STREQ(Trellum::ExceptionBase(std::wstring(wide)).what(), "\x41\x42");

    const Trellum::ExceptionBase original("copied");
    const Trellum::ExceptionBase copy(original);
    EXPECT_STREQ(copy.what(), "copied");
}

TEST(TrellumBase, MessageOutlivesItsSourceText)
{
    auto source = std::make_unique<std::string>("short-lived message text");
    const Trellum::ExceptionBase e(*source);
    // Overwritten before it is freed, so an exception that kept only a pointer would not find the
    // old text by luck.
    source->assign(source->size(), 'x');
    source.reset();
    EXPECT_STREQ(e.what(), "short-lived message text");

    auto wideSource = std::make_unique<std::wstring>(L"wide text");
    const Trellum::ExceptionBase w(wideSource->c_str());
    wideSource.reset();
    EXPECT_STREQ(w.what(), "wide text");
}
