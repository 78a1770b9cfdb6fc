// vl_CDistributionAE: the base of the engines that turn the values of one attribute into
// bins per cell (frequency distribution, n-tigram), with the bin callbacks of their plots.
#pragma once

#include "vl_CCellAnalysisEngine.h"

#include <cstdint>

// Called once per bin by a distribution walk: the cell, the bin, its lower and upper
// boundary, its height and the height of its selected part, in the engine's height scale.
class vl_CDoToEachDistBinFunc {
public:
    virtual ~vl_CDoToEachDistBinFunc() = default;
    virtual void operator()(int32_t cell, int32_t bin, double lower, double upper, double height,
                            double selectedHeight) = 0;
};

// Called per bin by a search until it answers true.
class vl_CTestDistBinFunc {
public:
    virtual ~vl_CTestDistBinFunc() = default;
    virtual bool operator()(int32_t cell, int32_t bin, double lower, double upper, double height,
                            double selectedHeight) = 0;
};

// A univariate engine whose bins are recomputed lazily: every notification it receives,
// SetAttributes and reading mark them stale, and the reading operations of the concrete
// engines bring them up to date first (EnsureUpToDate). While the plot's value axis is
// locked (valueAxisLocked), the concrete engines' reset operations do nothing.
//
// Abstract; class id 'Adis' with an empty layer (reading it only marks the bins stale); no
// archiver creator. Main thread only.
class vl_CDistributionAE : public vl_CUnivariateAE {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Adis");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CDistributionAE, vl_CUnivariateAE>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CDistributionAE(Owner owner);
    ~vl_CDistributionAE() override;

    // The base behaviour; the bins become stale.
    void SetAttributes(const std::vector<SAttributeEntry>& entries) override;
    // The bins become stale, then the base behaviour (which passes the code on).
    void ReceiveNotification(qel_CNotification& notification) override;

    // Boundary `which` of the bin (1 lower, 2 upper); what other values give is the
    // concrete engine's.
    virtual double GetBinBoundary(int32_t cell, int32_t bin, int32_t which) = 0;
    // The number of cases the bin stands for.
    virtual double GetBinCount(int32_t cell, int32_t bin) = 0;

    // Refreshes the attribute bindings; then, when the bins are stale and the node is
    // active, recomputes them. Does nothing when called again while the bins are being
    // computed (a receiver of a notification sent during the computation may ask).
    void EnsureUpToDate();
    bool IsUpToDate() const { return mUpToDate; }

    // Set by the plot from the lock state of its value axis.
    bool IsValueAxisLocked() const { return mValueAxisLocked; }
    void SetValueAxisLocked(bool locked) { mValueAxisLocked = locked; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& stream);

protected:
    // Rebuilds the bins from the data; called only by EnsureUpToDate.
    virtual void ComputeDistribution() = 0;
    void MarkStale() { mUpToDate = false; }

private:
    bool mUpToDate = false;
    bool mValueAxisLocked = false;
    bool mComputing = false;
};
