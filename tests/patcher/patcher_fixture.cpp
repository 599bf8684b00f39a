#include "patcher_fixture.h"

#include "patcher/console.h"
#include "patcher/frame.h"
#include "trellum/http.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace patchertest {

namespace {

// Every test process: no proxy between the tests and 127.0.0.1, no display,
// libcurl set up once.
class PatcherEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        HttpRequest::globalInit();
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new PatcherEnvironment());

} // namespace

std::string makeTemporaryFolder()
{
    char pattern[] = "/tmp/patcher_testXXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return "";
    return pattern;
}

void removeFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    std::filesystem::remove_all(path, error);
}

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeWholeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::vector<std::string> folderEntries(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void PatcherFixture::SetUp()
{
    dir_ = makeTemporaryFolder();
    ASSERT_FALSE(dir_.empty());
    patcher::resetState();
    patcher::clearStopRequest();
    patcher::state().programDirectory = dir_;
    patcher::setColorOutput(false);
    platform::setMessageBoxHook([this](const platform::MessageBoxRequest& request) {
        boxes_.push_back({request.caption, request.text});
        return request.buttons == platform::MessageBoxButtons::YesNo ? answer_ : platform::MessageBoxAnswer::Ok;
    });
}

void PatcherFixture::TearDown()
{
    patcher::PatcherState& s = patcher::state();
    delete s.request;
    s.request = nullptr;
    patcher::deleteUpdateLogger();
    patcher::closeFindHandles();
    patcher::resetState();
    patcher::clearStopRequest();
    platform::setMessageBoxHook(nullptr);
    removeFolder(dir_);
}

} // namespace patchertest
