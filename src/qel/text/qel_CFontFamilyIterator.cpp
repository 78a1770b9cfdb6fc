#include "qel_CFontFamilyIterator.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t kRomanBase = 0;
}

bool qel_CFontFamilyInfoBase::NameEquals(const qel_CString& name) const
{
    return static_cast<size_t>(GetNameLength()) == name.size() &&
           std::memcmp(GetNameChars(), name.data(), name.size()) == 0;
}

bool qel_CFontFamilyInfoBase::NameEqualsChars(const char* name) const
{
    return NameEquals(qel_CString(std::string_view(name)));
}

bool qel_CRegistryFontFamilyIterator::DoForEach(CFunctor& functor)
{
    const std::vector<qel_CString>& families = mRegistry.GetInstalledFamilies();
    for (size_t i = 0; i < families.size(); ++i) {
        if (functor(qel_CFontFamilyInfo(families[i], kRomanBase, static_cast<qel_FontFamily>(i))))
            return true;
    }
    return false;
}

bool qel_CMatchFontByNameAndEncoding::operator()(const qel_CFontFamilyInfo& family)
{
    if (family.GetEncodingBase() == mBase && family.NameEquals(mName)) {
        Take(family);
        return true;
    }
    return false;
}

qel_CFindNearestFont::qel_CFindNearestFont(qel_CString name, uint32_t base)
    : qel_CMatchFontByNameAndEncoding(std::move(name), base), mDefaultName(kDefaultFontName)
{
}

void qel_CFindNearestFont::Consider(const qel_CFontFamilyInfo& family, int32_t score, int32_t secondary)
{
    if (score > mBestScore || (score == mBestScore && score > 0 && secondary < mBestSecondary)) {
        Take(family);
        mBestScore = score;
        mBestSecondary = secondary;
    }
}

void qel_CFindNearestFont::Score(const qel_CFontFamilyInfo& family, std::string_view pattern, int32_t weight)
{
    const std::string_view name(family.GetNameChars(), static_cast<size_t>(family.GetNameLength()));
    const auto nameLength = static_cast<int32_t>(name.size());
    const auto patternLength = static_cast<int32_t>(pattern.size());
    if (name.find(pattern) != std::string_view::npos) {
        Consider(family, weight + patternLength, nameLength - patternLength);
        return;
    }
    if (pattern.find(name) != std::string_view::npos) {
        Consider(family, weight + nameLength, patternLength - nameLength);
        return;
    }
    const size_t shorter = std::min(name.size(), pattern.size());
    size_t differing = 0;
    while (differing < shorter && name[differing] == pattern[differing])
        ++differing;
    if (differing == 0)
        return;
    // Step back at least one character from the first difference, then on to the nearest
    // blank or the start: "Times Roman" against "Times New Roman" keeps "Times".
    size_t point = differing - 1;
    while (point > 0 && name[point] != ' ')
        --point;
    const auto kept = static_cast<int32_t>(point);
    if (kept >= 4)
        Consider(family, weight + kept - 1, (patternLength - kept) + (nameLength - kept));
}

bool qel_CFindNearestFont::operator()(const qel_CFontFamilyInfo& family)
{
    if (qel_CMatchFontByNameAndEncoding::operator()(family))
        return true;
    if (mBase == kUnknownEncodingBase && family.NameEquals(mName) && family.GetEncodingBase() == kRomanBase) {
        Take(family);
        return true;
    }
    if (family.GetEncodingBase() != mBase)
        return false;
    Score(family, mName, 50);
    if (mBestScore < 10)
        Score(family, mDefaultName, 10);
    if (mBestScore < 1)
        Consider(family, 1, static_cast<int32_t>(mName.size()));
    return false;
}

qel_FontFamily FindFont(const qel_CFontFamilyRegistry& registry, std::string_view name,
                        const qel_STextEncodingSpec& encoding)
{
    const uint32_t wanted = encoding.base == kUnknownEncodingBase ? kUnknownEncodingBase : kRomanBase;
    if (wanted == kRomanBase) {
        if (const qel_FontFamily exact = registry.FindFontByName(name); exact != kNoFontFamily)
            return exact;
        if (const qel_FontFamily substitute = registry.FindFontByName(SubstituteFontFamilyName(name));
            substitute != kNoFontFamily)
            return substitute;
    }
    qel_CFindNearestFont nearest{qel_CString(name), wanted};
    qel_CRegistryFontFamilyIterator iterator(registry);
    iterator.ForEach(nearest);
    if (nearest.Found())
        return nearest.GetFound().GetFamily();
    if (const qel_FontFamily fallback = registry.FindFontByName(kDefaultFontName); fallback != kNoFontFamily)
        return fallback;
    return registry.FindFontByName(SubstituteFontFamilyName(kDefaultFontName));
}

qel_FontFamily FindFont(std::string_view name, const qel_STextEncodingSpec& encoding)
{
    return FindFont(GetFontFamilyRegistry(), name, encoding);
}

void GetFontEncoding(qel_FontFamily /*family*/, qel_STextEncodingSpec& encoding)
{
    encoding = {kRomanBase, 1};
}
