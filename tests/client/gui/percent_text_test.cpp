// The percent text of the gauges and the cargo bar.

#include "client/gui/percent_text.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: percentText is called with value and maximum, and its whole result must
// equal text.
struct PercentTextRow {
    std::int32_t value;
    std::int32_t maximum;
    const char* text;
};

TEST(PercentText, TwoDecimalsUnlessBothAreZero)
{
    // A percentage that rounds to 0.00 also drops its decimals: 1 of 100000 is 0.001 and reads 0%.
    // The largest value reads as 2147483648 times 100, the rounding of single precision.
    const PercentTextRow rows[] = {
        {50, 200, "25%"},     {1, 3, "33.33%"},        {2, 3, "66.67%"},   {1, 8, "12.50%"},
        {7, 0, "0%"},         {0, 0, "0%"},            {0, 100, "0%"},     {120, 100, "120%"},
        {1, 1000, "0.10%"},   {1, 100000, "0%"},       {-5, 10, "-50%"},   {2147483647, 1, "214748364800%"},
        {100, 100, "100%"},   {3, 7, "42.86%"},
    };
    for (const PercentTextRow& row : rows)
        EXPECT_EQ(CVAClient::percentText(row.value, row.maximum), row.text) << row.value << " of " << row.maximum;
}

} // namespace
