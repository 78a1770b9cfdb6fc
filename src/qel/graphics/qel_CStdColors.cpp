/*
 * Holds the interface's colour table and computes the colours that depend on other values. The
 * table is built once, on the first GetColorScheme call, with the highlight read from whichever
 * source is installed at that moment, so Install has to come first. After that the one entry that
 * changes is the highlight text colour, rewritten by GetHiliteTextColor. The ramp functions at the
 * end use no shared state: ColorForValue turns a value into a position and SpectrumColor turns the
 * position into a colour.
 */
#include "qel_CStdColors.h"

#include "qel_StandardColors.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Stands in while no source is installed, so that Get can return a reference in every case.
class CDefaultHilite : public qel_MHiliteColorSource {
public:
    qel_CColor GetSystemHiliteColor() const override { return DefaultHiliteColor; }
};

const CDefaultHilite gDefaultHilite;
// Borrowed, not owned: whoever installs a source keeps it alive while it is installed.
const qel_MHiliteColorSource* gHiliteColorSource = nullptr;

} // namespace

const qel_MHiliteColorSource& qel_MHiliteColorSource::Get()
{
    return gHiliteColorSource != nullptr ? *gHiliteColorSource : gDefaultHilite;
}

// Handing back the previous pointer lets a caller restore it later with a second Install.
const qel_MHiliteColorSource* qel_MHiliteColorSource::Install(const qel_MHiliteColorSource* source)
{
    return std::exchange(gHiliteColorSource, source);
}

// The order is the contract: accessors pick entries by position, and the GetSchemeColor names
// count from 1 while entries count from 0, so GetSchemeColor11 reads entry 10.
qel_CStdColors::qel_CStdColors(const qel_CColor& hiliteColor)
    : mEntries{
          MediumGreyColor, StdWhiteColor, BlackColor, hiliteColor,
          BlackColor, // replaced by GetHiliteTextColor
          MediumGreyColor, GreyColor, SilverColor, SilverColor, MediumGreyColor,
          qel_CColor::From8Bit(152, 170, 205), GreyColor, SilverColor, MediumGreyColor, BlackColor,
          qel_CColor::From8Bit(255, 255, 156), BlackColor, BlueColor,
      }
{
}

qel_CStdColors& GetColorScheme()
{
    static const std::unique_ptr<qel_CStdColors> scheme =
        std::make_unique<qel_CStdColors>(qel_MHiliteColorSource::Get().GetSystemHiliteColor());
    return *scheme;
}

const qel_CColor& GetSchemeColor2(const qel_CStdColors& scheme)
{
    return scheme.GetEntry(1);
}

const qel_CColor& GetSchemeColor3(const qel_CStdColors& scheme)
{
    return scheme.GetEntry(2);
}

const qel_CColor& GetSchemeColor11(const qel_CStdColors& scheme)
{
    return scheme.GetEntry(10);
}

const qel_CColor& GetSchemeColor12(const qel_CStdColors& scheme)
{
    return scheme.GetEntry(11);
}

const qel_CColor& GetSchemeColor13(const qel_CStdColors& scheme)
{
    return scheme.GetEntry(12);
}

const qel_CColor& GetSchemeColor16(const qel_CStdColors& scheme)
{
    return scheme.GetEntry(15);
}

const qel_CColor& GetSchemeColor17(const qel_CStdColors& scheme)
{
    return scheme.GetEntry(16);
}

const qel_CColor& GetSchemeColor18(const qel_CStdColors& scheme)
{
    return scheme.GetEntry(17);
}

qel_CColor PickContrastColor(const qel_CStdColors& scheme, const qel_CColor& colour)
{
    const double hilite = scheme.GetHiliteColor().GetLightness();
    if (std::fabs(colour.GetLightness() - hilite) >= std::fabs(WhiteColor.GetLightness() - hilite)) {
        return colour;
    }
    return WhiteColor;
}

// Works entry 4 out afresh at each call, which is why the scheme is not const. The reference is to
// the table's own entry and lives as long as the scheme.
const qel_CColor& GetHiliteTextColor(qel_CStdColors& scheme)
{
    scheme.mEntries[4] = PickContrastColor(scheme, scheme.mEntries[2]);
    return scheme.mEntries[4];
}

