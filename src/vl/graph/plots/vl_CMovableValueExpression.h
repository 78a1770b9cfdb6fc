// vl_CMovableValueExpression: the movable value of a descriptive statistics plot as an
// expression of the graph.
#pragma once

#include "vl_CExpression.h"

class vl_CAnalysisEngine;
class vl_CDescPlot;

// 'MvVC': the movable value moved or the data under it changed.
inline constexpr qel_FourCC kNotifyMovableValueChanged = qel_FourChar("MvVC");

// Shows the value the user drags along the numeric axis and the sum of squared
// deviations from it. Its source is the descriptive plot (borrowed; null after reading
// until the plot's ensure step attaches it, and again once the plot or its engine is
// destroyed). Hears the engine's 'Aech' and the plot's 'Dmot' (sends 'MvVC') and 'Dsqt'
// (sends 'ESUp'). Layer 'MVEx': empty. Main thread only.
class vl_CMovableValueExpression final : public vl_CExpression {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MVEx");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMovableValueExpression, vl_CExpression>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CMovableValueExpression(vl_CDescPlot* plot = nullptr);
    ~vl_CMovableValueExpression() override;
    static std::unique_ptr<vl_CExpression> Create(const void* /*context*/);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetViewID() const override { return qel_FourChar("MvVE"); }
    int32_t GetLineKind() const override { return kLineKindMovable; }
    // The plot's unit for the role; 0 without a plot.
    uint16_t GetUnitID(int32_t role) const override;
    void ReceiveNotification(qel_CNotification& notification) override;

    vl_CDescPlot* GetSource() const { return mPlot; }
    // Listens to the plot and to its current engine (also when only the engine changed).
    void SetSource(vl_CDescPlot* plot);
    // 0 without a plot.
    double GetValue() const;
    double GetSumOfSquares() const;
    bool IsShown() const;
    bool ShowsSquares() const;
    // The plot's unit text of role 0; empty without a plot.
    void GetUnitName(qel_CString& text) const;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

private:
    vl_CDescPlot* mPlot = nullptr;
    // The plot and its engine as the notifiers listened to, kept so that their -102 is
    // recognised while they are being destroyed.
    qel_MNotifier* mPlotNotifier = nullptr;
    qel_MNotifier* mEngineNotifier = nullptr;
};
