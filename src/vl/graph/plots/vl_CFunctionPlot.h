// vl_CFunctionPlot: the plot of a graph with nothing on its axes, for functions of x.
#pragma once

#include "vl_CMovableLinePlot.h"
#include "vl_UCommands.h"

#include <cstdint>

// What the provider of a function plot's namespaces may give besides (a test's graph): the
// titles of the plot's horizontal (role 0) and vertical (role 1) axes, which the plot then
// gives its axes wherever it would name them "x" and "y", also after the graph is read
// back. False leaves the plot's own.
class vl_MFunctionAxisTitles {
public:
    virtual ~vl_MFunctionAxisTitles() = default;
    virtual bool GetFunctionAxisTitle(int32_t role, qel_CString& text) const = 0;
};

// Two numeric axes named "x" and "y" (or as its namespace provider names them, see
// vl_MFunctionAxisTitles) on which the user plots functions of x, plotted
// values and movable lines; it needs no cases. Each axis starts at -10 to 10, set once,
// the first time the graph rescales it; a plot read from a stream keeps the stored scales.
// Its formulas compile in the plot's function namespace. Main thread only.
//
// Layer 'plfn': one movable line as a whole layered object ('MvLn'): the first line, or a
// placeholder line whose present flag is clear when there is none. Reading a present line
// puts its state into the first line (made when missing).
class vl_CFunctionPlot : public vl_CMovableLinePlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindFunction;
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CFunctionPlot, vl_CMovableLinePlot>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    static constexpr int32_t kPlotValueCommand = vl_UCommands::kPlotValue;
    static constexpr int32_t kPlotFunctionCommand = vl_UCommands::kPlotFunction;

    using vl_CMovableLinePlot::vl_CMovableLinePlot;

    qel_FourCC GetClassID() const override { return kClassID; }
    // "x" for role 0, "y" for role 1, the base's for other roles.
    void GetAxisLabel(int32_t role, qel_CString& text) override;
    void GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label) override;
    // The label of the axis's role: movable lines read their equations in x and y.
    void GetAxisAttributeName(int32_t axisIndex, qel_CString& text) override;
    uint16_t GetUnitID(int32_t role) override { return GetAxisUnit(role); }
    // The movable line items, then "Plot Value" and "Plot Function".
    void InstallMenuItems(vl_MPlotMenuInstaller& installer) override;
    // "y" for a plotted function.
    void GetFormulaValueLabel(int16_t index, qel_CString& text) const override;
    // Numeric axes at roles 0 and 1.
    void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) override;
    bool IsReady() override { return true; }
    // -10 to 10 the first time for each of the axes 0 and 1; nothing later.
    void RescaleAxis(int32_t axisIndex, bool replace, bool overrideLock) override;
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    void Read(qel_CReadStream& stream) override;

    bool IsAxisInitialized(int32_t axisIndex) const;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    bool mXInitialized = false;
    bool mYInitialized = false;
};
