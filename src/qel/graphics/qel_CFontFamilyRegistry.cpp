#include "qel_CFontFamilyRegistry.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

namespace {

struct SFontSubstitute {
    std::string_view name;
    std::string_view substitute;
};

// The families the other builds name in documents and the standard fonts, and the
// bundled family of the same kind and, for the Liberation families, the same metrics.
constexpr SFontSubstitute kFontSubstitutes[] = {
    {"Geneva", "DejaVu Sans"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times", "Liberation Serif"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier", "Liberation Mono"},
    {"Courier New", "Liberation Mono"},
};

constexpr size_t kMaxFamilies = 32767;

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

struct SNameScore {
    int32_t score = 0;
    int32_t secondary = 0;
};

// How well a family name F answers a wanted name P (lengths in bytes, case-sensitive):
// one inside the other scores weight + the inner length, with the length left over as the
// secondary value (lower is better); otherwise a common prefix of at least 4 characters,
// cut back to a word boundary, scores weight + prefix - 1. Anything else scores 0.
SNameScore ScoreFamilyName(std::string_view family, std::string_view pattern, int32_t weight)
{
    const auto familyLength = static_cast<int32_t>(family.size());
    const auto patternLength = static_cast<int32_t>(pattern.size());
    if (family.find(pattern) != std::string_view::npos) {
        return {weight + patternLength, familyLength - patternLength};
    }
    if (pattern.find(family) != std::string_view::npos) {
        return {weight + familyLength, patternLength - familyLength};
    }
    const size_t shorter = std::min(family.size(), pattern.size());
    size_t differing = 0;
    while (differing < shorter && family[differing] == pattern[differing]) {
        ++differing;
    }
    // Step back at least one character from the first difference, then on to the nearest
    // blank or the start: "Times Roman" against "Times New Roman" keeps "Times".
    if (differing == 0) {
        return {};
    }
    size_t point = differing - 1;
    while (point > 0 && family[point] != ' ') {
        --point;
    }
    const auto kept = static_cast<int32_t>(point);
    if (kept < 4) {
        return {};
    }
    return {weight + kept - 1, (patternLength - kept) + (familyLength - kept)};
}

} // namespace

qel_CString SubstituteFontFamilyName(std::string_view name)
{
    for (const SFontSubstitute& entry : kFontSubstitutes) {
        if (EqualsIgnoringAsciiCase(entry.name, name)) {
            return qel_CString(entry.substitute);
        }
    }
    return qel_CString(name);
}

std::vector<qel_CString> GetBundledFontFamilies()
{
    return {"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Liberation Mono"};
}

qel_CFontFamilyRegistry::qel_CFontFamilyRegistry(std::vector<qel_CString> families)
{
    SetInstalledFamilies(std::move(families));
}

void qel_CFontFamilyRegistry::SetInstalledFamilies(std::vector<qel_CString> families)
{
    if (families.size() > kMaxFamilies) {
        families.resize(kMaxFamilies);
    }
    mFamilies = std::move(families);
}

qel_FontFamily qel_CFontFamilyRegistry::FindFontByName(std::string_view name) const
{
    for (size_t i = 0; i < mFamilies.size(); ++i) {
        if (mFamilies[i] == name) {
            return static_cast<qel_FontFamily>(i);
        }
    }
    return kNoFontFamily;
}

qel_FontFamily qel_CFontFamilyRegistry::FindFont(std::string_view name) const
{
    if (const qel_FontFamily exact = FindFontByName(name); exact != kNoFontFamily) {
        return exact;
    }
    if (const qel_FontFamily substitute = FindFontByName(SubstituteFontFamilyName(name));
        substitute != kNoFontFamily) {
        return substitute;
    }
    const qel_CString defaultName = SubstituteFontFamilyName(kDefaultFontName);
    qel_FontFamily best = kNoFontFamily;
    SNameScore bestScore;
    auto consider = [&](size_t index, const SNameScore& score) {
        if (score.score > bestScore.score ||
            (score.score == bestScore.score && score.score > 0 && score.secondary < bestScore.secondary)) {
            best = static_cast<qel_FontFamily>(index);
            bestScore = score;
        }
    };
    for (size_t i = 0; i < mFamilies.size(); ++i) {
        consider(i, ScoreFamilyName(mFamilies[i], name, 50));
        if (bestScore.score < 10) {
            consider(i, ScoreFamilyName(mFamilies[i], defaultName, 10));
        }
        if (bestScore.score < 1) {
            consider(i, SNameScore{1, static_cast<int32_t>(name.size())});
        }
    }
    return best;
}

qel_CString qel_CFontFamilyRegistry::GetFontName(qel_FontFamily family) const
{
    if (family < 0 || static_cast<size_t>(family) >= mFamilies.size()) {
        return qel_CString();
    }
    return mFamilies[static_cast<size_t>(family)];
}

qel_CFontFamilyRegistry& GetFontFamilyRegistry()
{
    static const std::unique_ptr<qel_CFontFamilyRegistry> registry =
        std::make_unique<qel_CFontFamilyRegistry>(GetBundledFontFamilies());
    return *registry;
}
