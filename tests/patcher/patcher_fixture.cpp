/*
 * Puts the patcher's process-wide state in a known condition around each test of the fixture. A
 * global environment prepares the process once; SetUp then resets the state and records message
 * boxes in boxes_, and TearDown clears both again.
 */
#include "patcher_fixture.h"

#include "patcher/console.h"
#include "patcher/frame.h"
#include "trellum/http.h"

#include <cstdlib>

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

// Registered during static initialization, before the tests run; googletest owns the object.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new PatcherEnvironment());

} // namespace

void PatcherFixture::SetUp()
{
    patcher::resetState();
    patcher::clearStopRequest();
    patcher::state().programDirectory = dir_;
    patcher::setColorOutput(false);
    platform::setMessageBoxHook([this](const platform::MessageBoxRequest& request) {
        boxes_.push_back({request.caption, request.text});
        // Only a Yes/No box gets answer_; other boxes get Ok.
        return request.buttons == platform::MessageBoxButtons::YesNo ? answer_ : platform::MessageBoxAnswer::Ok;
    });
}

void PatcherFixture::TearDown()
{
    patcher::PatcherState& s = patcher::state();
    delete s.request;
    // Nulled so that the calls below find no dangling pointer.
    s.request = nullptr;
    patcher::deleteUpdateLogger();
    patcher::closeFindHandles();
    patcher::resetState();
    patcher::clearStopRequest();
    // The hook captured this fixture, so it must not outlive it.
    platform::setMessageBoxHook(nullptr);
}

} // namespace patchertest
