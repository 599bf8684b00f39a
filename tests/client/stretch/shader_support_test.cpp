// The start-up's verdict on shaders from the configuration and the window's
// OpenGL version.

#include "client/environment.h"
#include "client/stretch/render_target.h"
#include "client/stretch/startup_assets.h"
#include "support/client_log_capture.h"

#include <SFML/Window/ContextSettings.hpp>
#include <gtest/gtest.h>

namespace {

TEST(ShaderSupport, VerdictFollowsTheSettingAndTheOpenGLVersion)
{
    struct Row {
        bool wanted;
        unsigned major, minor;
        std::vector<std::string> lines;
        bool supported;
    };
    // The version is expected as a decimal number, so minor 0 reads "1" and minor 10 reads "3.1".
    // The rows 1.0 and 1.1 stand on both sides of the minimum, and the first row shows that the
    // setting wins over a sufficient version, without a version line.
    const Row rows[] = {
        {false, 4, 5, {"Testing shader support...", "Shaders are turned off by configuration!"}, false},
        {true,
         1,
         0,
         {"Testing shader support...", "Using OpenGL version: 1",
          "Shaders are turned off, because the minimum required OpenGL version is 1.1!"},
         false},
        {true,
         1,
         1,
         {"Testing shader support...", "Using OpenGL version: 1.1", "Shaders are supported and ready to use!"},
         true},
        {true,
         3,
         10,
         {"Testing shader support...", "Using OpenGL version: 3.1", "Shaders are supported and ready to use!"},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.major) + "." + std::to_string(row.minor));
        // A capture of its own for each row lets the whole list of texts be compared.
        testsupport::ClientLogCapture log;
        // A verdict from before must not survive the test.
        CVAClient::setShadersSupported(!row.supported);
        // Both flags start as the opposite of the expected verdict, so leaving either one
        // unwritten fails the row.
        shadersEnabled = !row.supported;
        // Only the version matters here; the depth, stencil and antialiasing arguments are zero.
        testShaderSupport(sf::ContextSettings(0, 0, 0, row.major, row.minor), row.wanted);
        EXPECT_EQ(log.texts(), row.lines);
        EXPECT_EQ(CVAClient::shadersSupported(), row.supported);
        EXPECT_EQ(shadersEnabled, row.supported);
    }
}

} // namespace
