#include "client/config/input_contexts.h"

#include <gtest/gtest.h>

TEST(InputContexts, InitialiseOnceAndResetOnlyWhenInitialised)
{
    // The layer keeps references it never follows, so two stand-in places do.
    alignas(16) static char places[2][16];
    auto& first = *reinterpret_cast<CVAClient::InputAction*>(places[0]);
    auto& second = *reinterpret_cast<CVAClient::InputAction*>(places[1]);

    // Not initialised: reset keeps the registered actions.
    CVAClient::registerInputAction(first);
    CVAClient::resetInputContexts();
    EXPECT_FALSE(CVAClient::isInputInitialised());
    EXPECT_EQ(CVAClient::inputContext(), 0);
    EXPECT_EQ(CVAClient::registeredInputActions().size(), 1u);

    CVAClient::initInputContexts();
    EXPECT_TRUE(CVAClient::isInputInitialised());
    EXPECT_EQ(CVAClient::inputContext(), 2);
    CVAClient::registerInputAction(second);

    CVAClient::resetInputContexts();
    EXPECT_FALSE(CVAClient::isInputInitialised());
    EXPECT_EQ(CVAClient::inputContext(), 0);
    EXPECT_TRUE(CVAClient::registeredInputActions().empty());

    CVAClient::initInputContexts();
    EXPECT_EQ(CVAClient::inputContext(), 2);
    CVAClient::resetInputContexts();
}
