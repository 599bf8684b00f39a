// A process that ends through exit() while the network threads run: the
// exit handlers must not wait on, or destroy, what a running thread waits
// on. Each case runs in a child process of its own, which must be gone
// within 5 s with the code it asked for.

#include "client/net/network.h"
#include "game_test_support.h"
#include "support/child_process.h"
#include "support/fake_game_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

enum class Before { Nothing, PackageQueued, ConnectionLost };

struct ExitCase {
    const char* name;
    Before before;
};

void PrintTo(const ExitCase& exitCase, std::ostream* out) { *out << exitCase.name; }

class NetworkExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(NetworkExit, ExitFromTheMainThreadEndsTheProcess)
{
    testsupport::FakeGameServer server;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const Before before = GetParam().before;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        set_server_port(server.port());
        set_server_address("127.0.0.1");
        if (!init_connection())
            ::_exit(3);
        start_threads();
        const char started = 's';
        (void)!::write(ready[1], &started, 1);
        if (before == Before::PackageQueued) {
            const std::uint8_t package[] = {109, 2, 'h', 'i'};
            queue_package(package, sizeof package);
        }
        if (before == Before::ConnectionLost && !gametest::waitFor([] { return network_lost(); }, 10s))
            ::_exit(4);
        std::exit(1);
    }
    ::close(ready[1]);
    char started = 0;
    const bool connected = ::read(ready[0], &started, 1) == 1;
    ::close(ready[0]);
    if (connected && before == Before::ConnectionLost) {
        ASSERT_TRUE(server.waitForClient());
        server.closeClient();
    }
    const int status = testsupport::waitForChild(child, 5s);
    ASSERT_TRUE(connected);
    ASSERT_NE(status, -1) << "the process still ran 5 s after exit()";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetworkExit,
                         ::testing::Values(ExitCase{"OutputThreadWaiting", Before::Nothing},
                                           ExitCase{"PackageQueued", Before::PackageQueued},
                                           ExitCase{"ConnectionLost", Before::ConnectionLost}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

} // namespace
