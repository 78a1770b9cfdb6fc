/*
 * Carries the statistics of two samples between an analysis engine, the operands and the
 * arithmetic of a difference of means. With data, the engine's figures are first stored in the
 * operands; the samples are then read back from there, so typed and computed values take the same
 * path. Both samples are brought to one unit before DifferenceOf combines them, because it works
 * on bare numbers.
 */
#include "vl_UMeanSamples.h"

#include "vl_CAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_SUnivariateStats.h"
#include "vl_UStatTestFunctions.h"

#include <cmath>

namespace vl_UMeanSamples {

void StoreStats(const vl_SUnivariateStats& stats, uint16_t from, uint16_t to, const SSampleOperands& sample)
{
    // An empty sample stores a missing mean beside its count of 0.
    const double mean = stats.mCount > 0 ? stats.GetMean() : kMissingReal;
    const double sd = stats.GetSampleStdDev();
    double convertedMean = mean;
    double convertedSD = sd;
    if (from != to) {
        const vl_CUnitRegistry& registry = vl_CUnitRegistry::Instance();
        // The mean is a point on the scale and takes the offset too: from Celsius to Fahrenheit a
        // mean of 20 becomes 68, while a deviation of 5 becomes 41 - 32 = 9.
        convertedMean = registry.ConvertValue(from, to, mean);
        // A spread converts by the factor alone: the offset of a scale (degrees) cancels.
        convertedSD = registry.ConvertValue(from, to, sd) - registry.ConvertValue(from, to, 0.0);
    }
    sample.count->SetNumericValueWithUnit(stats.mCount, 0);
    sample.mean->SetNumericValueWithUnit(convertedMean, to);
    sample.stdDev->SetNumericValueWithUnit(convertedSD, to);
}

void GetRoleStats(vl_CAnalysisEngine& engine, int32_t role, vl_SUnivariateStats& stats, uint16_t& unit)
{
    bool allIntegers = true;
    engine.GetSlotStats(role, 0, stats, unit, allIntegers);
}

SSample ReadSample(const SSampleOperands& sample, uint16_t unit)
{
    SSample result;
    result.mean = sample.mean->GetNumericValueInUnit(unit, true);
    result.stdDev = vl_UStatTestFunctions::CheckNonNegative(sample.stdDev->GetNumericValueInUnit(unit, true));
    result.count = vl_UStatTestFunctions::CheckCount(sample.count->GetNumericValue());
    return result;
}

uint16_t StoreRoleSamples(vl_CAnalysisEngine& engine, const STwoSampleOperands& operands)
{
    vl_SUnivariateStats first;
    vl_SUnivariateStats second;
    uint16_t firstUnit = 0;
    uint16_t secondUnit = 0;
    GetRoleStats(engine, 0, first, firstUnit);
    GetRoleStats(engine, 1, second, secondUnit);
    // The first role's unit serves both samples: the first is stored unconverted, the second
    // converted into it. The caller needs the returned unit to read the operands back.
    StoreStats(first, firstUnit, firstUnit, operands.first);
    StoreStats(second, secondUnit, firstUnit, operands.second);
    return firstUnit;
}

STwoSamples ReadTwoSamples(const STwoSampleOperands& operands, uint16_t unit)
{
    // Reading also refreshes the two standard error operands, from the checked deviations and
    // counts.
    const STwoSamples samples{ReadSample(operands.first, unit), ReadSample(operands.second, unit)};
    operands.stdError1->SetNumericValueWithUnit(
        vl_UStatTestFunctions::StdErrorOfMean(samples.first.stdDev, samples.first.count), unit);
    operands.stdError2->SetNumericValueWithUnit(
        vl_UStatTestFunctions::StdErrorOfMean(samples.second.stdDev, samples.second.count), unit);
    return samples;
}

void StorePooledStdDev(vl_COperand& operand, double pooledStdDev, uint16_t unit)
{
    if (std::isnan(pooledStdDev))
        operand.SetStringValue("");
    else
        operand.SetNumericValueWithUnit(pooledStdDev, unit);
}

SDifference DifferenceOf(const SSample& first, const SSample& second, int32_t pooling)
{
    const double n1 = first.count;
    const double n2 = second.count;
    // With deviations 10 and 15 and counts of 20, a is 100 / 20 = 5 and b is 225 / 20 = 11.25, so
    // the unpooled variance is 16.25. A pooling value that matches neither branch keeps this
    // variance and leaves df missing.
    const double a = first.stdDev * first.stdDev / n1;
    const double b = second.stdDev * second.stdDev / n2;
    SDifference result{a + b, kMissingReal, kMissingReal};
    if (pooling == kPooled) {
        // For the same samples df is 38, v is (1900 + 4275) / 38 = 162.5 and the pooled deviation
        // about 12.75.
        result.df = n1 + n2 - 2.0;
        const double v =
            ((n1 - 1.0) * first.stdDev * first.stdDev + (n2 - 1.0) * second.stdDev * second.stdDev) / result.df;
        result.variance = (1.0 / n1 + 1.0 / n2) * v;
        result.pooledStdDev = std::sqrt(v);
    } else if (pooling == kUnpooled) {
        // Welch's approximation, usually not a whole number: here 16.25² / (25 / 19 + 126.5625 /
        // 19), about 33.1.
        result.df = (a + b) * (a + b) / (a * a / (n1 - 1.0) + b * b / (n2 - 1.0));
    }
    return result;
}

int32_t GetTwoSampleLayerSize(const STwoSampleOperands& operands, const vl_COperand& pooling)
{
    // Must add up exactly the operands that WriteTwoSampleLayer writes. The standard errors and
    // the pooled deviation are left out of both, being derived values.
    return operands.attribute1->GetOperandStreamSize() + operands.attribute2->GetOperandStreamSize() +
           operands.first.count->GetStreamedSize() + operands.second.count->GetStreamedSize() +
           operands.first.mean->GetStreamedSize() + operands.second.mean->GetStreamedSize() +
           operands.first.stdDev->GetStreamedSize() + operands.second.stdDev->GetStreamedSize() +
           pooling.GetOperandStreamSize();
}

void WriteTwoSampleLayer(qel_CWriteStream& stream, const STwoSampleOperands& operands, const vl_COperand& pooling)
{
    operands.attribute1->WriteOperand(stream);
    operands.attribute2->WriteOperand(stream);
    operands.first.count->Write(stream);
    operands.second.count->Write(stream);
    operands.first.mean->Write(stream);
    operands.second.mean->Write(stream);
    operands.first.stdDev->Write(stream);
    operands.second.stdDev->Write(stream);
    pooling.WriteOperand(stream);
}

void ReadTwoSampleLayer(qel_CReadStream& stream, const STwoSampleOperands& operands, vl_COperand& pooling)
{
    // Keeps the order of WriteTwoSampleLayer, as the position in the stream alone tells which
    // operand a value belongs to.
    operands.attribute1->ReadOperand(stream);
    operands.attribute2->ReadOperand(stream);
    operands.first.count->Read(stream);
    operands.second.count->Read(stream);
    operands.first.mean->Read(stream);
    operands.second.mean->Read(stream);
    operands.first.stdDev->Read(stream);
    operands.second.stdDev->Read(stream);
    pooling.ReadOperand(stream);
}

} // namespace vl_UMeanSamples
