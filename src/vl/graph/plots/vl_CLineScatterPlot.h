// vl_CLineScatterPlot: a scatter plot whose view joins the points of each series.
#pragma once

#include "vl_CScatterPlot.h"

// Everything of the scatter plot; its view keeps one open polyline per series (a legend
// category and an attribute pair) and joins the cases in the order DoToEachCase visits
// them, which is case order, not the order of the horizontal values. Layer 'plls': empty.
class vl_CLineScatterPlot : public vl_CScatterPlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindLineScatter;
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CLineScatterPlot, vl_CScatterPlot>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CScatterPlot::vl_CScatterPlot;
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }

    // Attributes on role 0 times attributes on role 1; 0 without an engine.
    int32_t GetPairCount() const;
    // The categories of the legend split; 1 without a split or with fewer than two.
    int32_t GetGroupCount() const;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};
