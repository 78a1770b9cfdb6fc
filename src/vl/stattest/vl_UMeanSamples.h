// vl_UMeanSamples: reading the count, mean and standard deviation of a sample into a
// test's operands, from an engine's statistics or as typed.
#pragma once

#include <cstdint>

class qel_CReadStream;
class qel_CWriteStream;
class vl_CAnalysisEngine;
class vl_COperand;
struct vl_SUnivariateStats;

namespace vl_UMeanSamples {

// The operands of one sample.
struct SSampleOperands {
    vl_COperand* count;
    vl_COperand* mean;
    vl_COperand* stdDev;
};

// The checked numbers of one sample in a working unit.
struct SSample {
    double count;
    double mean;
    double stdDev;
};

// count = the statistics' count (no unit), mean = sum / count (missing for no values),
// standard deviation the sample one; both converted from unit `from` into `to` and stored
// with `to`.
void StoreStats(const vl_SUnivariateStats& stats, uint16_t from, uint16_t to, const SSampleOperands& sample);
// The statistics of the engine's attribute at (role, 0) and their unit.
void GetRoleStats(vl_CAnalysisEngine& engine, int32_t role, vl_SUnivariateStats& stats, uint16_t& unit);
// The mean and the standard deviation in the unit (a plain number taken as it is), the
// standard deviation through CheckNonNegative, the count through CheckCount.
SSample ReadSample(const SSampleOperands& sample, uint16_t unit);

// The pooling choices of the two-sample tests and estimates.
enum EPooling : int32_t { kPooled = 0, kUnpooled = 1 };

// The spread of the difference of two sample means.
struct SDifference {
    // The variance of mean1 - mean2.
    double variance;
    // Degrees of freedom: N1 + N2 - 2 pooled; Welch's (not rounded) unpooled; missing for
    // another choice.
    double df;
    // sqrt of the pooled variance; missing unless pooled.
    double pooledStdDev;
};
// Pooled: v = ((N1 - 1) s1^2 + (N2 - 1) s2^2) / (N1 + N2 - 2), variance (1/N1 + 1/N2) v.
// Otherwise the variance is s1^2/N1 + s2^2/N2, with Welch's degrees of freedom when
// unpooled. Error values in the samples pass into every result that uses them.
SDifference DifferenceOf(const SSample& first, const SSample& second, int32_t pooling);

// The operands of the two samples of a comparison, and the rest the two classes share.
struct STwoSampleOperands {
    vl_COperand* attribute1;
    vl_COperand* attribute2;
    SSampleOperands first;
    SSampleOperands second;
    vl_COperand* stdError1;
    vl_COperand* stdError2;
    vl_COperand* pooledStdDev;
};

// Two numeric attributes: the samples of roles 0 and 1, both stored in the unit of role
// 0's values, which is answered as the working unit.
uint16_t StoreRoleSamples(vl_CAnalysisEngine& engine, const STwoSampleOperands& operands);
// Both samples read in the working unit (ReadSample), and their standard errors stored
// with it.
struct STwoSamples {
    SSample first;
    SSample second;
};
STwoSamples ReadTwoSamples(const STwoSampleOperands& operands, uint16_t unit);
// The pooled standard deviation operand: empty text without one, else the number.
void StorePooledStdDev(vl_COperand& operand, double pooledStdDev, uint16_t unit);

// The stored form of a comparison: the two attribute texts (operand form), the two counts,
// means and standard deviations (each a complete formula value) and the pooling choice
// (operand form). Reading stops quietly where a layer ends (the format's rule), so the
// fields not read keep their values.
int32_t GetTwoSampleLayerSize(const STwoSampleOperands& operands, const vl_COperand& pooling);
void WriteTwoSampleLayer(qel_CWriteStream& stream, const STwoSampleOperands& operands, const vl_COperand& pooling);
void ReadTwoSampleLayer(qel_CReadStream& stream, const STwoSampleOperands& operands, vl_COperand& pooling);

} // namespace vl_UMeanSamples
