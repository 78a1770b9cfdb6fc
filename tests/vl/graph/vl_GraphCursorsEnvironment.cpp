// The graph's cursors are loaded once for the run, from the cursor services installed at
// their first use: numbered services are installed for the whole test binary, so every
// test sees the number of each cursor set, whichever test loaded it first.
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CNumberedCursorsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { mCursors = std::make_unique<CNumberedCursorServices>(); }
    void TearDown() override { mCursors.reset(); }

private:
    std::unique_ptr<CNumberedCursorServices> mCursors;
};

::testing::Environment* const sCursorsEnvironment =
    ::testing::AddGlobalTestEnvironment(new CNumberedCursorsEnvironment);

} // namespace
