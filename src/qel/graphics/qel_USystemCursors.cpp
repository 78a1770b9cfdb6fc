/*
 * Maps encoded cursor ids to resource ids and hands out one shared cursor object for each id. The
 * numbered accessors all go through one template function, whose static cursor is built from the
 * decoded id on the first call and returned by reference after that. The arrow takes a separate
 * path: a subclass overrides the setting step and asks the cursor services directly.
 */
#include "qel_USystemCursors.h"

namespace {

// The platform's standard arrow: nothing to load, and setting it asks the services for
// their arrow.
class CSystemArrowCursor : public qel_CCursor {
public:
    CSystemArrowCursor() : qel_CCursor(nullptr, 0) {}

    void Set() const override
    {
        qel_MCursorServices::Get().SetArrowCursor();
    }
};

constexpr uint32_t kFrameworkBit = 0x80000000U;
constexpr uint32_t kApplicationBit = 0x40000000U;

// The id is a template argument so that each id gets a static cursor of its own. As an ordinary
// parameter, it would leave all accessors sharing whichever cursor was built first.
template <uint32_t kEncodedId>
const qel_CCursor& Cursor()
{
    static const qel_CCursor cursor(qel_USystemCursors::ResourceIdFor(kEncodedId));
    return cursor;
}

} // namespace

// Both marker bits are masked off before the cast, so the number fits in 30 bits and negating it
// cannot overflow: 0x80000004 gives -4 and 0x40000080 gives 128. The framework bit is tested first
// and wins when both are set.
int32_t qel_USystemCursors::ResourceIdFor(uint32_t encodedId)
{
    const auto number = static_cast<int32_t>(encodedId & ~(kFrameworkBit | kApplicationBit));
    if ((encodedId & kFrameworkBit) != 0) {
        return -number;
    }
    if ((encodedId & kApplicationBit) != 0) {
        return number;
    }
    return 0;
}

const qel_CCursor& qel_USystemCursors::GetArrowCursor()
{
    static const CSystemArrowCursor cursor;
    return cursor;
}

const qel_CCursor& qel_USystemCursors::GetFrameworkCursor1() { return Cursor<0x80000001U>(); }
const qel_CCursor& qel_USystemCursors::GetFrameworkCursor4() { return Cursor<0x80000004U>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor128() { return Cursor<0x40000080U>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor129() { return Cursor<0x40000081U>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor130() { return Cursor<0x40000082U>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor131() { return Cursor<0x40000083U>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor132() { return Cursor<0x40000084U>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor133() { return Cursor<0x40000085U>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor134() { return Cursor<0x40000086U>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor135() { return Cursor<0x40000087U>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor136() { return Cursor<0x40000088U>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor137() { return Cursor<0x40000089U>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor138() { return Cursor<0x4000008AU>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor139() { return Cursor<0x4000008BU>(); }
const qel_CCursor& qel_USystemCursors::GetAppCursor141() { return Cursor<0x4000008DU>(); }
