#include "vl_CDistributionAE.h"

vl_CDistributionAE::vl_CDistributionAE(Owner owner) : vl_CUnivariateAE(owner) {}

vl_CDistributionAE::~vl_CDistributionAE() = default;

void vl_CDistributionAE::SetAttributes(const std::vector<SAttributeEntry>& entries)
{
    vl_CUnivariateAE::SetAttributes(entries);
    mUpToDate = false;
}

void vl_CDistributionAE::ReceiveNotification(qel_CNotification& notification)
{
    mUpToDate = false;
    vl_CUnivariateAE::ReceiveNotification(notification);
}

void vl_CDistributionAE::EnsureUpToDate()
{
    RefreshBindings();
    if (mUpToDate || mComputing || !HasActiveNode())
        return;
    // The computation sets the engine's own operands, whose notifications come back here
    // and reach the plots; a plot that asks for the bins then must not start another
    // computation inside this one.
    mComputing = true;
    try {
        ComputeDistribution();
    } catch (...) {
        mComputing = false;
        throw;
    }
    mComputing = false;
    mUpToDate = true;
}

void vl_CDistributionAE::ReadLayer(qel_CReadStream& /*stream*/)
{
    mUpToDate = false;
}
