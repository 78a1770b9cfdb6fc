#include "qel_UUserCancel.h"

#include "qel_TaskTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// One tick is 1000/60 ms; the clock starts well past 0 so that tick arithmetic is plain.
constexpr double kTickMs = 1000.0 / 60.0;

class QelUserCancel : public ::testing::Test {
protected:
    QelUserCancel() { qel_UUserCancel::ResetUserCancel(); }
    ~QelUserCancel() override { qel_UUserCancel::ResetUserCancel(); }

    void AdvanceTicks(int ticks) { clock.Advance(ticks * kTickMs); }

    CFakeClock clock{100000.0 + kTickMs / 2};
};

TEST_F(QelUserCancel, TakesANotedPressOnce)
{
    EXPECT_FALSE(qel_UUserCancel::CheckUserCancel());
    qel_UUserCancel::NoteUserCancel();
    qel_UUserCancel::NoteUserCancel();
    EXPECT_TRUE(qel_UUserCancel::IsUserCancelNoted());
    AdvanceTicks(6);
    EXPECT_TRUE(qel_UUserCancel::CheckUserCancel());
    EXPECT_FALSE(qel_UUserCancel::IsUserCancelNoted());
    AdvanceTicks(6);
    EXPECT_FALSE(qel_UUserCancel::CheckUserCancel());
}

// A check 3 ticks after the last does not consult the latch, and the press waits for the
// next check instead of being lost.
TEST_F(QelUserCancel, ChecksAtMostEverySixTicksWithoutLosingAPress)
{
    EXPECT_FALSE(qel_UUserCancel::CheckUserCancel());
    qel_UUserCancel::NoteUserCancel();
    AdvanceTicks(3);
    EXPECT_FALSE(qel_UUserCancel::CheckUserCancel());
    EXPECT_TRUE(qel_UUserCancel::IsUserCancelNoted());
    AdvanceTicks(2);
    EXPECT_FALSE(qel_UUserCancel::CheckUserCancel());
    AdvanceTicks(1);
    EXPECT_TRUE(qel_UUserCancel::CheckUserCancel());
}

TEST_F(QelUserCancel, ResetForgetsAnEarlierPressAndTheLastCheck)
{
    EXPECT_FALSE(qel_UUserCancel::CheckUserCancel());
    qel_UUserCancel::NoteUserCancel();
    qel_UUserCancel::ResetUserCancel();
    EXPECT_FALSE(qel_UUserCancel::CheckUserCancel());

    // Right after a reset the first check consults the latch, however soon it comes.
    qel_UUserCancel::ResetUserCancel();
    qel_UUserCancel::NoteUserCancel();
    EXPECT_TRUE(qel_UUserCancel::CheckUserCancel());
}

// A clock that went backwards (the tick count wrapped) does not block checks.
TEST_F(QelUserCancel, ChecksAgainWhenTheTickCountWentBack)
{
    EXPECT_FALSE(qel_UUserCancel::CheckUserCancel());
    qel_UUserCancel::NoteUserCancel();
    clock.Set(kTickMs / 2);
    EXPECT_TRUE(qel_UUserCancel::CheckUserCancel());
}

TEST_F(QelUserCancel, TakesAPressNotedOnAnotherThread)
{
    std::thread noter([] { qel_UUserCancel::NoteUserCancel(); });
    noter.join();
    EXPECT_TRUE(qel_UUserCancel::CheckUserCancel());
}

} // namespace
