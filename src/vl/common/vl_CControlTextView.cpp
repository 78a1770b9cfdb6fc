#include "vl_CControlTextView.h"

#include "qel_CControlText.h"
#include "qel_CMenu.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_UResourceIDs.h"
#include "qel_UStringLists.h"
#include "qel_CSystemEvent.h"
#include "qel_UUtf8.h"
#include "vl_CAppPreferences.h"

#include <iterator>

vl_CControlTextView::vl_CControlTextView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                         const qel_CTextStyle& style, uint16_t flags)
    : qel_CTableControlTextView(superView, frame, viewId, style, flags),
      mPlainTextColor(GetSchemeColor3(GetColorScheme()))
{
}

namespace {
// The edit items' texts: "Cu&t Text", "&Copy Text", "&Paste Text" and "D&elete Text".
constexpr int16_t kEditItemTexts = qel_UResourceIDs::kEditItemsList;
constexpr int32_t kTextItems[] = {14, 15, 16, 18};
}  // namespace

int32_t vl_CControlTextView::AddContextMenuItems(qel_CPopupMenu& menu) const
{
    for (size_t i = 0; i < std::size(kTextItems); ++i)
        menu.AppendItem(qel_CStringListItem(kEditItemTexts, kTextItems[i]).GetString(), kTextItemCommands[i]);
    return static_cast<int32_t>(std::size(kTextItems));
}

void vl_CControlTextView::StyleChanged()
{
    SetTextStyle(GetDefaultTextFont());
    mPlainTextColor = GetSchemeColor3(GetColorScheme());
    if (GetControlText() != nullptr)
        Rebuild();
    Invalidate();
}

void vl_CControlTextView::ContentMappingChanged()
{
    qel_CTableControlTextView::ContentMappingChanged();
    // Both count the other way from the scrolled position: the text moves up by it.
    const qel_CCoordMapping& mapping = GetContentMapping();
    ScrollTo(qel_CPoint(mapping.xOrigin, mapping.yOrigin));
}

bool vl_CControlTextView::ObeyCommand(const qel_CMenuEvent& event)
{
    const int32_t command = event.GetCommand();
    if (command >= kFirstFormulaCommand && command <= kLastFormulaCommand)
        return false;
    return qel_CTableControlTextView::ObeyCommand(event);
}

bool vl_CControlTextView::GetNuggetRun(const qel_CTextNugget* nugget, int32_t index, qel_STextRun& run)
{
    if (!qel_CTableControlTextView::GetNuggetRun(nugget, index, run))
        return false;
    if (!GetAppPreferences().UseColor())
        run.color = qel_CColor::From8Bit(0, 0, 0);
    else if (nugget != nullptr && !nugget->IsEditable() && run.color == qel_CColor::From8Bit(0, 0, 0))
        // Plain text in the framework's default black; runs of a colour of their own
        // (formula values, units) keep it.
        run.color = mPlainTextColor;
    return true;
}

bool vl_CControlTextView::OnSelectionChanged(int32_t start, int32_t end)
{
    const bool handled = qel_CTableControlTextView::OnSelectionChanged(start, end);
    qel_CControlText* text = GetControlText();
    if (text == nullptr)
        return handled;
    const qel_CControlText::CSelection& selection = text->GetSelection();
    const qel_CTextNugget* nugget = selection.nugget;
    if (nugget == nullptr || !nugget->IsEditable())
        return handled;
    // Offsets count in the display text; its end is the nugget's own text (the blank an
    // editable value ends in, for the caret, is not part of it).
    const qel_CString shown = nugget->GetPrefix() + nugget->GetText();
    const auto charAt = [&](int32_t i) -> char32_t {
        size_t pos = qel_UUtf8::ByteOffsetOfChar(shown, static_cast<size_t>(i));
        return pos < shown.size() ? qel_UUtf8::DecodeNext(shown, pos) : 0;
    };
    const int32_t s = selection.start;
    const int32_t e = selection.end;
    const auto n = static_cast<int32_t>(qel_UUtf8::CountChars(shown));
    if (s > 0 && s < e && e < n - 1 && charAt(s - 1) == U'<' && charAt(e) == U'>') {
        const int32_t offset = text->GetNuggetOffset(nugget);
        text->SelectRange(offset + s - 1, offset + e + 1);
        text->Notify(kControlTextSelectionChanged);
    }
    return handled;
}
