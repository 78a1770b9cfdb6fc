// qel_CFontFamilyRegistry: the installed font families, and how a stored font name finds
// one of them.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A font family number: a position in the registry's family list; -1 means none.
using qel_FontFamily = int16_t;
inline constexpr qel_FontFamily kNoFontFamily = -1;

// The family this build installs in place of a font the other builds name: Geneva ->
// DejaVu Sans, Arial and Helvetica -> Liberation Sans, Times and Times New Roman ->
// Liberation Serif, Courier and Courier New -> Liberation Mono (matched without regard to
// ASCII case). Other names come back unchanged. The platform layer draws a style's font
// through this same table.
qel_CString SubstituteFontFamilyName(std::string_view name);

// The families the program bundles, the registry's families until the platform layer
// installs the real list: DejaVu Sans, Liberation Sans, Liberation Serif, Liberation Mono.
std::vector<qel_CString> GetBundledFontFamilies();

// The installed families by name. The platform layer calls SetInstalledFamilies with
// the families the system offers before anything looks a font up; the standard fonts,
// built on first use, keep the names they found. Main thread only.
class qel_CFontFamilyRegistry {
public:
    explicit qel_CFontFamilyRegistry(std::vector<qel_CString> families);

    // Replaces the family list (at most 32767 families are kept; later ones are dropped).
    void SetInstalledFamilies(std::vector<qel_CString> families);
    const std::vector<qel_CString>& GetInstalledFamilies() const { return mFamilies; }

    // The family of exactly that name (case-sensitive), else kNoFontFamily.
    qel_FontFamily FindFontByName(std::string_view name) const;
    // An installed family for a stored font name:
    // 1. the family of exactly that name;
    // 2. the family of its substitute name (SubstituteFontFamilyName);
    // 3. the nearest family by name: the best-scoring family against the name (weight 50)
    //    and, while no family scores 10, against the default font's substitute (weight
    //    10); with no score at all, the first family;
    // 4. kNoFontFamily only when no family is installed.
    qel_FontFamily FindFont(std::string_view name) const;
    // The family's name; empty for kNoFontFamily or a number without a family.
    qel_CString GetFontName(qel_FontFamily family) const;

private:
    std::vector<qel_CString> mFamilies;
};

// The process-wide registry, made on first use with the bundled families.
qel_CFontFamilyRegistry& GetFontFamilyRegistry();

// The font the nearest-name search falls back on: "Arial".
inline constexpr std::string_view kDefaultFontName = "Arial";
