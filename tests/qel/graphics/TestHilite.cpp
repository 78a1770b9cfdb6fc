#include "TestHilite.h"

#include <gtest/gtest.h>

namespace {

class TestHiliteSource : public qel_MHiliteColorSource {
public:
    qel_CColor GetSystemHiliteColor() const override { return kTestHiliteColor; }
};

const TestHiliteSource gSource;

// Installed before any test runs, so the scheme never depends on test order.
class TestHiliteEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallTestHiliteSource(); }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestHiliteEnvironment);

} // namespace

void InstallTestHiliteSource()
{
    qel_MHiliteColorSource::Install(&gSource);
}
