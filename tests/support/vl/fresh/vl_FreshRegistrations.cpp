// Gives each test of a test program the process-wide registrations a new process has, so
// that a test passes the same whether it runs alone (one process a test, as CTest runs
// them) or after others in one process (the program run whole): what a test registers in
// the external-object handler registry is taken out again when it ends. Compiled into
// every test program that links the engine's test support.
#include "vl_CExtPtrHandlerRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class CFreshRegistrations : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override
    {
        mHandlerCount = vl_CExtPtrHandlerRegistry::Get().GetCount();
    }
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override
    {
        vl_CExtPtrHandlerRegistry::Get().RemoveFrom(mHandlerCount);
    }

    int32_t mHandlerCount = 0;
};

// Appended before main runs the tests; the listener list owns it.
[[maybe_unused]] const bool kAppended = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CFreshRegistrations);
    return true;
}();

} // namespace
