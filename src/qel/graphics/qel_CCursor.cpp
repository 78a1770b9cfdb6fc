/*
 * Turns a signed resource id into a platform cursor through the installed services and makes it
 * current on request. LoadCursorResource picks the set of cursors by the id's sign and throws when
 * it gets null, while FromHandle bypasses it. Loading and setting both go through Get, which falls
 * back on sNoCursors, so neither tests for missing services.
 */
#include "qel_CCursor.h"

#include "qel_CIcon.h"
#include "qel_Exceptions.h"

#include <utility>

namespace {

class CNoCursors : public qel_MCursorServices {
public:
    std::unique_ptr<qel_MPlatformCursor> LoadCursor(bool, int32_t) override { return nullptr; }
    void SetCursor(const qel_MPlatformCursor&) override {}
    void SetArrowCursor() override {}
};

CNoCursors sNoCursors;
qel_MCursorServices* sServices = nullptr;

std::unique_ptr<qel_MPlatformCursor> LoadCursorResource(int32_t resourceId)
{
    std::unique_ptr<qel_MPlatformCursor> cursor;
    // -id stays positive for every negative 32-bit id but the smallest, which names no
    // cursor.
    const bool framework = resourceId < 0;
    // Id -5 asks for framework cursor 5, and 0 counts as an application id. INT32_MIN skips the
    // call, leaving cursor null for the throw below.
    if (!framework || resourceId > INT32_MIN) {
        cursor = qel_MCursorServices::Get().LoadCursor(framework, framework ? -resourceId : resourceId);
    }
    if (!cursor) {
        throw qel_XPlatformError(kResourceNotFound);
    }
    return cursor;
}

} // namespace

qel_MCursorServices& qel_MCursorServices::Get()
{
    return sServices != nullptr ? *sServices : sNoCursors;
}

qel_MCursorServices* qel_MCursorServices::Install(qel_MCursorServices* services)
{
    return std::exchange(sServices, services);
}

qel_CCursor::qel_CCursor(int32_t resourceId) : qel_CCursor(LoadCursorResource(resourceId), resourceId)
{
}

qel_CCursor::qel_CCursor(std::unique_ptr<qel_MPlatformCursor> cursor, int32_t resourceId)
    : mCursor(std::move(cursor)), mResourceID(resourceId)
{
}

std::unique_ptr<qel_CCursor> qel_CCursor::FromHandle(std::unique_ptr<qel_MPlatformCursor> cursor, int32_t resourceId)
{
    // The constructor is protected, so std::make_unique could not call it.
    return std::unique_ptr<qel_CCursor>(new qel_CCursor(std::move(cursor), resourceId));
}

qel_CCursor::~qel_CCursor() = default;

void qel_CCursor::Set() const
{
    if (mCursor) {
        qel_MCursorServices::Get().SetCursor(*mCursor);
    }
}
