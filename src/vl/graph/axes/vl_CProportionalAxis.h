// vl_CProportionalAxis: a numeric axis over the proportions or counts of a breakdown.
#pragma once

#include "vl_CCellLinearAxis.h"

namespace vl_UBreakdown {
class vl_CDoToRowFunc;
}

// The full scale is 100 in percent mode (set when made and by ResetDisplayState), else the
// proportion engine's grand total of cases. The proportion engine is not owned and is
// forgotten on its -102; it is kept apart from the cell axis's breakdown engine, so the
// sub-cell queries see none. The shown bounds stay within 0 ... 1.05 times the full scale.
// Its layer 'axpr' is empty. Main thread.
class vl_CProportionalAxis : public vl_CCellLinearAxis {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("axpr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CProportionalAxis, vl_CCellLinearAxis>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    static std::unique_ptr<vl_CAxis> Create(const void* context);

    explicit vl_CProportionalAxis(int32_t axisIndex);
    ~vl_CProportionalAxis() override;

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetAxisKind() const override { return kAxisKindProportional; }
    // The linear axis's, then percent mode on.
    void ResetDisplayState() override;
    // Nothing: the cells of a proportional axis are not categories.
    void SetNominalEngine(vl_CNominalAnalysisEngine* engine) override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // Sets the proportion engine (listened to for 'NMcc', 'CStC' and -102).
    void SetBreakdownEngine(vl_CBreakdownAnalysisEngine* engine) override;
    bool ApplyNaturalBounds() override;
    void ComputeNaturalBounds(double min, double max) override;

    vl_CBreakdownAnalysisEngine* GetProportionEngine() const;
    bool IsPercent() const;
    void SetPercent(bool percent);
    // 100 in percent mode, else the engine's grand total (0 without an engine).
    double GetFullScale() const;
    // The proportion engine's first formula over all cases; NaN without an engine or a
    // numeric value.
    double GetTotalValue() const;
    // Forwards to the engine's row iteration; nothing without an engine.
    void DoToEachRow(vl_UBreakdown::vl_CDoToRowFunc& func) const;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

private:
    vl_CBreakdownAnalysisEngine* mEngine = nullptr;
    bool mPercent = true;
};
