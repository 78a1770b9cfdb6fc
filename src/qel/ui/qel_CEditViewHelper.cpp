/*
 * Supplies the defaults an edit view helper shares whatever its engine, built on the virtual
 * operations the engine implements, and holds the installed helper factory. Activate and
 * Deactivate mirror each other, so the hooks run while the engine is inactive. Get and Install
 * share one static pointer.
 */
#include "qel_CEditViewHelper.h"

#include "qel_CTextStyle.h"
#include "qel_Exceptions.h"
#include "qel_USystemCursors.h"

#include <algorithm>
#include <utility>

void qel_CEditViewHelper::SetRunFont(const qel_CString&, double)
{
}

void qel_CEditViewHelper::SetRunFace(int32_t, const qel_CColor&)
{
}

void qel_CEditViewHelper::Activate()
{
    OnBeforeActivate();
    ActivateEngine();
}

void qel_CEditViewHelper::Deactivate()
{
    DeactivateEngine();
    OnAfterDeactivate();
}

double qel_CEditViewHelper::GetTextHeight() const
{
    double height = 0.0;
    for (int32_t line = 0; line < GetLineCount(); ++line) {
        height += GetLineHeight(line);
    }
    return height;
}

int32_t qel_CEditViewHelper::GetRemainingRoom() const
{
    return GetMaxLength() - GetLength();
}

void qel_CEditViewHelper::Click(const qel_CPoint&, bool, uint16_t)
{
}

bool qel_CEditViewHelper::AdjustCursor(const qel_CPoint&)
{
    qel_USystemCursors::GetFrameworkCursor1().Set();
    return true;
}

void qel_CEditViewHelper::SelectAll()
{
    SetSelection(0, GetMaxLength());
}

void qel_CEditViewHelper::InsertStyledText(const qel_CString& text, const qel_CTextStyle& font, int32_t face)
{
    // The selection goes first, so the new text lands where it stood. The face is set on a copy,
    // which leaves the caller's style alone; SetFont then restyles the whole text, not just the
    // insertion.
    DeleteSelection();
    qel_CTextStyle styled = font;
    styled.SetFace(face);
    SetFont(styled);
    InsertText(text);
}

namespace {

qel_MEditHelperFactory*& Installed()
{
    // Created on the first call, so Install works even during static initialisation.
    static qel_MEditHelperFactory* factory = nullptr;
    return factory;
}

} // namespace

qel_MEditHelperFactory& qel_MEditHelperFactory::Get()
{
    if (Installed() == nullptr) {
        throw qel_XPlatformError(kNoTextEngineError, "No text engine is available.");
    }
    return *Installed();
}

qel_MEditHelperFactory* qel_MEditHelperFactory::Install(qel_MEditHelperFactory* factory)
{
    return std::exchange(Installed(), factory);
}
