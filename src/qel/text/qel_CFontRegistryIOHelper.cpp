#include "qel_CFontRegistryIOHelper.h"

#include <algorithm>

namespace {
qel_CFontRegistryIOHelper*& CurrentHelper()
{
    static qel_CFontRegistryIOHelper* helper = nullptr;
    return helper;
}
} // namespace

void qel_CFontRegistryIOHelper::AddUsedFont(int32_t font)
{
    const auto it = std::lower_bound(mUsed.begin(), mUsed.end(), font);
    if (it == mUsed.end() || *it != font)
        mUsed.insert(it, font);
}

qel_CFontRegistryIOHelper* GetCurrentFontIOHelper()
{
    return CurrentHelper();
}

qel_CFontRegistryIOHelper* SetCurrentFontIOHelper(qel_CFontRegistryIOHelper* helper)
{
    qel_CFontRegistryIOHelper* previous = CurrentHelper();
    CurrentHelper() = helper;
    return previous;
}

int32_t FontToTableIndex(int32_t font)
{
    const qel_CFontRegistryIOHelper* helper = CurrentHelper();
    if (helper == nullptr)
        return font;
    const std::vector<int32_t>& used = helper->GetUsedFonts();
    const auto it = std::lower_bound(used.begin(), used.end(), font);
    if (it == used.end() || *it != font)
        return static_cast<int32_t>(used.size());
    return static_cast<int32_t>(it - used.begin());
}

int32_t TableIndexToFont(int32_t index)
{
    const qel_CFontRegistryIOHelper* helper = CurrentHelper();
    if (helper == nullptr)
        return index;
    const std::vector<int32_t>& read = helper->GetReadFonts();
    if (index < 0 || static_cast<size_t>(index) >= read.size())
        return index;
    return read[static_cast<size_t>(index)];
}

void AddFont(qel_CFontRegistryIOHelper& helper, int32_t font)
{
    helper.AddUsedFont(font);
}
