/*
 * Draws a strip of tabs, fits their labels into the view's width and lets the mouse select one.
 * Work is done lazily in two stages: Measure caches the label widths and Layout turns them into
 * modes, shown lengths and rectangles. Hit testing, drawing and GetTab call Layout first, so
 * changes to the view need only clear the matching flag. A change of size or selection clears the
 * layout flag alone; a new tab or changed preferences clear both. A click runs a tracker that
 * stores the selection through SelectTab, after which the view notifies its listeners.
 */
#include "qel_CTabView.h"

#include "qel_CCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CNotifierView.h"
#include "qel_CStdFonts.h"
#include "qel_CTextStyle.h"
#include "qel_CTripleImageShape.h"
#include "qel_CViewContext.h"
#include "qel_MImageSource.h"
#include "qel_StandardColors.h"
#include "qel_UStringLists.h"
#include "qel_UTextLines.h"
#include "qel_UUtf8.h"

#include <algorithm>

namespace {

// The background of a tab: a vertical blend from a light top to a darker bottom, drawn
// here rather than kept as art.
class CTabBackground : public qel_MImageSource {
public:
    CTabBackground(uint8_t top, uint8_t bottom) : mTop(top), mBottom(bottom) {}
    qel_CPoint GetImageSize() const override { return qel_CPoint(3.0, 20.0); }
    void DrawImage(qel_CGraphicsContext& context, const qel_CRect& rect) const override
    {
        const int rows = 20;
        for (int row = 0; row < rows; ++row) {
            // Integer interpolation that reaches both ends exactly: from 236 to 206, row 0 gives
            // 236, row 10 gives 236 - 15 = 221 (300 / 19 truncated) and row 19 gives 206.
            const int level = mTop + (mBottom - mTop) * row / (rows - 1);
            qel_CPenColors pen;
            InitPenColors(pen, qel_CColor::From8Bit(level, level, level), WhiteColor, kTransferCopy);
            const double top = rect.top + rect.GetHeight() * row / rows;
            // The same formula as the top of the next row, so neighbouring bands share an edge and
            // leave no gap at any height.
            const double bottom = rect.top + rect.GetHeight() * (row + 1) / rows;
            context.DrawRect(qel_CRect(rect.left, top, rect.right, bottom), 2, pen);
        }
    }

private:
    int mTop;
    int mBottom;
};

qel_CTabView::STab MakeTab(const qel_CString& label)
{
    qel_CTabView::STab tab;
    tab.label = label;
    return tab;
}

// The first n characters of a UTF-8 text.
qel_CString FirstChars(const qel_CString& text, size_t n)
{
    // The character count is converted to a byte offset first, so the cut does not split a
    // multi-byte character.
    return qel_CString(text.substr(0, qel_UUtf8::ByteOffsetOfChar(text, n)));
}

} // namespace

qel_CTabView::qel_CTabView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t count,
                           int16_t listId, int32_t firstIndex)
    : qel_CSuperView(superView, frame, viewId)
{
    const int32_t first = static_cast<int16_t>(firstIndex);
    for (int32_t index = first; index < first + count; ++index) {
        qel_CString label;
        LoadIndexedString(label, listId, index);
        mTabs.push_back(MakeTab(label));
    }
}

qel_CTabView::~qel_CTabView() = default;

qel_CTextStyle qel_CTabView::LabelFont(bool bold) const
{
    qel_CTextStyle font = GetStandardFonts().GetProportionalStyle();
    font.SetFace(bold ? kFaceBold : 0);
    return font;
}

void qel_CTabView::AddTab(const qel_CString& label)
{
    mTabs.push_back(MakeTab(label));
    mMeasured = false;
    mLaidOut = false;
    Invalidate();
}

void qel_CTabView::SelectTab(int32_t index)
{
    // The index is not checked. With -1, or any index without a tab, no tab is drawn as selected.
    // The cached widths stay valid because Measure records both the normal and the bold width.
    mSelected = index;
    mLaidOut = false;
    Invalidate();
}

