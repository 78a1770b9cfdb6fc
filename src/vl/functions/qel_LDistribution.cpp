/*
 * Draws random values by passing a uniform number through Quantile, and rescales about a fixed
 * point.
 */
#include "qel_LDistribution.h"

#include "vl_CRandomGenerator.h"

double qel_CNumericDistribution::RandomDraw() const
{
    return Quantile(vl_CRandomGenerator::Get().NextUniform());
}

void qel_CNumericDistribution::Rescale(double factor, double about)
{
    mScale *= factor;
    // With factor 2 about 3, a location of 5 moves to 3 + 2 * 2 = 7.
    mLocation = about + factor * (mLocation - about);
}
