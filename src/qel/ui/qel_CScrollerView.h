// qel_CScrollerView: a super view that shows one content view with scroll bars along its
// bottom and right edges as needed; with the chunk scroll info (lines of varying size)
// and the key handler that scrolls by Home, End, Page Up and Page Down.
#pragma once

#include "qel_CScrollBar.h"
#include "qel_CView.h"

#include <cstdint>
#include <memory>
#include <optional>

inline constexpr qel_FourCC kHorizontalScrollBarID = qel_FourChar("XScr");
inline constexpr qel_FourCC kVerticalScrollBarID = qel_FourChar("YScr");

// Bars wanted: bit 0 horizontal, bit 1 vertical.
enum qel_EScrollBarsWanted : int32_t {
    kWantHorizontalBar = 1,
    kWantVerticalBar = 2,
};

// Shows its content view (a subview) through its own size. After every change of size or
// of the content's extent (its preferred size) it decides which bars show, gives the
// content the room they leave and keeps the bars in step: a bar shows while the content
// is longer than the room on its axis (counting the other bar when that one shows), and
// while its axis is scrolled away from 0. Its own preferred size is the content's extent
// plus the bars that show, so enclosing views can size it to fit.
//
// Built in two steps: construction, then CreateSubviews (infos, scroller, bars), which
// BuildContents runs. SetScrolledView may come before or after. It owns the scroller (and
// through it the infos) and the bars (subviews). Main thread only.
class qel_CScrollerView : public qel_CSuperView {
public:
    static constexpr double kDefaultLineStep = 12.0;

    qel_CScrollerView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t barsWanted);
    // Takes the infos (either may be none); the bars wanted are those of the given infos.
    qel_CScrollerView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                      std::unique_ptr<qel_CScrollInfo> horizontal, std::unique_ptr<qel_CScrollInfo> vertical);
    ~qel_CScrollerView() override;

    // Remembers the content view (one of the subviews), makes the scroller size it
    // (binding 0x35), links it to the scroller and lays out.
    virtual void SetScrolledView(qel_CView* view);
    virtual qel_CView* GetScrolledView() const { return mScrolledView; }
    // Fixed infos with line step 12 for the wanted axes; none for the others.
    virtual std::unique_ptr<qel_CScrollInfo> MakeHorizontalScrollInfo();
    virtual std::unique_ptr<qel_CScrollInfo> MakeVerticalScrollInfo();
    virtual std::unique_ptr<qel_CScrollBarScroller> MakeScroller(std::unique_ptr<qel_CScrollInfo> horizontal,
                                                                 std::unique_ptr<qel_CScrollInfo> vertical);
    // (width of the vertical bar, height of the horizontal bar): (11, 11).
    virtual qel_CPoint GetScrollBarSize() const { return qel_CScrollBar::GetSmallBarSize(); }
    virtual void MakeScrollBars();
    // Attaches the content view to the infos of the wanted axes; nothing without content
    // or scroller.
    virtual void LinkScrolledView();
    // The layout; skipped without content and when nested more than four deep.
    virtual void UpdateScrollBars();
    // Called when the content's extent changed, with the current position; may change it
    // to the position to restore. Nothing here.
    virtual void AdjustScrollPosition(qel_CPoint& position);
    virtual void UpdateExtent();

    qel_CScrollBarScroller* GetScroller() const { return mScroller.get(); }
    qel_CScrollBar* GetHorizontalBar() const { return mHorizontalBar; }
    qel_CScrollBar* GetVerticalBar() const { return mVerticalBar; }
    // The bar exists and shows.
    bool HasHorizontalScrollBar() const;
    bool HasVerticalScrollBar() const;
    int32_t GetBarsWanted() const { return mBarsWanted; }

    void InstallHandlers() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void CreateSubviews() override;
    // Scrolls the content a line step at a time (as the bars' arrows do) for each line of
    // each axis that has an info; false when it did not move (no content, or already at
    // the end the wheel turns to), so that the wheel scrolls what encloses it.
    bool ScrollWheel(const qel_CPoint& lines) override;
    void OnSubviewShownChanged(qel_CView* view) override;
    void OnSubviewPreferredSizeChanged(qel_CView* view) override;
    void OnSubviewRemoved(qel_CView* view) override;

