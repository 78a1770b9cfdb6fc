// vl_CCorralView: the box of case icons inside a collection frame, with the click and
// marquee selection of cases, drawn through the cache of the cases it shows.
#pragma once

#include "qel_CFeedbackTracker.h"
#include "qel_CIndexSet.h"
#include "qel_CRect.h"
#include "qel_CView.h"
#include "qel_MDraggable.h"
#include "qel_MDroppable.h"
#include "qel_MNotifier.h"
#include "vl_UCaseGrid.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CGraphicsContext;
class vl_CCaseDataFilter;
class vl_CCollection;
class vl_CCollectionAppearances;
class vl_CVisibleCaseAppearances;

// How the corral finds, measures and draws its cases; case indices are the collection's.
class vl_MCorralCases {
public:
    virtual ~vl_MCorralCases() = default;
    // The topmost drawn case whose shape holds the point, or -1.
    virtual int32_t CaseAt(const qel_CPoint& point) const = 0;
    // Adds to cases every case whose drawn bounds meet the rectangle.
    virtual void CollectCasesIn(const qel_CRect& rect, qel_CIndexSet& cases) const = 0;
    // The union of every case's drawn bounds; an empty rectangle without cases.
    virtual qel_CRect GetContentBounds() const = 0;
    // The area case i covers (icon and caption, moved to its origin).
    virtual qel_CRect GetCaseBounds(int32_t i) const = 0;
    // Draws the cases that meet the visible rectangle and the context's clip.
    virtual void Draw(qel_CGraphicsContext& context, const qel_CRect& visible) const = 0;
};

// The marquee over the cases of a collection: while it moves, every case whose inside
// state changed since the last step takes NewState, one case at a time with notification,
// all changes of a step in one change batch. The collection is not owned.
class vl_CCaseSelectionMarquee : public qel_CMarqueeTracker {
public:
    vl_CCaseSelectionMarquee(qel_CView& view, vl_CCollection& collection, bool toggle);

    // With toggle: selected at start xor inside now; without: inside now.
    bool NewState(bool selectedAtStart, bool insideBefore, bool insideNow) const;
    void UpdateSelection(const qel_CRect& rect);
    virtual void CollectCasesIn(const qel_CRect& rect, qel_CIndexSet& cases) const = 0;

    void ComputeMarquee(const qel_CPoint& start, const qel_CPoint& current) override;

private:
    vl_CCollection& mCollection;
    qel_CIndexSet mStartSelection;
    qel_CIndexSet mPrevious;
    bool mToggle;
};

// The corral's marquee, answering through the corral's cases.
class vl_CCorralSelectionMarquee : public vl_CCaseSelectionMarquee {
public:
    vl_CCorralSelectionMarquee(qel_CView& view, vl_CCollection& collection, bool toggle,
                               const vl_MCorralCases& cases);
    void CollectCasesIn(const qel_CRect& rect, qel_CIndexSet& cases) const override;

private:
    const vl_MCorralCases& mCases;
};

