// Installs the standard-units helper before any test of this program runs.
//
// The program's unit registry is made once per process, by whichever test first reaches
// it; without this, a test that happened to run earlier would leave the registry without
// the standard units, and tests that need them would fail when run in one process.
#include "vl_UnitTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CProgramUnitsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { (void)vl_ProgramRegistryWithStandardUnits(); }
};

const ::testing::Environment* const sProgramUnits =
    ::testing::AddGlobalTestEnvironment(new CProgramUnitsEnvironment);

} // namespace
