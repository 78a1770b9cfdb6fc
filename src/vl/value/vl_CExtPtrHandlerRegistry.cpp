/*
 * Adds and removes handlers at the end of the vector only, with the map kept in step, so a
 * remaining handler's number never shifts.
 */
#include "vl_CExtPtrHandlerRegistry.h"

vl_CExtPtrHandlerRegistry& vl_CExtPtrHandlerRegistry::Get()
{
    static vl_CExtPtrHandlerRegistry registry;
    return registry;
}

int32_t vl_CExtPtrHandlerRegistry::Add(std::unique_ptr<vl_CExtPtrHandler> handler)
{
    const qel_FourCC code = handler->GetCode();
    // The handler passed in is destroyed on this path.
    if (const auto it = mIndexByCode.find(code); it != mIndexByCode.end())
        return it->second;
    const auto index = static_cast<int32_t>(mHandlers.size());
    mHandlers.push_back(std::move(handler));
    mIndexByCode.emplace(code, index);
    return index;
}

int32_t vl_CExtPtrHandlerRegistry::GetIndex(qel_FourCC code) const
{
    const auto it = mIndexByCode.find(code);
    // 0 is also the first handler's number; IsRegistered tells the two apart.
    return it == mIndexByCode.end() ? 0 : it->second;
}

const vl_CExtPtrHandler* vl_CExtPtrHandlerRegistry::GetHandler(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return mHandlers[static_cast<size_t>(index)].get();
}

void vl_CExtPtrHandlerRegistry::RemoveFrom(int32_t count)
{
    // With 3 handlers and count 1, numbers 2 and 1 go; a negative count removes nothing.
    while (GetCount() > count && count >= 0) {
        // Reads the code before pop_back destroys the handler.
        mIndexByCode.erase(mHandlers.back()->GetCode());
        mHandlers.pop_back();
    }
}