void qel_CTabView::Measure()
{
    if (mMeasured) {
        return;
    }
    const qel_CTextStyle normal = LabelFont(false);
    const qel_CTextStyle bold = LabelFont(true);
    for (STab& tab : mTabs) {
        tab.normalWidth = qel_CGraphicsContext::MeasureStringOffscreen(tab.label, normal).x;
        tab.boldWidth = qel_CGraphicsContext::MeasureStringOffscreen(tab.label, bold).x;
        // Measured in the normal face because the layout shortens unselected tabs.
        tab.shortWidth = qel_CGraphicsContext::MeasureStringOffscreen(
                             FirstChars(tab.label, 3) + qel_UTextUtilities::GetEllipsis(), normal)
                             .x;
        tab.shownChars = 3;
        tab.displayWidth = tab.normalWidth;
    }
    mMeasured = true;
}

// Gives the tabs their full widths, then shortens them one at a time from the ends until the strip
// fits or one tab is left, and finally places them side by side.
void qel_CTabView::Layout()
{
    if (mLaidOut) {
        return;
    }
    Measure();
    const qel_CRect bounds = GetLocalBounds();
    const double width = bounds.GetWidth();
    const int32_t n = CountTabs();
    double total = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        STab& tab = mTabs[static_cast<size_t>(i)];
        tab.mode = i == mSelected ? kTabSelected : kTabNormal;
        tab.displayWidth = i == mSelected ? tab.boldWidth : tab.normalWidth;
        // The 8 units of padding per tab must match those added to the rectangles below, or the
        // fitting test would disagree with the strip as placed.
        total += tab.displayWidth + 8.0;
    }
    if (n >= 2 && total > width) {
        // The tabs from lo to hi are those not yet tried. With 5 tabs and tab 1 selected the order
        // is 4, 3, 2, 0, so a valid selection is the one left over. With no selection (-1) the
        // right end goes each time and tab 0 remains.
        int32_t lo = 0;
        int32_t hi = n - 1;
        for (int32_t shortened = 0; shortened < n - 1 && total > width; ++shortened) {
            // The end farther from the selection goes first; the right one on ties.
            const int32_t index = hi - mSelected < mSelected - lo ? lo++ : hi--;
            STab& tab = mTabs[static_cast<size_t>(index)];
            const double excess = total - width;
            const double saving = tab.normalWidth - tab.shortWidth;
            if (saving <= 0.0) {
                // A label of a few characters is no wider than its shortened form: cutting
                // it would widen the strip and hide the label for nothing.
                continue;
            }
            total -= saving;
            tab.mode = kTabShortened;
            // The last tab needed gives up just the excess, so the strip fills the width exactly.
            // With width 300, total 330, normal width 90 and short width 40, the excess is 30 and
            // the saving 50: the tab is shown 60 wide. The total then drops to 280, less than the
            // real 300, which merely ends the loop.
            if (excess <= saving) {
                const qel_CTextStyle font = LabelFont(index == mSelected);
                const double ellipsis = qel_CGraphicsContext::MeasureStringOffscreen(qel_UTextUtilities::GetEllipsis(), font).x;
                qel_CTemporaryCanvas& canvas = qel_CTemporaryCanvas::GetShared();
                qel_CGraphicsContext context(canvas);
                const size_t bytes = context.FindCharAtPixel(tab.label, tab.normalWidth - excess - ellipsis, font);
                // The offset found is in bytes, while shownChars counts characters, as FirstChars
                // expects.
                const int32_t chars = static_cast<int32_t>(qel_UUtf8::CountChars(std::string_view(tab.label).substr(0, bytes)));
                // Three characters fit here, since the excess is at most the saving and the width
                // left is therefore at least shortWidth.
                tab.shownChars = std::max(chars, 3);
                tab.displayWidth = tab.normalWidth - excess;
            } else {
                tab.displayWidth = tab.shortWidth;
                tab.shownChars = 3;
            }
        }
    }
    double x = 0.0;
    for (STab& tab : mTabs) {
        // The rectangles adjoin without gaps. When shortening was not enough, the last ones extend
        // past the right edge of the bounds.
        tab.rect = qel_CRect(x, bounds.top, x + tab.displayWidth + 8.0, bounds.bottom);
        x = tab.rect.right;
    }
    mLaidOut = true;
}

const qel_CTabView::STab& qel_CTabView::GetTab(int32_t index)
{
    Layout();
    // Throws std::out_of_range for a bad index, including a negative one, which becomes a huge
    // size_t. The reference holds until AddTab grows the vector, and its contents change with the
    // next layout.
    return mTabs.at(static_cast<size_t>(index));
}