private:
    qel_CView* mScrolledView = nullptr;
    std::unique_ptr<qel_CScrollBarScroller> mScroller;
    std::unique_ptr<qel_CScrollInfo> mHorizontalInfo;
    std::unique_ptr<qel_CScrollInfo> mVerticalInfo;
    qel_CScrollBar* mHorizontalBar = nullptr;
    qel_CScrollBar* mVerticalBar = nullptr;
    int32_t mBarsWanted;
    bool mHorizontalShown = false;
    bool mVerticalShown = false;
    int32_t mUpdateDepth = 0;
};

// A scroller view that fills the square between its two bars: the scheme's corner colour
// while active, white while not, nothing on printing and offscreen canvases.
class qel_CCorneredScrollerView : public qel_CScrollerView {
public:
    using qel_CScrollerView::qel_CScrollerView;

    // The corner square in local coordinates; empty when neither bar shows.
    qel_CRect GetCornerRect() const;
    void Draw(qel_CCanvas& canvas) override;
    void OnActivate() override;
    void OnDeactivate() override;
};

// A scroll info whose content is a run of chunks (lines, rows) of varying size along its
// axis: a line step reveals one whole chunk and moves at least 3 units when a further
// chunk exists; a page step keeps a chunk cut at the edge in view. Sizes add up in whole
// units (each running total cut to an integer).
class qel_CChunkScrollInfo : public qel_CScrollInfo {
public:
    struct SChunk {
        int32_t index;
        double start;
        double end;
    };

    using qel_CScrollInfo::qel_CScrollInfo;

    virtual int32_t GetChunkCount() const = 0;
    virtual double GetChunkSize(int32_t index) const = 0;
    // (0, 0) for a negative index.
    virtual SChunk GetChunkBounds(int32_t index) const;
    // The chunk with start <= position < end; none when no chunk holds it.
    virtual std::optional<SChunk> FindChunk(double position) const;

    // Direction kScrollForward or kScrollBackward; a positive amount.
    double GetLineStep(int32_t direction) const override;
    double GetPageStep(int32_t direction) const override;
};

class qel_CEditView;

// The lines of an edit view's text as chunks (vertical): their number and heights come
// from the view's text engine, none without a view; what shows is the view's height less
// its top and bottom text insets. The view is not owned.
class qel_CTextScrollInfo : public qel_CChunkScrollInfo {
public:
    explicit qel_CTextScrollInfo(qel_CEditView* view = nullptr);

    void SetEditView(qel_CEditView* view) { mEditView = view; }
    qel_CEditView* GetEditView() const { return mEditView; }

    int32_t GetChunkCount() const override;
    double GetChunkSize(int32_t index) const override;
    double GetVisibleExtent() const override;

private:
    qel_CEditView* mEditView;
};

// A scroller view with only a vertical bar, whose info steps by the lines of its edit
// view; it lays out again whenever the edit view's text changes ('EDch').
class qel_CEditTextScrollerView : public qel_CScrollerView, public qel_MReceiver {
public:
    qel_CEditTextScrollerView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);
    ~qel_CEditTextScrollerView() override;

    // The view must be an edit view (else it is shown without line steps).
    void SetScrolledView(qel_CView* view) override;
    // A text scroll info over the edit view.
    std::unique_ptr<qel_CScrollInfo> MakeVerticalScrollInfo() override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    // The scroller owns it once the subviews are made.
    qel_CTextScrollInfo* mTextInfo = nullptr;
    qel_CEditView* mEditView = nullptr;
};

// Home, End, Page Up and Page Down scroll the scroller (not owned) it was made for; other
// keys go on. Tables and lists install one over their scroller view's scroller.
class qel_CScrollKeyHandler : public qel_MEventHandler {
public:
    explicit qel_CScrollKeyHandler(qel_CScroller& scroller) : mScroller(scroller) {}

    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;

private:
    qel_CScroller& mScroller;
};
