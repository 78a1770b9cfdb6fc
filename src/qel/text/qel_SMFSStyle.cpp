/*
 * Combines style records field by field, where 0 means a field is not set and so never counts as a
 * value of its own. The first ten fields replace one another, while the script level adds up, so
 * overlaying, merging and taking differences treat it apart from the rest. Comparisons take red,
 * green and blue as one unit.
 */
#include "qel_SMFSStyle.h"

void ClearMFSStyle(qel_SMFSStyle& style) { style.f.fill(0); }

bool IsMFSStyleEmpty(const qel_SMFSStyle& style)
{
    for (int16_t value : style.f)
        if (value != 0)
            return false;
    return true;
}

bool EqualMFSStyles(const qel_SMFSStyle& a, const qel_SMFSStyle& b) { return a.f == b.f; }

void OverlayMFSStyle(qel_SMFSStyle& target, const qel_SMFSStyle& source)
{
    for (int i = 0; i < qel_SMFSStyle::kLevel; ++i)
        if (source[i] != 0)
            target[i] = source[i];
}

qel_SMFSStyle MergeMFSStyle(const qel_SMFSStyle& own, const qel_SMFSStyle& context)
{
    qel_SMFSStyle merged;
    for (int i = 0; i < qel_SMFSStyle::kLevel; ++i)
        merged[i] = own[i] != 0 ? own[i] : context[i];
    // A script inside a script goes down twice: own level 1 in a context of level 1 gives 2.
    merged[qel_SMFSStyle::kLevel] = static_cast<int16_t>(own[qel_SMFSStyle::kLevel] + context[qel_SMFSStyle::kLevel]);
    return merged;
}

int16_t EffectiveMFSSize(int32_t size, int32_t level)
{
    if (level <= 0)
        return static_cast<int16_t>(size);
    // Sizes above 17 lose an extra step first, so at level 1 size 17 gives 13.6, rounded to 14,
    // but size 18 gives 14.4, then 11.52, rounded to 12.
    double z = size > 17 ? size * 0.8 : size;
    // After 64 steps a 16-bit size is far below half a point, so more steps could not change the
    // result.
    for (int32_t i = 0; i < level && i < 64; ++i)
        z *= 0.8;
    const int32_t rounded = static_cast<int32_t>(z + 0.5);
    return static_cast<int16_t>(rounded == 0 ? 1 : rounded);
}

qel_SMFSStyle CommonMFSStyle(const qel_SMFSStyle& a, const qel_SMFSStyle& b)
{
    qel_SMFSStyle common = a;
    for (int i = 0; i < qel_SMFSStyle::kFieldCount; ++i)
        if (common[i] != b[i])
            common[i] = 0;
    // The loop above may clear just one component; 256,1,1 against 256,256,1 would leave 256,0,1,
    // a half-set colour.
    if (a[qel_SMFSStyle::kRed] != b[qel_SMFSStyle::kRed] || a[qel_SMFSStyle::kGreen] != b[qel_SMFSStyle::kGreen] ||
        a[qel_SMFSStyle::kBlue] != b[qel_SMFSStyle::kBlue]) {
        common[qel_SMFSStyle::kRed] = common[qel_SMFSStyle::kGreen] = common[qel_SMFSStyle::kBlue] = 0;
    }
    return common;
}

bool DifferenceMFSStyle(qel_SMFSStyle& own, const qel_SMFSStyle& context)
{
    bool changes = false;
    for (int i = 0; i <= qel_SMFSStyle::kWidth; ++i) {
        // An unset own field that differs from the context is inherited, so it does not count as a
        // change.
        if (own[i] == context[i])
            own[i] = 0;
        else if (own[i] != 0)
            changes = true;
    }
    if (own[qel_SMFSStyle::kRed] == context[qel_SMFSStyle::kRed] && own[qel_SMFSStyle::kGreen] == context[qel_SMFSStyle::kGreen] &&
        own[qel_SMFSStyle::kBlue] == context[qel_SMFSStyle::kBlue]) {
        own[qel_SMFSStyle::kRed] = own[qel_SMFSStyle::kGreen] = own[qel_SMFSStyle::kBlue] = 0;
    } else if (own[qel_SMFSStyle::kRed] != 0 || own[qel_SMFSStyle::kGreen] != 0 || own[qel_SMFSStyle::kBlue] != 0) {
        changes = true;
    }
    // The level adds to the context's, so it is not compared with it: any level but 0 has an
    // effect.
    if (own[qel_SMFSStyle::kLevel] != 0)
        changes = true;
    return changes;
}

void SetMFSStyleColor(qel_SMFSStyle& style, uint16_t red, uint16_t green, uint16_t blue)
{
    // The + 1 keeps black apart from unset: component 0 is stored as 1 and 65535 as 256.
    style[qel_SMFSStyle::kRed] = static_cast<int16_t>(red / 256 + 1);
    style[qel_SMFSStyle::kGreen] = static_cast<int16_t>(green / 256 + 1);
    style[qel_SMFSStyle::kBlue] = static_cast<int16_t>(blue / 256 + 1);
}

qel_SMFSStyle MakeMFSColorStyle(uint16_t red, uint16_t green, uint16_t blue)
{
    qel_SMFSStyle style;
    SetMFSStyleColor(style, red, green, blue);
    return style;
}
