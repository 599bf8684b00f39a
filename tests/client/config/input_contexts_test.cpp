/*
 * Walks the input contexts through two rounds of initialising and resetting, and checks at each
 * stage the current context and the list of registered actions.
 */
#include "client/config/input_contexts.h"

#include "client/config/input_actions.h"

#include <gtest/gtest.h>

TEST(InputContexts, InitialiseOnceAndResetOnlyWhenInitialised)
{
    // Not initialised: reset keeps the registered actions.
    CVAClient::InputAction first("first", 2, "K:A", "", "", "", "");
    CVAClient::resetInputContexts();
    EXPECT_FALSE(CVAClient::isInputInitialised());
    EXPECT_EQ(CVAClient::inputContext(), 0);
    // The exact comparison holds only if no other named action is still registered when this test
    // starts.
    EXPECT_EQ(CVAClient::registeredInputActionsForTesting(), std::vector<CVAClient::InputAction*>{&first});

    CVAClient::initInputContexts();
    EXPECT_TRUE(CVAClient::isInputInitialised());
    EXPECT_EQ(CVAClient::inputContext(), 2);
    CVAClient::InputAction second("second", 2, "K:B", "", "", "", "");
    EXPECT_EQ(CVAClient::registeredInputActionsForTesting().size(), 2u);

    CVAClient::resetInputContexts();
    EXPECT_FALSE(CVAClient::isInputInitialised());
    EXPECT_EQ(CVAClient::inputContext(), 0);
    EXPECT_TRUE(CVAClient::registeredInputActionsForTesting().empty());

    // A new round starts at context 2 again.
    CVAClient::initInputContexts();
    EXPECT_EQ(CVAClient::inputContext(), 2);
    CVAClient::resetInputContexts();
}
