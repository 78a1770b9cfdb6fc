/*
 * Draws random values as quantiles of uniform numbers, and rescales a distribution about a point.
 */
#include "vl_LDistribution.h"

#include "vl_CRandomGenerator.h"

double vl_CNumericDistribution::RandomDraw() const
{
    return Quantile(vl_CRandomGenerator::Get().NextUniform());
}

void vl_CNumericDistribution::Rescale(double factor, double about)
{
    mScale *= factor;
    // With factor 2 about 4, a location of 10 becomes 16.
    mLocation = about + factor * (mLocation - about);
}
