#include "qel_CCursor.h"

#include "qel_CIcon.h"
#include "qel_Exceptions.h"

namespace {

qel_MCursorServices* sServices = nullptr;

std::unique_ptr<qel_MPlatformCursor> LoadCursorResource(int32_t resourceId)
{
    std::unique_ptr<qel_MPlatformCursor> cursor;
    if (sServices != nullptr) {
        // -id stays positive for every negative 32-bit id but the smallest, which names
        // no cursor.
        const bool framework = resourceId < 0;
        if (!framework || resourceId > INT32_MIN) {
            cursor = sServices->LoadCursor(framework, framework ? -resourceId : resourceId);
        }
    }
    if (!cursor) {
        throw qel_XPlatformError(kResourceNotFound);
    }
    return cursor;
}

} // namespace

qel_MCursorServices* qel_UCursorServices::Install(qel_MCursorServices* services)
{
    qel_MCursorServices* previous = sServices;
    sServices = services;
    return previous;
}

qel_MCursorServices* qel_UCursorServices::Get()
{
    return sServices;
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
    return std::unique_ptr<qel_CCursor>(new qel_CCursor(std::move(cursor), resourceId));
}

qel_CCursor::~qel_CCursor() = default;

void qel_CCursor::Set() const
{
    if (sServices != nullptr && mCursor) {
        sServices->SetCursor(*mCursor);
    }
}
