// Fixtures of the test-object tests: a stand-in for the test node, and helpers that
// compare statistics, missing values and error values.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CStatTest.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

// A test node without cases: active or not as the test needs; its notifier is what the
// test listens to.
class vl_CFakeStatTestNode : public vl_MStatTestNode {
public:
    qel_MNotifier& GetNodeNotifier() override { return notifier; }
    vl_CCaseDataNode* GetCaseDataNode() override { return nullptr; }
    bool IsActive() const override { return active; }
    void MarkComputing() override { computing = true; }
    void ClearComputing() override { computing = false; }

    qel_MNotifier notifier;
    bool active = false;
    bool computing = false;
};

// Numbers within the tolerance; NaNs by their bits, so that the missing value and each
// error value stay apart.
inline void vl_ExpectSameValue(double expected, double actual, double tolerance = 0.0)
{
    if (std::isnan(expected))
        EXPECT_EQ(std::bit_cast<uint64_t>(expected), std::bit_cast<uint64_t>(actual)) << actual;
    else
        EXPECT_NEAR(expected, actual, tolerance);
}
