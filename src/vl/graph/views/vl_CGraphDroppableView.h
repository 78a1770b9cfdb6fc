// vl_CGraphDroppableView: the areas of a graph that take attributes dropped on them (axes,
// the plot area, the legend, the plus views), and vl_CAxisPlusView, the small target that
// adds an attribute to an axis that already has one.
#pragma once

#include "qel_CView.h"
#include "qel_FourCharCode.h"
#include "qel_MDroppable.h"

#include <cstdint>

class vl_CGraphComponent;

// The attribute format of drags onto graphs.
inline constexpr qel_FourCC kAttributeDragFormat = qel_FourChar("DCar");

// Takes attribute drags ('DCar') from the same document only; each drop becomes a
// vl_CInternAttForGraphCmd that places the attributes at the target's placement (0
// horizontal axis, 1 vertical axis, 2 legend). A finished drop plays sound 257. Main
// thread.
class vl_CGraphDroppableView : public qel_CSuperView, public qel_MDroppableView {
public:
    vl_CGraphDroppableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId = 0);

    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    // Refuses an attribute drag from another document.
    bool FindAcceptableFormat(qel_CDragClient& drag, int32_t item, qel_FourCC& code) override;
    // The record names the document (its owner id) as the component, as drag sources do.
    void GetTargetRecord(qel_SDragSourceRecord& record) const override;
    // The drop's command; null for a drop without attributes.
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    // A drop whose placing fails leaves the graph as it was and shows why as a stop alert.
    bool ReceiveDrag(qel_CDragClient& drag, const qel_CPoint& point) override;
    qel_MCommandOwner* GetCommandOwner() const override;

    virtual int32_t GetPlacement() const = 0;
    virtual bool AcceptsAttributeDrops() const { return true; }
    // Whether a drop adds the attributes to those at the placement (true) or replaces them.
    virtual bool AddsAttribute() const { return false; }
    // The graph component of the frame the view is in, or null.
    vl_CGraphComponent* GetGraphComponent() const;
};

// The plus sign that appears on an axis while an attribute is dragged over the graph, when
// the plot can take a further attribute there: a drop on it adds.
class vl_CAxisPlusView : public vl_CGraphDroppableView {
public:
    vl_CAxisPlusView(qel_CSuperView* superView, const qel_CRect& frame, int32_t placement);
    void Draw(qel_CCanvas& canvas) override;
    int32_t GetPlacement() const override { return mPlacement; }
    bool AddsAttribute() const override { return true; }

private:
    int32_t mPlacement;
};
