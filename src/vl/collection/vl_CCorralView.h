// vl_CCorralView: the box of case icons inside a collection frame, with the click and
// marquee selection of cases; the in-memory case origins and icon layout it draws with
// until the collection's appearances place and draw its cases.
#pragma once

#include "qel_CFeedbackTracker.h"
#include "qel_CIndexSet.h"
#include "qel_CRect.h"
#include "qel_CView.h"
#include "qel_MDraggable.h"
#include "qel_MDroppable.h"
#include "qel_MNotifier.h"
#include "vl_UCaseGrid.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CGraphicsContext;
class vl_CCaseDataFilter;
class vl_CCollection;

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
    virtual qel_CRect GetCaseBounds(int32_t i) const = 0;
    // Draws the cases that meet the visible rectangle.
    virtual void Draw(qel_CGraphicsContext& context, const qel_CRect& visible) const = 0;
};

// Case origins kept in memory, one per case of the collection; the corral tells it of
// the collection's insertions and removals (Follow) before it draws. New cases take the
// grid cells after the last occupied one (vl_UCaseGrid). The collection is not owned and
// must outlive this.
class vl_CCaseIconOrigins : public vl_MCaseOrigins {
public:
    explicit vl_CCaseIconOrigins(const vl_CCollection& collection);

    int32_t GetCaseCount() const override;
    qel_CPoint GetOrigin(int32_t i) const override;
    void SetOrigin(int32_t i, const qel_CPoint& origin) override;
    // A case-data notification code of the collection with its case range and tag: 'Ccin'
    // makes room and places the new cases, 'Ccrm' drops theirs; any code brings the count
    // in step with the collection (new places at the end). Cases that an undone deletion
    // brings back (tag kRedone, the range of the latest removal not yet brought back) get
    // their old places again; the places of the last kRemembered removals are kept.
    void Follow(uint32_t code, int32_t first, int32_t count, int32_t tag = 0);

    static constexpr size_t kRemembered = 32;

private:
    struct SRemoved {
        int32_t first;
        std::vector<qel_CPoint> origins;
    };

    const vl_CCollection& mCollection;
    std::vector<qel_CPoint> mOrigins;
    std::vector<SRemoved> mRemoved;
};

// Draws every case as the collection's default case icon, 32 by 32 with its top-left
// corner at the case's origin; selected cases darkened, cases the filter hides greyed.
// Later cases lie over earlier ones. Neither argument is owned.
class vl_CCaseIconLayout : public vl_MCorralCases {
public:
    static constexpr double kIconSize = 32;

    vl_CCaseIconLayout(const vl_CCollection& collection, const vl_MCaseOrigins& origins,
                       const vl_CCaseDataFilter* filter);

    int32_t CaseAt(const qel_CPoint& point) const override;
    void CollectCasesIn(const qel_CRect& rect, qel_CIndexSet& cases) const override;
    qel_CRect GetContentBounds() const override;
    qel_CRect GetCaseBounds(int32_t i) const override;
    void Draw(qel_CGraphicsContext& context, const qel_CRect& visible) const override;

private:
    const vl_CCollection& mCollection;
    const vl_MCaseOrigins& mOrigins;
    const vl_CCaseDataFilter* mFilter;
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
// redraws the cases they change; keeps the image rectangle the scroller scrolls over: the
// union of the cases' bounds widened by 16 left, above and below, always holding (0, 0).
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
    static constexpr int32_t kCmdInspect = 7204;

    vl_CCorralView(qel_CSuperView* superView, const qel_CRect& frame, vl_CCollection& collection,
                   vl_CCaseDataFilter* filter);
    ~vl_CCorralView() override;

    void Draw(qel_CCanvas& canvas) override;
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
    void UpdateImageSize();
    const qel_CRect& GetImageRect() const { return mImageRect; }

    // The owner id of the document the collection belongs to (0: none, then no drop of
    // cases is taken).
    void SetOwnerID(uint32_t ownerId) { mOwnerID = ownerId; }

    vl_MCaseOrigins& GetCaseOrigins() const { return *mOrigins; }
    const vl_MCorralCases& GetCases() const { return *mCases; }
    vl_CCollection& GetCollection() const { return mCollection; }

private:
    vl_CCollection& mCollection;
    vl_CCaseDataFilter* mFilter;
    std::unique_ptr<vl_CCaseIconOrigins> mOrigins;
    std::unique_ptr<vl_MCorralCases> mCases;
    qel_CRect mImageRect;
    bool mImageValid = false;
    // The drop being received: its client and point (canvas coordinates); null between.
    qel_CDragClient* mDrop = nullptr;
    qel_CPoint mDropPoint;
    uint32_t mOwnerID = 0;
};
