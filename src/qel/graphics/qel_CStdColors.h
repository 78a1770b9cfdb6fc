// qel_CStdColors: the user interface's colour scheme, and the colour rules beside it: the
// text colour that stays readable on the highlight, link colours and the spectrum ramp.
#pragma once

#include "qel_CColor.h"

#include <array>
#include <cstddef>

// The highlight colour of a scheme built with no source installed: the standard sky blue
// (166, 202, 240), a light highlight on which black text stays readable.
inline constexpr qel_CColor DefaultHiliteColor = qel_CColor::From8Bit(166, 202, 240);

// Where the system's highlight colour comes from; a service (qel_UServices.h). The
// platform layer installs one before the colour scheme is first used. Implementations
// answer on the main thread.
class qel_MHiliteColorSource {
public:
    virtual ~qel_MHiliteColorSource() = default;
    virtual qel_CColor GetSystemHiliteColor() const = 0;

    // The installed source; without one, a source that answers DefaultHiliteColor.
    static const qel_MHiliteColorSource& Get();
    // Installs the source the process-wide scheme reads when it is built (borrowed; null
    // for none) and answers the one it replaces (null when none was installed). It must
    // stay installed until that first use; installing after the scheme is built changes
    // nothing.
    static const qel_MHiliteColorSource* Install(const qel_MHiliteColorSource* source);
};

// Eighteen colours, built from the standard colours and the system highlight colour.
// Entries: 0 medium grey, 1 white, 2 black, 3 the highlight, 4 the text colour on the
// highlight (see GetHiliteTextColor), 5 medium grey, 6 grey, 7 and 8 silver, 9 medium grey
// (face of separators and panels), 10 (152, 170, 205), 11 grey (dark edges), 12 silver
// (light edges), 13 medium grey, 14 black, 15 (255, 255, 156), 16 black, 17 blue. Only
// entry 4 ever changes. Main thread only.
class qel_CStdColors {
public:
    static constexpr size_t kEntryCount = 18;

    explicit qel_CStdColors(const qel_CColor& hiliteColor);

    const qel_CColor& GetEntry(size_t index) const { return mEntries.at(index); }
    const qel_CColor& GetHiliteColor() const { return mEntries[3]; }
    const qel_CColor& GetFaceColor() const { return mEntries[9]; }

private:
    friend const qel_CColor& GetHiliteTextColor(qel_CStdColors& scheme);

    std::array<qel_CColor, kEntryCount> mEntries;
};

// The process-wide scheme, built on first call from the installed highlight source and
// kept until exit; a later change of the system highlight is not seen.
qel_CStdColors& GetColorScheme();

const qel_CColor& GetSchemeColor2(const qel_CStdColors& scheme); // white
const qel_CColor& GetSchemeColor3(const qel_CStdColors& scheme); // black
const qel_CColor& GetSchemeColor11(const qel_CStdColors& scheme);
const qel_CColor& GetSchemeColor12(const qel_CStdColors& scheme);
const qel_CColor& GetSchemeColor13(const qel_CStdColors& scheme);
const qel_CColor& GetSchemeColor16(const qel_CStdColors& scheme);
const qel_CColor& GetSchemeColor17(const qel_CStdColors& scheme);
const qel_CColor& GetSchemeColor18(const qel_CStdColors& scheme);

// colour itself when its lightness differs from the highlight's at least as much as
// white's does, otherwise white.
qel_CColor PickContrastColor(const qel_CStdColors& scheme, const qel_CColor& colour);
// Sets entry 4 to PickContrastColor(black) and returns it: black text on the highlight,
// unless the highlight is dark enough for white to contrast more.
const qel_CColor& GetHiliteTextColor(qel_CStdColors& scheme);
// (255, 0, 0) when active, else (85, 26, 139) when visited, else (0, 0, 204).
const qel_CColor& GetLinkColor(const qel_CStdColors& scheme, bool active, bool visited);

// The spectrum ramp: t = 0 is a dim violet, through blue, cyan, green, yellow and orange,
// to red at t = 1; brightness (clamped to [0, 1], NaN counting as 0) scales the intensity.
// Beyond the ends the colour fades to black; no component ever leaves 0 to 255.
void SpectrumColor(double t, double brightness, qel_CColor& colour);
// The ramp colour of value within [min, max]: e = (value - min) / (max - min), with -inf
// giving 0, +inf 1 and NaN 0.5. A range of zero width gives the middle of the ramp for
// every value. Finite e outside [0, 1] goes to the ramp unchanged.
void ColorForValue(double value, double min, double max, qel_CColor& colour, double brightness);
