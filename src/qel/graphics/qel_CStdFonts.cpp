/*
 * Builds the table of standard text styles and, from it and the colour scheme, the default drawing
 * style. Both process-wide objects are made on first use, and making the drawing style also builds
 * the font table and the colour scheme if they do not exist yet. A highlight source must therefore
 * be installed before the first GetDefaultTextStyle call.
 */
#include "qel_CStdFonts.h"

#include "qel_CFontFamilyRegistry.h"
#include "qel_CStdColors.h"
#include "qel_StandardColors.h"

#include <memory>

namespace {

// Goes through the registry's number for the family and back, so the style carries the name the
// registry reports and not the one asked for.
qel_CString FoundFamilyName(const qel_CFontFamilyRegistry& registry, std::string_view name)
{
    return registry.GetFontName(registry.FindFont(name));
}

} // namespace

qel_CStdFonts::qel_CStdFonts(const qel_CFontFamilyRegistry& registry)
    : mStyles{
          qel_CTextStyle(FoundFamilyName(registry, "Geneva"), 0, 9.0),
          qel_CTextStyle(FoundFamilyName(registry, "Arial"), 0, 11.0),
          qel_CTextStyle("Arial", 0, 14.0),
          qel_CTextStyle(FoundFamilyName(registry, "Courier New"), 0, 11.0),
          qel_CTextStyle("Courier New", 0, 14.0),
          qel_CTextStyle("Geneva", 0, 10.0),
          qel_CTextStyle("Arial", 0, 11.0),
      }
{
}

// A proportional size of 14 gives about 1.27.
double qel_CStdFonts::GetScaleFactor() const
{
    return mStyles[kProportionalStyle].GetSize() / 11.0;
}

// The other five styles keep their sizes. GetScaleFactor follows the new size, but a drawing style
// made earlier holds a copy and does not.
void qel_CStdFonts::SetSize(double size)
{
    mStyles[kProportionalStyle].SetSize(size);
    mStyles[kFixedWidthStyle].SetSize(size);
}

qel_CStdFonts& GetStandardFonts()
{
    static const std::unique_ptr<qel_CStdFonts> fonts = std::make_unique<qel_CStdFonts>(GetFontFamilyRegistry());
    return *fonts;
}

// Refers to the live table entry, so a later SetSize shows through it.
const qel_CTextStyle& GetDefaultTextFont()
{
    return GetStandardFonts().GetProportionalStyle();
}

// Each pen starts as a full copy of the highlight pen and then has at most one colour replaced.
qel_STextDrawingStyle MakeDefaultTextStyle(const qel_CStdFonts& fonts, qel_CStdColors& scheme)
{
    qel_STextDrawingStyle style;
    // Plain like the standard style it copies; callers that want bold set the face.
    style.textStyle = fonts.GetProportionalStyle();
    const qel_CPenColors& hilite = HighlightPenColors;
    style.pens[0] = hilite;
    style.pens[1] = hilite;
    style.pens[1].foreground = GetHiliteTextColor(scheme);
    style.pens[2] = hilite;
    style.pens[2].background = LightGreyColor;
    style.pens[3] = hilite;
    style.pens[3].foreground = MagentaColor;
    return style;
}

qel_STextDrawingStyle& GetDefaultTextStyle()
{
    static const std::unique_ptr<qel_STextDrawingStyle> style =
        std::make_unique<qel_STextDrawingStyle>(MakeDefaultTextStyle(GetStandardFonts(), GetColorScheme()));
    return *style;
}
