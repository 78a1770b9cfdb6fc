// vl_CDropArrowView: the arrow icon a summary table shows as a drop target for attributes
// and collections, and what it needs of the table.
#pragma once

#include "qel_CView.h"
#include "qel_MDroppable.h"
#include "vl_UResourceIDs.h"

#include <cstdint>

class qel_CCommand;
class qel_CReadStream;

// What a drop arrow drops into. The summary table, whose layer lies above the graph's,
// fills it for its arrows and outlives them. Main thread only.
class vl_MDropArrowTarget {
public:
    virtual ~vl_MDropArrowTarget() = default;

    // Whether the table's cases come from a collection already (asked up its inputs).
    virtual bool DrawsFromCollection() const = 0;
    // The document's identity of the table's component: the component of the arrow's
    // drag records.
    virtual uint32_t GetComponentID() const = 0;
    // The command that appends the attributes of a dropped 'DCar' (read from the stream)
    // to the axis (0 columns, 1 rows) on the owner; null when the drop makes none. The
    // caller does the command.
    virtual qel_CCommand* MakeAttributeDropCommand(qel_MCommandOwner* owner, qel_CView& dropView,
                                                   qel_CReadStream& stream, int32_t axis) = 0;
    // The command that makes a dropped collection ('DCrf') the table's source; null when
    // none.
    virtual qel_CCommand* MakeCollectionDropCommand(qel_MCommandOwner* owner, qel_CReadStream& stream) = 0;
};

// Draws its icon (an application icon resource, 16 x 16) centred in its frame and takes
// attributes ('DCar') dragged from the same component, which go to its placement, and,
// while the table has no collection, a collection ('DCrf') dragged from elsewhere in the
// same component; items with neither format may come along and are left unread. A drop
// that made a command plays sound 257. The target is borrowed. Main thread only.
class vl_CDropArrowView : public qel_CView, public qel_MDroppableView {
public:
    static constexpr int16_t kDropSound = vl_UResourceIDs::kDropSound;
    // The icons of the column and the row arrow.
    static constexpr int32_t kColumnArrowIcon = 376;
    static constexpr int32_t kRowArrowIcon = 377;

    vl_CDropArrowView(qel_CSuperView* superView, const qel_CRect& frame, vl_MDropArrowTarget& target,
                      int32_t iconID, int32_t placement, qel_FourCC viewId = 0);

    void Draw(qel_CCanvas& canvas) override;
    // 'DCar'; 'DCrf' while the table has no collection.
    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    // The framework's choice, then: an item without 'DCar' or dragged from the same
    // component is taken; a 'DCrf' only from the same component but another source, while
    // the table has no collection. Refused items answer code 0.
    bool FindAcceptableFormat(qel_CDragClient& drag, int32_t item, qel_FourCC& code) override;
    // Every item is taken.
    bool CanAcceptDrag(qel_CDragClient& drag) override;
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    void EndReceive(qel_CDragClient& drag, bool result) override;
    // The framework's record with the table's component.
    void GetTargetRecord(qel_SDragSourceRecord& record) const override;
    qel_MCommandOwner* GetCommandOwner() const override { return qel_CView::GetCommandOwner(); }

    int32_t GetIconID() const { return mIconID; }
    int32_t GetPlacement() const { return mPlacement; }

private:
    vl_MDropArrowTarget& mTarget;
    int32_t mIconID;
    int32_t mPlacement;
    bool mDropped = false;
};
