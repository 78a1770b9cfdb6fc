// Installs the standard-units helper before any test of this program runs: the program's
// unit registry is made once per process, by whichever test first reaches it, and the case
// table tests type values with units.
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
