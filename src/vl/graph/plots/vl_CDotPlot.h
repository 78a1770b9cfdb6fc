// vl_CDotPlot and vl_CSimpleDotPlot: one dot per case along a numeric axis, split into
// cells by the categories on the other axes.
#pragma once

#include "vl_CCellPlot.h"

// The abstract dot plot: a univariate engine, ready once an attribute is placed, with a
// descriptive statistics plot as its companion and the point size among the graph's
// operands. Layer 'Pdot': empty.
class vl_CDotPlot : public vl_CCellPlot {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Pdot");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CDotPlot, vl_CCellPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CCellPlot::vl_CCellPlot;

    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    // The base answer, and some attribute reference of the engine is not empty.
    bool IsReady() override;
    qel_FourCC GetCompanionPlotKind() const override { return kPlotKindDescriptive; }
    // The base's, then the point-size operand joins the list.
    void SetOperandList(vl_COperandList* list) override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

// The "Dot Plot": the dots of a cell are stacked (the default) or spread, toggled by the
// graph menu's "Stack Dots". While stacked the cell axes draw no cell ticks; their labels
// stay centred on the cells, as the stacks are.
// Passes on its collection's 'Ccvl' so the views redraw the dots. Layer 'pldt': the
// stacked byte.
class vl_CSimpleDotPlot : public vl_CDotPlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindDot;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CSimpleDotPlot, vl_CDotPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CDotPlot::vl_CDotPlot;
    // A plot for the archiver: no display operands or expression list yet.
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    void ListenToCollection(vl_CCollection* collection) override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // The base item, "Stack Dots" (9463) and a separator.
    void InstallMenuItems(vl_MPlotMenuInstaller& installer) override;
    // The base's, then ApplyStacking.
    void SetCoordinateSpace(vl_CCoordinateSpace* space) override;

    bool IsStacked() const { return mStacked; }
    // Flips the state, applies it to the axes and sends 'PLch'.
    void ToggleStacked();
    // The cell axes of roles 0 and 1 draw cell ticks exactly while not stacked, and centre
    // their labels on the cells.
    void ApplyStacking();

    int32_t GetLayerSize() const { return 1; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    bool mStacked = true;
};
