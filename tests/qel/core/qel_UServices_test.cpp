#include "qel_UServices.h"

#include "qel_CBasicLocaleService.h"
#include "qel_MLocaleService.h"
#include "qel_UClock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class CFixedClock : public qel_MClock {
public:
    explicit CFixedClock(double now) : mNow(now) {}
    double GetMilliseconds() const override { return mNow; }

private:
    double mNow;
};

// Starts each test with no clock installed, so that the built-in one is known.
class QelStInstalled : public ::testing::Test {
protected:
    qel_StInstalled<qel_MClock> mNone{nullptr};
};

} // namespace

// Scopes nest: each answers the service it replaced and puts it back at its end; after the
// last one the built-in service stands in again.
TEST_F(QelStInstalled, PutsTheReplacedServiceBackAtTheEndOfTheScope)
{
    const qel_MClock& builtIn = qel_MClock::Get();
    CFixedClock outer(10);
    CFixedClock inner(20);
    {
        const qel_StInstalled<qel_MClock> first(&outer);
        EXPECT_EQ(first.GetPrevious(), nullptr);
        EXPECT_EQ(&qel_MClock::Get(), &outer);
        {
            const qel_StInstalled<qel_MClock> second(&inner);
            EXPECT_EQ(second.GetPrevious(), &outer);
            EXPECT_EQ(qel_UClock::GetMilliseconds(), 20);
        }
        EXPECT_EQ(&qel_MClock::Get(), &outer);
        EXPECT_EQ(qel_UClock::GetMilliseconds(), 10);
    }
    EXPECT_EQ(&qel_MClock::Get(), &builtIn);
    EXPECT_EQ(qel_MClock::Install(nullptr), nullptr) << "nothing is left installed";
}

TEST_F(QelStInstalled, PutsTheReplacedServiceBackWhenAnExceptionLeavesTheScope)
{
    const qel_MClock& builtIn = qel_MClock::Get();
    CFixedClock fixed(5);
    try {
        const qel_StInstalled<qel_MClock> installed(&fixed);
        EXPECT_EQ(qel_UClock::GetMilliseconds(), 5);
        throw std::runtime_error("cut short");
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cut short");
    }
    EXPECT_EQ(&qel_MClock::Get(), &builtIn);
}

// A service installed as const, as the locale service is: the install and the restore each
// change the locale generation, so number punctuation is read again after both.
TEST_F(QelStInstalled, InstallsServicesTakenAsConst)
{
    const qel_CBasicLocaleService comma(U',', U'.');
    const qel_MLocaleService& before = qel_MLocaleService::Get();
    const uint32_t generation = qel_MLocaleService::GetGeneration();
    {
        const qel_StInstalled<qel_MLocaleService> installed(&comma);
        EXPECT_EQ(&qel_MLocaleService::Get(), &comma);
        EXPECT_EQ(qel_MLocaleService::Get().GetDecimalPoint(), U',');
        EXPECT_EQ(qel_MLocaleService::GetGeneration(), generation + 1);
    }
    EXPECT_EQ(&qel_MLocaleService::Get(), &before);
    EXPECT_EQ(qel_MLocaleService::GetGeneration(), generation + 2);
}
