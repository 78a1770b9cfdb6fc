/*
 * Parses the note from its text resource into a local expression, wraps it, and draws it with a
 * style built from the default text font.
 */
#include "qel_UAboutBoxText.h"

#include "qel_CMFSExpression.h"
#include "qel_CMFSExpressionShape.h"
#include "qel_CMFSParamExpression.h"
#include "qel_CStdFonts.h"
#include "qel_CTextResource.h"
#include "qel_UFontMenus.h"

void DrawAboutBoxText(qel_CGraphicsContext& context)
{
    qel_CTextStyle font = GetDefaultTextFont();
    font.SetSize(qel_UFontMenus::GetDefaultTextSize());
    qel_CMFSExpression expression(kMFSSlot);
    qel_SMFSExpressionReader reader;
    reader.expression = &expression;
    reader.Parse(qel_CTextResource(kAboutBoxTextID).GetText());
    expression.SetWrapWidth(180, 0);
    if (expression.IsEmpty())
        return;
    qel_SMFSStyle style = MakeMFSStyleFromFont(font);
    // Black is stored as 1,1,1, which sets the colour explicitly; fields of 0 would mean an
    // inherited colour.
    SetMFSStyleColor(style, 0, 0, 0);
    // Anchor code 0x11: the point is the block's left and top edge.
    DrawMFSExpressionWithStyle(context, expression, qel_CPoint(310, 15), style, 0x11);
}
