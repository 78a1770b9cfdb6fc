// qel_MDraggable and qel_MDraggableView: drag sources, which offer formats and start drags.
#pragma once

#include "qel_CView.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

class qel_CDragReference;
class qel_CMouseEvent;
class qel_CWriteStream;
class qel_MCommandOwner;
struct qel_SDragSourceRecord;

// Something that can be dragged: it names the formats it offers, writes each, and fills
// the drag-source record that every drag carries. Main thread only.
class qel_MDraggable {
public:
    virtual ~qel_MDraggable() = default;

    // A blank record for the event's window (its identity), the modifier keys and the
    // mouse location in the window's canvas coordinates.
    virtual void GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record);
    // The codes of the formats offered, in order of preference.
    virtual void GetOfferedFormats(std::vector<qel_FourCC>& codes) = 0;
    // What Track reports for a drag that ran; true here.
    virtual bool GetTrackResult(const qel_CDragReference& drag);
    virtual bool CanDrag(const qel_CMouseEvent& event);
    virtual void DragWillStart(qel_CDragReference& drag);
    virtual void DragEnded(qel_CDragReference& drag, bool result);
    // The bytes WriteFormat writes for the code, counted.
    virtual int32_t GetFormatSize(qel_FourCC code);
    // Writes the format; it must write the same bytes every time.
    virtual void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) = 0;
};

// A drag source that is a view (the class deriving from it is also a qel_CView). Its
// records name its window, enclosing frame view, itself and its super view; what the drop
// and the source do afterwards undoes as one step (an undo group on its command owner's
// history from DragWillStart to DragEnded).
class qel_MDraggableView : public qel_MDraggable {
public:
    // Starts and runs a drag from the view when the mouse moves with the button held:
    // every offered format of positive size and the drag-source record ('Qdrg') travel in
    // it. Answers the drag's result; false when the mouse did not move, CanDrag refused or
    // the platform could not drag. Errors of a format's writer pass on.
    static bool TrackDrag(qel_MDraggableView& source, const qel_CMouseEvent& event);
    // Writes every offered format of positive size into the drag.
    static void AddDragFormats(qel_MDraggableView& source, qel_CDragReference& drag);

    void GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record) override;
    void DragWillStart(qel_CDragReference& drag) override;
    void DragEnded(qel_CDragReference& drag, bool result) override;
    virtual qel_MCommandOwner* GetCommandOwner() const;

protected:
    qel_CView& GetDragView() const;

private:
    // The group DragWillStart opened, at this depth; 0 when none.
    int32_t mGroupDepth = 0;
};

// The frame, view and super-view identities of a record made for the view.
void SetViewIdentities(qel_SDragSourceRecord& record, const qel_CView& view);

// The view a drag-and-drop mix-in is mixed into; throws std::logic_error when the object
// is not a view (a programming error).
template <typename Mixin>
qel_CView& GetMixedView(const Mixin& mixin)
{
    auto* view = dynamic_cast<qel_CView*>(const_cast<Mixin*>(&mixin));
    if (view == nullptr) {
        throw std::logic_error("a drag and drop mix-in must be mixed into a view");
    }
    return *view;
}
