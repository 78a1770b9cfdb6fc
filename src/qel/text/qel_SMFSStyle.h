// qel_SMFSStyle: the eleven-field style record of styled math text and its operations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One style: eleven signed 16-bit fields; 0 means "not set here, inherited". The field
// letters in order form kMFSStyleLetters, the names the encoded form uses for them.
struct qel_SMFSStyle {
    enum EField : int {
        kFont = 0,      // P: platform font number
        kSize = 1,      // #: point size
        kBold = 2,      // W: 1 off, 2 on
        kItalic = 3,    // S
        kUnderline = 4, // U
        kOver = 5,      // O: 1 none, 2 bar, 3 right arrow, 4 double arrow, 5 arc, 6 hat
        kWidth = 6,     // T: 1 normal, 2 condensed, 3 extended
        kRed = 7,       // R: colour component + 1 (1..256)
        kGreen = 8,     // G
        kBlue = 9,      // L
        kLevel = 10,    // +: script steps below the base size (additive)
        kFieldCount = 11
    };
    std::array<int16_t, kFieldCount> f{};

    int16_t& operator[](int i) { return f[static_cast<std::size_t>(i)]; }
    int16_t operator[](int i) const { return f[static_cast<std::size_t>(i)]; }
    bool operator==(const qel_SMFSStyle&) const = default;
};

inline constexpr char kMFSStyleLetters[] = "P#WSUOTRGL+";

// Over-decorations of field O.
enum qel_EMFSOverDecoration : int16_t {
    kMFSOverNone = 1,
    kMFSOverBar = 2,
    kMFSOverArrow = 3,
    kMFSOverDoubleArrow = 4,
    kMFSOverArc = 5,
    kMFSOverHat = 6,
};

void ClearMFSStyle(qel_SMFSStyle& style);
bool IsMFSStyleEmpty(const qel_SMFSStyle& style);
bool EqualMFSStyles(const qel_SMFSStyle& a, const qel_SMFSStyle& b);
// Each of the first ten fields of source that is set replaces the target's; the script
// level is left alone.
void OverlayMFSStyle(qel_SMFSStyle& target, const qel_SMFSStyle& source);
// Own fields 0 to 9 where set, else the context's; the script levels add.
qel_SMFSStyle MergeMFSStyle(const qel_SMFSStyle& own, const qel_SMFSStyle& context);
// The size after `level` script steps: 0.8 per step (one step more above 17 points),
// rounded; never below 1.
int16_t EffectiveMFSSize(int32_t size, int32_t level);
// Every field of a that differs from b becomes 0 (mixed); the three colour fields stay
// only when all three agree.
qel_SMFSStyle CommonMFSStyle(const qel_SMFSStyle& a, const qel_SMFSStyle& b);
// Takes out of own what the context already has; answers whether anything is left that
// would change the context.
bool DifferenceMFSStyle(qel_SMFSStyle& own, const qel_SMFSStyle& context);

// Style builders for callers with colours and framework text styles.
// Red, green and blue of 16-bit components, each stored as component / 256 + 1.
void SetMFSStyleColor(qel_SMFSStyle& style, uint16_t red, uint16_t green, uint16_t blue);
qel_SMFSStyle MakeMFSColorStyle(uint16_t red, uint16_t green, uint16_t blue);
