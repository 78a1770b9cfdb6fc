// bdl_CTextObjectFontAndStyle: the text box's answer to the font-and-style interface.
#pragma once

#include "qel_CFontAndStyleInterface.h"

class bdl_CTextComponent;

// The font-and-style object of a text box: its style is the text content's base style,
// and its fonts are that style's font and every font the styled text sets. The component
// owns it and outlives it; while the component has no content there is no style and no
// font. Main thread only.
class bdl_CTextObjectFontAndStyle : public qel_CFontAndStyleInterface {
public:
    explicit bdl_CTextObjectFontAndStyle(bdl_CTextComponent& component) : mComponent(component) {}

    // False when there is no content or its style is all zero.
    bool GetFontAndStyle(qel_SMFSStyle& style) const override;
    // The content's base style becomes style and its text is laid out again; nothing
    // without content.
    void SetFontAndStyle(const qel_SMFSStyle& style) override;
    // The style's font unless it is 0, then the text's own fonts; throws qel_XMemoryError
    // (after entering the fonts met before) when the list cannot grow.
    void AddFonts(qel_CFontRegistryIOHelper& helper) const override;

private:
    bdl_CTextComponent& mComponent;
};
