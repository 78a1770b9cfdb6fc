// vl_CDistributionPlot, vl_CHistogram and vl_CNtigram: the distribution of one numeric
// attribute as bins, one row of bins per cell.
#pragma once

#include "vl_CCellPlot.h"

class qel_CIndexSet;
class vl_CDistributionAE;
class vl_CDoToEachDistBinFunc;
class vl_CFreqDistAnalysisEngine;
class vl_CNtigramAnalysisEngine;
class vl_CTestDistBinFunc;

// The base of the plots whose engine bins the values (the engines do the binning). Both
// roles are numeric: role 0 the values, role 1 the bin heights. While the value axis is
// locked the engine keeps its bins: the plot copies the lock into the engine when the
// coordinate space reports it ('AXlc') and when formulas are rebound after a read. A
// descriptive statistics plot goes beside it. Layer 'Pdis': three int32 written 0 and
// ignored when read.
class vl_CDistributionPlot : public vl_CCellPlot {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Pdis");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CDistributionPlot, vl_CCellPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CCellPlot::vl_CCellPlot;

    // The lock item only.
    void InstallMenuItems(vl_MPlotMenuInstaller& installer) override;
    // The base's, then the engine takes the lock state of the value axis.
    void RebindFormulas() override;
    void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) override;
    // The base's, then listens to the space for 'AXlc'.
    void SetCoordinateSpace(vl_CCoordinateSpace* space) override;
    // The base test, and the engine holds an attribute.
    bool IsReady() override;
    qel_FourCC GetCompanionPlotKind() const override { return kPlotKindDescriptive; }
    void ReceiveNotification(qel_CNotification& notification) override;

    // Drags edge 1 (left) or 2 (right) of the bin of the cell to x; the bin index follows
    // the engine's answer.
    virtual void MoveBinBoundary(int32_t cell, int32_t* bin, int32_t edge, double x) = 0;
    // Edge 1 (left) or 2 (right) of the bin of the cell.
    virtual double GetBinEdge(int32_t cell, int32_t bin, int32_t edge);
    // The number of cases the bin stands for.
    virtual double GetBinCount(int32_t cell, int32_t bin);

    // The count-axis label: the with-name text filled with the names of role 0, or the
    // without-name text when there are none.
    void GetCountAxisLabel(int32_t withNameItem, int32_t withoutNameItem, qel_CString& text) const;
    // The same with the names coloured as attributes and, when the count axis shows a
    // multiplier word, that word in parentheses.
    void GetCountAxisLabelExpression(int32_t withNameItem, int32_t withoutNameItem, vl_SStyledLabel& label) const;

    int32_t GetLayerSize() const { return 12; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    vl_CDistributionAE* GetDistributionEngine() const;
};

// The "Histogram": equal-width bins, heights by the engine's scale (0 count, 1 density,
// 2 relative frequency, 3 relative percentage). Passes on the engine's 'HSsc'. Layer
// 'plhs': one byte, 1 when the scale is density (the engine's own layer holds the others).
class vl_CHistogram : public vl_CDistributionPlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindHistogram;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CHistogram, vl_CDistributionPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    enum EScale : int32_t { kCount = 0, kDensity = 1, kRelativeFrequency = 2, kRelativePercentage = 3 };

    using vl_CDistributionPlot::vl_CDistributionPlot;
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    // Role 1 by the scale ("Frequency of x", "Density", ...); other roles as the base.
    void GetAxisLabel(int32_t role, qel_CString& text) override;
    void GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label) override;
    // The base items and "Scale" (9467), whose submenu the graph view builds.
    void InstallMenuItems(vl_MPlotMenuInstaller& installer) override;
    // The base's, then listens to the engine's 'HSsc' again.
    void RebindFormulas() override;
    // Nothing without cases.
    void RescaleAxis(int32_t axisIndex, bool replace, bool overrideLock) override;
    // Without cases or while the value axis is locked nothing; else 10 bins (1 for one
    // distinct value) and an automatic width and alignment.
    void RescalePlot() override;
    // The base's, then the engine's "binWidth" and "binAlignmentPosition".
    void SetOperandList(vl_COperandList* list) override;
    // A frequency-distribution engine; the plot listens to its 'HSsc'.
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    void MoveBinBoundary(int32_t cell, int32_t* bin, int32_t edge, double x) override;

    virtual void DoToEachBin(vl_CDoToEachDistBinFunc& func);
    // The first bin the test accepts, in cell and bin; false (and -1, -1) when none.
    virtual bool FindBin(int32_t* cell, int32_t* bin, vl_CTestDistBinFunc& test);
    virtual void SelectBinCases(int32_t cell, int32_t bin);
    virtual void DeselectBinCases(int32_t cell, int32_t bin);
    // Flips each case of the bin.
    virtual void ToggleBinCases(int32_t cell, int32_t bin);
    virtual void CollectBinCases(int32_t cell, int32_t bin, qel_CIndexSet& cases);

    // kCount without an engine.
    int32_t GetScale() const;
    // A different scale goes to the engine, which sends 'HSsc'.
    void SetScale(int32_t scale);
    bool IsCountScale() const { return GetScale() == kCount; }
    bool IsDensityScale() const { return GetScale() == kDensity; }
    bool IsRelativeFrequencyScale() const { return GetScale() == kRelativeFrequency; }
    bool IsRelativePercentageScale() const { return GetScale() == kRelativePercentage; }

    int32_t GetLayerSize() const { return 1; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_CFreqDistAnalysisEngine* Engine() const;
    void ListenToEngineScale();
};

// The "Ntigram": bins that each hold the same number of cases, heights by density.
// Layer 'plnt': empty.
class vl_CNtigram : public vl_CDistributionPlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindNtigram;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CNtigram, vl_CDistributionPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CDistributionPlot::vl_CDistributionPlot;
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    // Role 1: "Density of x" ("Density" without a name); other roles as the base.
    void GetAxisLabel(int32_t role, qel_CString& text) override;
    void GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label) override;
    // Unless the value axis is locked, 5 bins.
    void RescalePlot() override;
    // The base's, then the engine's "numBins".
    void SetOperandList(vl_COperandList* list) override;
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    // Edge 1 (left): one bin more when x lies above it, one fewer below; edge 2 the other
    // way round.
    void MoveBinBoundary(int32_t cell, int32_t* bin, int32_t edge, double x) override;

    virtual void DoToEachBin(vl_CDoToEachDistBinFunc& func);
    virtual bool FindBin(int32_t* cell, int32_t* bin, vl_CTestDistBinFunc& test);
    // A case on a boundary belongs to the bin it starts in.
    virtual void SelectBinCases(int32_t cell, int32_t bin);
    virtual void DeselectBinCases(int32_t cell, int32_t bin);
    // Flips each case of the bin, as the histogram does.
    virtual void ToggleBinCases(int32_t cell, int32_t bin);
    virtual void CollectBinCases(int32_t cell, int32_t bin, qel_CIndexSet& cases);

    // The bin count plus delta, held by the engine between 1 and its largest count.
    void ChangeBinCount(int32_t delta);

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

private:
    vl_CNtigramAnalysisEngine* Engine() const;
    // The engine with its groups brought up to date.
    vl_CNtigramAnalysisEngine* CurrentEngine() const;
};