// The corral, view id 'CrlV'. Follows the collection and the filter (neither owned) and
// redraws only the areas of the cases they change; keeps the image rectangle the scroller
// scrolls over: the union of the cases' bounds widened by 16 left, above and below, always
// holding (0, 0). The cases' places, icons and captions are the collection's appearances
// (not owned; their values live in the cases' "Display" attributes, so they are saved
// with the document and undone with the cases); the corral owns the cache of the cases it
// shows (vl_CVisibleCaseAppearances) and draws, hit-tests and selects through it.
// Clicks select (SelectOnClick), a double click without Shift or Command posts the Inspect
// command (7204) to its window, a click on empty space runs the selection marquee.
//
// Cases drag as 'DCol' (a copy of the selected cases with all attributes) with the
// document's owner id as the record's component. Dropped on a corral of the same document
// they are inserted there, keeping their arrangement, and, coming from another box, leave
// their own box when the drop is done (the drag-out deletion, one undo step with the
// drop); dropped in their own corral they move by the mouse's offset. Cases from another
// document, and any drop on a collection whose lock flags hold 0x02, are refused.
// Main thread only.
class vl_CCorralView : public qel_CSuperView,
                       public qel_MReceiver,
                       public qel_MDraggableView,
                       public qel_MDroppableView {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("CrlV");
    static constexpr int32_t kCmdInspect = vl_UCommands::kInspect;

    vl_CCorralView(qel_CSuperView* superView, const qel_CRect& frame, vl_CCollection& collection,
                   vl_CCaseDataFilter* filter, vl_CCollectionAppearances& appearances);
    ~vl_CCorralView() override;

    void Draw(qel_CCanvas& canvas) override;
    // Hidden, the cache lets go of every drawn case (they are built again when shown);
    // shown, the image rectangle is brought up to date.
    void OnVisibilityChanged(bool visible) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // The click rule at a point in the corral's coordinates, extend being Shift or Command:
    // a hit unselected case becomes the only selected one (extend adds it); with extend a
    // hit selected case is deselected; a hit selected case without extend keeps the group.
    // A miss without extend clears the selection. Answers whether a hit case is selected
    // afterwards (then a drag may follow).
    bool SelectOnClick(const qel_CPoint& point, bool extend);

    // --- Dragging the selected cases.
    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override;
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override;
    void GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record) override;
    bool CanDrag(const qel_CMouseEvent& event) override;
    // Gives the drag the picture of the icon of the case under the mouse-down point, held
    // where the mouse holds the icon; none when no case with icon art is there.
    void DragWillStart(qel_CDragReference& drag) override;
    // After a drop on another box of the document: deletes the dragged cases here.
    void DragEnded(qel_CDragReference& drag, bool result) override;
    qel_MCommandOwner* GetCommandOwner() const override;

    // --- Dropping cases.
    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    bool CanAcceptDrag(qel_CDragClient& drag) override;
    bool ReceiveDrag(qel_CDragClient& drag, const qel_CPoint& point) override;
    void GetTargetRecord(qel_SDragSourceRecord& record) const override;
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;

    // Recomputes the image rectangle unless it is valid.
    void UpdateImageSize() const;
    // The image rectangle brought up to date, its size made the corral's preferred size:
    // the extent its scroller lets the user scroll over, with a bar for each side the box
    // is too small for.
    void RefreshScrollExtent();
    // The area the corral's cases cover with their margins (ImageRectFor), worked out when
    // asked after a change that can move cases: it costs a pass over every case, unless
    // the appearances still keep their extent (a box made anew, its cases unchanged).
    const qel_CRect& GetImageRect() const
    {
        UpdateImageSize();
        return mImageRect;
    }

    // The owner id of the document the collection belongs to (0: none, then no drop of
    // cases is taken).
    void SetOwnerID(uint32_t ownerId) { mOwnerID = ownerId; }

    // The part of the corral its window shows, in the corral's coordinates; empty when it
    // is not in a window.
    qel_CRect GetShownRect() const;

    vl_MCaseOrigins& GetCaseOrigins() const;
    const vl_MCorralCases& GetCases() const { return *mCases; }
    const vl_CVisibleCaseAppearances& GetVisibleCases() const { return *mVisible; }
    vl_CCollection& GetCollection() const { return mCollection; }

private:
    // Invalidates the union of the cache's dirty records and empties the list.
    void InvalidateDirty();
    // After a change that can move cases: the image rectangle is worked out again when asked.
    void ForgetImage();

    vl_CCollection& mCollection;
    vl_CCaseDataFilter* mFilter;
    vl_CCollectionAppearances& mAppearances;
    std::unique_ptr<vl_CVisibleCaseAppearances> mVisible;
    std::unique_ptr<vl_MCorralCases> mCases;
    mutable qel_CRect mImageRect;
    mutable bool mImageValid = false;
    // The drop being received: its client and point (canvas coordinates); null between.
    qel_CDragClient* mDrop = nullptr;
    qel_CPoint mDropPoint;
    // Where the drag being started was pressed, in the corral's own coordinates.
    qel_CPoint mDragPoint;
    uint32_t mOwnerID = 0;
};
