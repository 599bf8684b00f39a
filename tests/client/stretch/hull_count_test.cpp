// The audio's hull count, installed at start-up, follows the hull image set.

#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/audio/audio_hooks.h"
#include "client/stretch/startup_assets.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupHullCount, AudioCountsTheHullsOfTheSlotsSet)
{
    installHullCount();
    // No hull set is in place yet, and a null pointer counts as 0.
    EXPECT_EQ(CVAClient::AudioHooks::hullCount(), 0);
    CVAClient::AssetImageHulls hulls;
    // The keys have gaps: the count is the 3 entries, not the highest key plus one, and null
    // sheets count too.
    for (std::uint32_t key : {0u, 4u, 9u})
        hulls.sheets.emplace(key, nullptr);
    graphic_hulls = &hulls;
    EXPECT_EQ(CVAClient::AudioHooks::hullCount(), 3);
    // The set is a local of this test, so the global must let go of it.
    graphic_hulls = nullptr;
    EXPECT_EQ(CVAClient::AudioHooks::hullCount(), 0);
    CVAClient::AudioHooks::setHullCount({});
}

} // namespace
