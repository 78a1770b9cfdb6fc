/*
 * Checks cursor loading, setting and sharing, along with the keyboard queries, against fake
 * platform services. The sign of a resource id picks the source: the cursor asks the installed
 * services for a framework or an application cursor, and the fake records each request and which
 * cursor was last made current. The shared system cursors outlive a single test, while the fake
 * services live for one test, so load counts are compared within a test. The keyboard tests set
 * modifier bits on a fake in the same way.
 */
#include "qel_CCursor.h"
#include "qel_CIcon.h"
#include "qel_Exceptions.h"
#include "qel_UKeys.h"
#include "qel_UServices.h"
#include "qel_USystemCursors.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Remembers the arguments it was loaded with, so a test can tell which of two cursors with the
// same number is current.
class CFakeCursor : public qel_MPlatformCursor {
public:
    CFakeCursor(bool framework, int32_t number) : framework(framework), number(number) {}
    bool framework;
    int32_t number;
};

// Knows the cursors it is given; records loads and what was made current.
class CFakeCursorServices : public qel_MCursorServices {
public:
    std::unique_ptr<qel_MPlatformCursor> LoadCursor(bool framework, int32_t number) override
    {
        // Recorded before the lookup, so failed requests are in the list too. A null result is how
        // these services report an unknown cursor.
        loads.emplace_back(framework, number);
        if (known.count({framework, number}) == 0) {
            return nullptr;
        }
        return std::make_unique<CFakeCursor>(framework, number);
    }
    // Keeps the address without owning the cursor, so current may be compared only while that
    // cursor exists.
    void SetCursor(const qel_MPlatformCursor& cursor) override { current = &cursor; }
    // Null stands for the arrow as well as for nothing set yet; the counter tells the two apart.
    void SetArrowCursor() override { current = nullptr; ++arrows; }

    std::set<std::pair<bool, int32_t>> known;
    std::vector<std::pair<bool, int32_t>> loads;
    const qel_MPlatformCursor* current = nullptr;
    int arrows = 0;
};

class QelCursor : public ::testing::Test {
protected:
    QelCursor()
    {
        for (const int32_t n : {1, 4, 5}) {
            mServices.known.insert({true, n});
        }
        for (int32_t n = 128; n <= 141; ++n) {
            mServices.known.insert({false, n});
        }
        // Number 5 exists on both sides, so mixing up framework and application would load the
        // wrong cursor instead of failing.
        mServices.known.insert({false, 5});
    }

    CFakeCursorServices mServices;
    // Declared after mServices, so it is destroyed first and the services are still alive when the
    // installation ends.
    qel_StInstalled<qel_MCursorServices> mInstalled{&mServices};
};

// Expects construction to throw the platform error with an empty message. FAIL returns from the
// function, which is why the helper must return void; an exception of another type passes through
// and fails the calling test.
void ExpectNotFound(int32_t id)
{
    try {
        const qel_CCursor cursor(id);
        FAIL() << "no error for " << id;
    } catch (const qel_XPlatformError& error) {
        EXPECT_EQ(error.GetCode(), kResourceNotFound);
        EXPECT_STREQ(error.what(), "");
    }
}

} // namespace

TEST_F(QelCursor, NegativeIdsNameTheFrameworksCursors)
{
    const qel_CCursor framework(-5);
    const qel_CCursor application(5);
    ASSERT_EQ(mServices.loads.size(), 2U);
    EXPECT_EQ(mServices.loads[0], std::make_pair(true, 5));
    // The services receive a positive number in both cases; the sign has become the flag, while
    // GetResourceID keeps -5.
    EXPECT_EQ(mServices.loads[1], std::make_pair(false, 5));
    EXPECT_EQ(framework.GetResourceID(), -5);

    application.Set();
    EXPECT_EQ(mServices.current, application.GetPlatformCursor());
    framework.Set();
    // The cast holds because the fake services create no other cursor type.
    EXPECT_EQ(static_cast<const CFakeCursor*>(mServices.current)->framework, true);
}

TEST_F(QelCursor, MissingCursorThrowsResourceNotFound)
{
    ExpectNotFound(6);
    ExpectNotFound(-6);
    // INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated; it must
    // end in the same error.
    ExpectNotFound(INT32_MIN);
    // With no services installed, even the known number 5 is reported as not found.
    qel_MCursorServices::Install(nullptr);
    ExpectNotFound(5);
}

TEST_F(QelCursor, AdoptedHandleIsSetAsItIs)
{
    const auto adopted = qel_CCursor::FromHandle(std::make_unique<CFakeCursor>(false, 99), 99);
    adopted->Set();
    EXPECT_EQ(mServices.current, adopted->GetPlatformCursor());
    EXPECT_TRUE(mServices.loads.empty());
    mServices.current = nullptr;
    // A null handle is accepted, and setting such a cursor makes no cursor current.
    qel_CCursor::FromHandle(nullptr, 3)->Set();
    EXPECT_EQ(mServices.current, nullptr);
}

TEST(QelSystemCursors, EncodedIdsNameResourceIds)
{
    struct SRow {
        uint32_t encoded;
        int32_t resourceId;
    };
    // The top bit marks a framework cursor and negates the number, so 0x80000004 gives -4. The
    // next bit marks an application cursor, so 0x4000008D gives 0x8D = 141. With neither bit the
    // result is 0.
    const SRow rows[] = {{0x80000000U, 0},    {0x80000001U, -1},  {0x80000004U, -4}, {0x40000080U, 128},
                         {0x4000008DU, 141},  {0x00000080U, 0}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.encoded);
        EXPECT_EQ(qel_USystemCursors::ResourceIdFor(row.encoded), row.resourceId);
    }
}

