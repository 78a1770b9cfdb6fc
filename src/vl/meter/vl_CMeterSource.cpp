#include "vl_CMeterSource.h"

vl_CMeterSourceRegistry& vl_CMeterSourceRegistry::Instance()
{
    static vl_CMeterSourceRegistry registry;
    return registry;
}

vl_CMeterSource& vl_CMeterSourceRegistry::Register(std::unique_ptr<vl_CMeterSource> source)
{
    mSources.push_back(std::move(source));
    return *mSources.back();
}

vl_CMeterSource* vl_CMeterSourceRegistry::FindSource(std::string_view name, uint32_t interfaceId) const
{
    for (const std::unique_ptr<vl_CMeterSource>& source : mSources) {
        if (std::string_view(source->GetName()) == name &&
            (interfaceId == 0 || source->GetInterfaceID() == interfaceId))
            return source.get();
    }
    return nullptr;
}

vl_CMeterSource* vl_CMeterSourceRegistry::GetSource(int32_t index) const
{
    if (index < 0 || index >= CountSources())
        return nullptr;
    return mSources[static_cast<size_t>(index)].get();
}

void vl_CMeterSourceRegistry::SetCurrentSource(vl_CMeterSource* source)
{
    mCurrent = nullptr;
    for (const std::unique_ptr<vl_CMeterSource>& held : mSources)
        if (held.get() == source)
            mCurrent = source;
}
