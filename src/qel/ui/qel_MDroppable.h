// qel_MDroppable and qel_MDroppableView: drop targets, which accept drags, show feedback
// and read the dropped formats.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_FourCharCode.h"
#include "qel_SDragSourceRecord.h"

#include <cstdint>
#include <optional>
#include <vector>

class qel_CCommand;
class qel_CDragClient;
class qel_CGraphicsContext;
class qel_CInterchangeFormatData;
class qel_CReadStream;
class qel_CView;
class qel_MCommandOwner;

// A drop target passes from idle to entered (acceptance decided, feedback shown when it
// accepts), moves (feedback moved only when it follows the mouse), and ends left (feedback
// hidden) or dropped (feedback hidden, every item read). Points are in the window's canvas
// coordinates. The drag client is only borrowed for each call. Main thread only.
class qel_MDroppable {
public:
    virtual ~qel_MDroppable() = default;

    // Decides acceptance, shows feedback when accepting; answers DragTrackingResult.
    virtual bool DragEnter(qel_CDragClient& drag, const qel_CPoint& point);
    virtual bool DragWithin(qel_CDragClient& drag, const qel_CPoint& point);
    // Hides the feedback, reads every item (BeginReceive, ReceiveItem each, EndReceive) and
    // answers the drag's drop result. When reading throws, EndReceive (false) runs and the
    // exception goes on unless ContinueAfterReceiveError (then the answer is false).
    virtual bool ReceiveDrag(qel_CDragClient& drag, const qel_CPoint& point);
    virtual void DragLeave(qel_CDragClient& drag);
    virtual void ResetDrag();
    // False for a drag without items; true when no format is asked for; else whether every
    // item offers one of GetAcceptableFormats.
    virtual bool CanAcceptAllItems(qel_CDragClient& drag);
    // In order of preference.
    virtual void GetAcceptableFormats(std::vector<qel_FourCC>& codes) = 0;
    // The first acceptable code the item offers.
    virtual bool FindAcceptableFormat(qel_CDragClient& drag, int32_t item, qel_FourCC& code);
    virtual bool DragTrackingResult(qel_CDragClient& drag, const qel_CPoint& point);
    virtual void BeginReceive(qel_CDragClient& drag);
    // Reads the item's first acceptable format (ReadFormatData); nothing without one.
    virtual void ReceiveItem(qel_CDragClient& drag, int32_t item);
    virtual void EndReceive(qel_CDragClient& drag, bool result);
    virtual bool ContinueAfterReceiveError(qel_CDragClient& drag);
    // A big-endian stream over the holder's bytes, then ReadDroppedData.
    virtual void ReadFormatData(qel_CDragClient& drag, const qel_CInterchangeFormatData& holder);
    // Reads one dropped format of the code; nothing here.
    virtual void ReadDroppedData(qel_CReadStream& stream, qel_FourCC code);
    virtual bool CanAcceptDrag(qel_CDragClient& drag);
    virtual bool FeedbackFollowsMouse(const qel_CPoint& point);
    virtual void ShowFeedback(qel_CDragClient& drag, const qel_CPoint& point);
    virtual void HideFeedback(qel_CDragClient& drag, const qel_CPoint& point);

    bool IsAccepting() const { return mAccepting; }
    const std::optional<qel_CPoint>& GetFeedbackPoint() const { return mFeedbackPoint; }
    const std::optional<qel_CPoint>& GetDropPoint() const { return mDropPoint; }

private:
    bool mAccepting = false;
    std::optional<qel_CPoint> mFeedbackPoint;
    std::optional<qel_CPoint> mDropPoint;
};

// A drop target that is a view (the class deriving from it is also a qel_CView). Each
// dropped format becomes a command (MakeDropCommand) done on the view's command owner; a
// drop of two or more items is one undo step, rolled back when the drop fails part way. Feedback is a thick inverted frame, drawn
// straight into the window, so that drawing it twice erases it.
class qel_MDroppableView : public qel_MDroppable {
public:
    // Brings the window's drawing up to date first.
    bool DragEnter(qel_CDragClient& drag, const qel_CPoint& point) override;
    void BeginReceive(qel_CDragClient& drag) override;
    void EndReceive(qel_CDragClient& drag, bool result) override;
    // MakeDropCommand's command, done.
    void ReadDroppedData(qel_CReadStream& stream, qel_FourCC code) override;
    void ShowFeedback(qel_CDragClient& drag, const qel_CPoint& point) override;
    void HideFeedback(qel_CDragClient& drag, const qel_CPoint& point) override;

    // The record this view would make as a drag source: its window, enclosing frame, the
    // view and its super view (component views add their component).
    virtual void GetTargetRecord(qel_SDragSourceRecord& record) const;
    // The command that carries out one dropped format; none here.
    virtual qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code);
    // The view's bounds, local coordinates.
    virtual qel_CRect GetFeedbackRect() const;
    // Frames the feedback rectangle with an inverting pen 5 units wide.
    virtual void DrawFeedback(qel_CGraphicsContext& context);
    virtual qel_MCommandOwner* GetCommandOwner() const;

    // Whether the drag's 'Qdrg' record (item 0) comes from this process and names the
    // same component (not 0); the same window and frame (not 0); also the same view (not
    // 0); or, with the same window and frame, this view (not 0) as the dragged view or its
    // super view. False for a drag without a record.
    bool IsDragFromSameOwner(qel_CDragClient& drag) const;
    bool IsDragFromSameSource(qel_CDragClient& drag) const;
    bool IsDragFromSameView(qel_CDragClient& drag) const;
    bool IsDragFromSameViewOrSubview(qel_CDragClient& drag) const;

protected:
    qel_CView& GetDropView() const;

private:
    using SameTest = bool (qel_SDragSourceRecord::*)(const qel_SDragSourceRecord&) const;
    // The test on the drag's record and this view's target record; false without one.
    bool CompareRecords(qel_CDragClient& drag, SameTest test) const;
    void DrawFeedbackNow();

    // The depth of the group BeginReceive opened; 0 when none.
    int32_t mGroupDepth = 0;
};
