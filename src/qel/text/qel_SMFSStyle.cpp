#include "qel_SMFSStyle.h"

void ClearMFSStyle(SMFSStyle& style) { style.f.fill(0); }

bool IsMFSStyleEmpty(const SMFSStyle& style)
{
    for (int16_t value : style.f)
        if (value != 0)
            return false;
    return true;
}

bool EqualMFSStyles(const SMFSStyle& a, const SMFSStyle& b) { return a.f == b.f; }

void OverlayMFSStyle(SMFSStyle& target, const SMFSStyle& source)
{
    for (int i = 0; i < SMFSStyle::kLevel; ++i)
        if (source[i] != 0)
            target[i] = source[i];
}

SMFSStyle MergeMFSStyle(const SMFSStyle& own, const SMFSStyle& context)
{
    SMFSStyle merged;
    for (int i = 0; i < SMFSStyle::kLevel; ++i)
        merged[i] = own[i] != 0 ? own[i] : context[i];
    merged[SMFSStyle::kLevel] = static_cast<int16_t>(own[SMFSStyle::kLevel] + context[SMFSStyle::kLevel]);
    return merged;
}

int16_t EffectiveMFSSize(int32_t size, int32_t level)
{
    if (level <= 0)
        return static_cast<int16_t>(size);
    double z = size > 17 ? size * 0.8 : size;
    for (int32_t i = 0; i < level && i < 64; ++i)
        z *= 0.8;
    const int32_t rounded = static_cast<int32_t>(z + 0.5);
    return static_cast<int16_t>(rounded == 0 ? 1 : rounded);
}

SMFSStyle CommonMFSStyle(const SMFSStyle& a, const SMFSStyle& b)
{
    SMFSStyle common = a;
    for (int i = 0; i < SMFSStyle::kFieldCount; ++i)
        if (common[i] != b[i])
            common[i] = 0;
    if (a[SMFSStyle::kRed] != b[SMFSStyle::kRed] || a[SMFSStyle::kGreen] != b[SMFSStyle::kGreen] ||
        a[SMFSStyle::kBlue] != b[SMFSStyle::kBlue]) {
        common[SMFSStyle::kRed] = common[SMFSStyle::kGreen] = common[SMFSStyle::kBlue] = 0;
    }
    return common;
}

bool DifferenceMFSStyle(SMFSStyle& own, const SMFSStyle& context)
{
    bool changes = false;
    for (int i = 0; i <= SMFSStyle::kWidth; ++i) {
        if (own[i] == context[i])
            own[i] = 0;
        else if (own[i] != 0)
            changes = true;
    }
    if (own[SMFSStyle::kRed] == context[SMFSStyle::kRed] && own[SMFSStyle::kGreen] == context[SMFSStyle::kGreen] &&
        own[SMFSStyle::kBlue] == context[SMFSStyle::kBlue]) {
        own[SMFSStyle::kRed] = own[SMFSStyle::kGreen] = own[SMFSStyle::kBlue] = 0;
    } else if (own[SMFSStyle::kRed] != 0 || own[SMFSStyle::kGreen] != 0 || own[SMFSStyle::kBlue] != 0) {
        changes = true;
    }
    if (own[SMFSStyle::kLevel] != 0)
        changes = true;
    return changes;
}

void SetMFSStyleColor(SMFSStyle& style, uint16_t red, uint16_t green, uint16_t blue)
{
    style[SMFSStyle::kRed] = static_cast<int16_t>(red / 256 + 1);
    style[SMFSStyle::kGreen] = static_cast<int16_t>(green / 256 + 1);
    style[SMFSStyle::kBlue] = static_cast<int16_t>(blue / 256 + 1);
}

SMFSStyle MakeMFSColorStyle(uint16_t red, uint16_t green, uint16_t blue)
{
    SMFSStyle style;
    SetMFSStyleColor(style, red, green, blue);
    return style;
}