// active wins over visited. The references are to static constants, so they outlast the scheme,
// which plays no part in the choice.
const qel_CColor& GetLinkColor(const qel_CStdColors&, bool active, bool visited)
{
    static constexpr qel_CColor kActive = qel_CColor::From8Bit(255, 0, 0);
    static constexpr qel_CColor kVisited = qel_CColor::From8Bit(85, 26, 139);
    static constexpr qel_CColor kUnvisited = qel_CColor::From8Bit(0, 0, 204);
    if (active) {
        return kActive;
    }
    return visited ? kVisited : kUnvisited;
}

namespace {

double Square(double v)
{
    return v * v;
}

// Truncates toward zero into 0 to 255. Out of range values only arise beyond the ramp's
// ends, where the wavelength formulas go negative or past 1.
uint8_t ToByte(double v)
{
    // The negated test also catches NaN, whose conversion to an integer would be undefined.
    if (!(v > 0.0)) {
        return 0;
    }
    return static_cast<uint8_t>(std::min(v, 255.0));
}

} // namespace

// A wavelength ramp: t maps linearly onto 4000..6700 angstrom, the visible colour of that
// wavelength is approximated piecewise, and the intensity falls off towards the violet
// and red limits of vision. Inside [-0.074, 1.37] every term stays in range; outside it
// the relative components and the intensity are clamped before they are multiplied.
void SpectrumColor(double t, double brightness, qel_CColor& colour)
{
    // std::clamp would let NaN through, so it is tested first.
    const double k = std::isnan(brightness) ? 0.0 : std::clamp(brightness, 0.0, 1.0);
    // t = 0.5 gives 5350, which at full brightness becomes r = 1 - (1100 / 1350)^2 = 0.336 and g =
    // 1 - (250 / 1350)^2 = 0.966, that is (85, 246, 0).
    const double lambda = t * 2700.0 + 4000.0;
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;
    // Neighbouring pieces meet without a jump: at 4400 both give pure blue, at 5100 pure green, at
    // 6450 pure red. Changing one constant means changing its neighbours.
    if (3800.0 < lambda && lambda < 4400.0) {
        r = (4400.0 - lambda) / 600.0;
        g = 0.0;
        b = 1.0;
    } else if (lambda < 5100.0) {
        r = 0.0;
        g = 1.0 - Square((5100.0 - lambda) / 700.0);
        b = 1.0 - Square((lambda - 4400.0) / 700.0);
    } else if (lambda < 6450.0) {
        r = 1.0 - Square((6450.0 - lambda) / 1350.0);
        g = 1.0 - Square((lambda - 5100.0) / 1350.0);
        b = 0.0;
    } else if (lambda < 7800.0) {
        r = 1.0;
        g = 0.0;
        b = 0.0;
    }
    double intensity = 255.0;
    // Both slopes start from full intensity, at 7000 and at 4200, and reach 0.3 of it at 7800 and
    // 3800. t = 0 (4000) gets 0.65 and t = 1 (6700) still gets all of it.
    if (lambda > 7000.0) {
        intensity = ((7800.0 - lambda) * 0.7 / 800.0 + 0.3) * 255.0;
    } else if (lambda < 4200.0) {
        intensity = ((lambda - 3800.0) * 0.7 / 400.0 + 0.3) * 255.0;
    }
    // Clamped before multiplying because two negatives would make a bright colour: at t = -0.5
    // both the green term (-11.25) and the intensity are below zero.
    intensity = std::clamp(intensity, 0.0, 255.0) * k;
    r = std::clamp(r, 0.0, 1.0);
    g = std::clamp(g, 0.0, 1.0);
    b = std::clamp(b, 0.0, 1.0);
    SetColor8Bit(colour, ToByte(intensity * r), ToByte(intensity * g), ToByte(intensity * b));
}

// With min 0 and max 100, a value of 25 gives e = 0.25. A reversed range works too and runs the
// ramp backwards: min 10, max 0 and value 2.5 give 0.75.
void ColorForValue(double value, double min, double max, qel_CColor& colour, double brightness)
{
    const double width = max - min;
    double e = 0.5;
    if (width != 0.0) {
        e = (value - min) / width;
        if (std::isnan(e)) {
            e = 0.5;
        } else if (std::isinf(e)) {
            // Pinned to an end of the ramp; an infinite position would come out black.
            e = e < 0.0 ? 0.0 : 1.0;
        }
    }
    SpectrumColor(e, brightness, colour);
}
