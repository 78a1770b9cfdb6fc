#include "bdl_CTextObjectFontAndStyle.h"

#include "bdl_CTextComponent.h"

#include "qel_CFontRegistryIOHelper.h"

bool bdl_CTextObjectFontAndStyle::GetFontAndStyle(qel_SMFSStyle& style) const
{
    bdl_CTextContent* content = mComponent.GetTextContent();
    if (content == nullptr || IsMFSStyleEmpty(content->GetStyle()))
        return false;
    style = content->GetStyle();
    return true;
}

void bdl_CTextObjectFontAndStyle::SetFontAndStyle(const qel_SMFSStyle& style)
{
    bdl_CTextContent* content = mComponent.GetTextContent();
    if (content == nullptr)
        return;
    content->GetStyle() = style;
    content->GetExpression().InvalidateLayout();
}

void bdl_CTextObjectFontAndStyle::AddFonts(qel_CFontRegistryIOHelper& helper) const
{
    bdl_CTextContent* content = mComponent.GetTextContent();
    if (content == nullptr)
        return;
    const int16_t font = content->GetStyle()[qel_SMFSStyle::kFont];
    if (font != 0)
        AddFont(helper, font);
    AddFontsOfMFSTree(helper, content->GetExpression().GetRoot());
}