qel_CString qel_CTabView::GetShownLabel(int32_t index)
{
    const STab& tab = GetTab(index);
    if (tab.mode != kTabShortened) {
        return tab.label;
    }
    return FirstChars(tab.label, static_cast<size_t>(tab.shownChars)) + qel_UTextUtilities::GetEllipsis();
}

int32_t qel_CTabView::FindTabAt(const qel_CPoint& point)
{
    Layout();
    for (int32_t i = 0; i < CountTabs(); ++i) {
        if (mTabs[static_cast<size_t>(i)].rect.Contains(point)) {
            return i;
        }
    }
    return -1;
}

bool qel_CTabView::HandleMouseDown(const qel_CMouseEvent& event)
{
    qel_CTabTracker tracker(*this);
    if (!tracker.Track(event)) {
        return false;
    }
    // Sent after tracking, when OnEnd has already stored the new selection, so a listener that
    // asks for the index gets the new one.
    Notify(kNotifyViewChanged);
    return true;
}

void qel_CTabView::Draw(qel_CCanvas& canvas)
{
    Layout();
    qel_CViewContext context(canvas, *this);
    // The two images are built on the first draw and kept. They move into the members only when
    // both are complete, so testing one covers both, and a failure midway leaves the next draw to
    // try again.
    if (!mTabImage) {
        auto tabImage = std::make_unique<qel_CTripleImageShape>();
        auto selectedImage = std::make_unique<qel_CTripleImageShape>();
        tabImage->SetImage(qel_CRect(0, 0, 3, 20), CTabBackground(236, 206), 1, 1, std::nullopt);
        selectedImage->SetImage(qel_CRect(0, 0, 3, 20), CTabBackground(255, 240), 1, 1, std::nullopt);
        mTabImage = std::move(tabImage);
        mSelectedImage = std::move(selectedImage);
    }
    for (int32_t i = 0; i < CountTabs(); ++i) {
        const STab& tab = mTabs[static_cast<size_t>(i)];
        const qel_CRect& r = tab.rect;
        qel_CTripleImageShape& background = i == mSelected ? *mSelectedImage : *mTabImage;
        // One shape serves all tabs of its kind, so its bounds must be set before each draw.
        background.SetBounds(r);
        background.Draw(context);
        context.DrawLine(qel_CPoint(r.left, r.top), qel_CPoint(r.right, r.top), 1, Grey146PenColors);
        context.DrawLine(qel_CPoint(r.left, r.bottom - 1), qel_CPoint(r.right, r.bottom - 1), 1, Grey153PenColors);
        if (i == 0) {
            context.DrawLine(qel_CPoint(r.left, r.top), qel_CPoint(r.left, r.bottom - 1), 1, Grey126PenColors);
        }
        context.DrawString(GetShownLabel(i), r.GetCenter(), LabelFont(i == mSelected),
                           qel_CTextAlignment(kAlignCenter, kAlignMiddle), 1, PlainPenColors);
    }
}

void qel_CTabView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    // Label widths do not depend on the view's size, so the measurements are kept.
    mLaidOut = false;
}

void qel_CTabView::OnPreferencesChanged()
{
    qel_CSuperView::OnPreferencesChanged();
    mMeasured = false;
    mLaidOut = false;
}

qel_CTabTracker::qel_CTabTracker(qel_CTabView& view) : qel_CInWindowTracker(view, false, true, true), mView(view) {}

qel_CPoint qel_CTabTracker::OnBegin(const qel_CPoint& start)
{
    mStartSelection = mView.GetSelectedIndex();
    mUnder = mView.FindTabAt(start);
    return start;
}

qel_CPoint qel_CTabTracker::OnMove(const qel_CPoint&, const qel_CPoint& last, const qel_CPoint& current)
{
    if (current.x != last.x || current.y != last.y) {
        mUnder = mView.FindTabAt(current);
    }
    return current;
}

bool qel_CTabTracker::OnEnd(const qel_CPoint&, const qel_CPoint&)
{
    // Decides by the tab last found in OnBegin or OnMove, not by the end point. Off the tabs that
    // is -1, and the selection stays as it was.
    if (mUnder < 0) {
        return false;
    }
    mView.SelectTab(mUnder);
    return true;
}