TEST_F(QelCursor, SystemCursorsAreMadeOnceAndLoadTheirResources)
{
    using Accessor = const qel_CCursor& (*)();
    struct SRow {
        Accessor accessor;
        int32_t resourceId;
    };
    const SRow rows[] = {
        {qel_USystemCursors::GetFrameworkCursor1, -1}, {qel_USystemCursors::GetFrameworkCursor4, -4},
        {qel_USystemCursors::GetAppCursor128, 128},    {qel_USystemCursors::GetAppCursor129, 129},
        {qel_USystemCursors::GetAppCursor130, 130},    {qel_USystemCursors::GetAppCursor131, 131},
        {qel_USystemCursors::GetAppCursor132, 132},    {qel_USystemCursors::GetAppCursor133, 133},
        {qel_USystemCursors::GetAppCursor134, 134},    {qel_USystemCursors::GetAppCursor135, 135},
        {qel_USystemCursors::GetAppCursor136, 136},    {qel_USystemCursors::GetAppCursor137, 137},
        {qel_USystemCursors::GetAppCursor138, 138},    {qel_USystemCursors::GetAppCursor139, 139},
        {qel_USystemCursors::GetAppCursor141, 141},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.resourceId);
        const qel_CCursor& cursor = row.accessor();
        // A second call must return the same object, not an equal one.
        EXPECT_EQ(&row.accessor(), &cursor);
        EXPECT_EQ(cursor.GetResourceID(), row.resourceId);
        ASSERT_NE(cursor.GetPlatformCursor(), nullptr);
    }
    // Comparing before and after works whatever has been loaded by then; a fixed total would
    // depend on which tests ran earlier.
    const size_t loads = mServices.loads.size();
    qel_USystemCursors::GetAppCursor130();
    EXPECT_EQ(mServices.loads.size(), loads) << "made once";
}

TEST_F(QelCursor, ArrowLoadsNothingAndSetsThePlatformsArrow)
{
    const qel_CCursor& arrow = qel_USystemCursors::GetArrowCursor();
    EXPECT_EQ(&qel_USystemCursors::GetArrowCursor(), &arrow);
    // Makes a real cursor current first; otherwise the null check after arrow.Set() would pass
    // without the arrow doing anything.
    qel_USystemCursors::GetAppCursor139().Set();
    ASSERT_NE(mServices.current, nullptr);
    arrow.Set();
    EXPECT_EQ(mServices.current, nullptr);
    EXPECT_EQ(mServices.arrows, 1);
    EXPECT_EQ(arrow.GetPlatformCursor(), nullptr);
    for (const auto& load : mServices.loads) {
        EXPECT_NE(load.second, 0) << "the arrow is no resource";
    }
}

namespace {

class CFakeKeyboard : public qel_MKeyboardState {
public:
    uint32_t GetCurrentKeyModifiers() const override { return bits; }
    uint32_t bits = 0;
};

} // namespace

TEST(QelUKeys, ModifierQueriesReadTheirBits)
{
    CFakeKeyboard keyboard;
    const qel_StInstalled<qel_MKeyboardState> installed(&keyboard);
    struct SRow {
        const char* name;
        uint32_t bits;
        bool shift, command, option, control;
    };
    // Bit 10 and the low eight bits are set in one row to show that neighbouring bits do not leak
    // into a query.
    const SRow rows[] = {
        {"none", 0, false, false, false, false},
        {"shift (bit 9)", 1U << 9, true, false, false, false},
        {"command (bit 8)", 1U << 8, false, true, false, false},
        {"option (bit 11)", 1U << 11, false, false, true, false},
        {"control (bit 12)", 1U << 12, false, false, false, true},
        {"other bits are no modifier", (1U << 10) | 0xFF, false, false, false, false},
        {"all four", (1U << 8) | (1U << 9) | (1U << 11) | (1U << 12), true, true, true, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        keyboard.bits = row.bits;
        EXPECT_EQ(qel_UKeys::IsShiftKeyDown(), row.shift);
        EXPECT_EQ(qel_UKeys::IsCommandKeyDown(), row.command);
        EXPECT_EQ(qel_UKeys::IsOptionKeyDown(), row.option);
        // Alt and option are the same key, read from bit 11.
        EXPECT_EQ(qel_UKeys::IsAltKeyDown(), row.option);
        EXPECT_EQ(qel_UKeys::IsControlKeyDown(), row.control);
    }
    // Without a keyboard installed, no modifier counts as down.
    qel_MKeyboardState::Install(nullptr);
    EXPECT_EQ(qel_UKeys::GetCurrentKeyModifiers(), 0U);
}

TEST(QelUKeys, ScrollKeysAreHomeEndAndThePageKeys)
{
    // Runs through all codes below 0x100, so the codes between the four, such as 0x75 and 0x78,
    // are shown to be refused.
    for (int32_t code = 0; code < 0x100; ++code) {
        SCOPED_TRACE(code);
        const bool scroll = code == 0x73 || code == 0x74 || code == 0x77 || code == 0x79;
        EXPECT_EQ(qel_UKeys::IsScrollKey(code), scroll);
    }
    EXPECT_FALSE(qel_UKeys::IsScrollKey(0x7B)) << "left arrow";
}
