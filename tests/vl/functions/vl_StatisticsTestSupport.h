// Shared fixtures of the statistics function tests: units, cells, running a kernel over
// columns of values, and the reference values computed with R (data/).
#pragma once

#include "vl_CCaseValueTable.h"
#include "vl_CDataElement.h"
#include "vl_NamedFunctionTestSupport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl_StatsTest {

// Units (m, cm, s, the date-time unit), cell makers and the cell comparison of the
// named-function tests.
using vl_NamedFunctionTest::Bits;
using vl_NamedFunctionTest::Boolean;
using vl_NamedFunctionTest::Empty;
using vl_NamedFunctionTest::ExpectCell;
using vl_NamedFunctionTest::Integer;
using vl_NamedFunctionTest::Real;
using vl_NamedFunctionTest::SUnits;
using vl_NamedFunctionTest::Text;
using vl_NamedFunctionTest::Units;

std::vector<vl_CDataElement> Reals(const std::vector<double>& values, uint16_t unit = 0);
std::vector<vl_CDataElement> Column(std::initializer_list<vl_CDataElement> cells);
// The NaN that 0/0 gives at run time (its sign bit differs from the quiet NaN constant).
double ZeroOverZero();

// Columns of argument values, all of one length, and an optional filter mask.
struct SCases {
    std::vector<std::vector<vl_CDataElement>> columns;
    std::optional<std::vector<bool>> filter;
};
// A table holding the columns and the filter; caseCount when there are no columns.
void FillTable(vl_CCaseValueTable& table, const SCases& cases);
// A per-collection kernel's answer for the cases.
vl_SStackElement RunStatistic(const vl_CCaseValueTable::FKernel& kernel, const SCases& cases, int32_t caseCount = 0);
// A per-case kernel's answers for every case, through the call path of the table.
std::vector<vl_SStackElement> RunPerCase(const vl_CCaseValueTable::FKernel& kernel, const SCases& cases,
                                         int32_t caseCount = 0);

// The data sets and the values R gave for them (data/make_statistics_reference.R).
struct SDataSet {
    std::string name;
    std::vector<double> x;
    std::vector<double> y;
};
struct SReference {
    std::string set;
    std::string statistic;
    int32_t caseIndex; // -1: one value for all cases
    double value;
    std::string expression;
};
const std::vector<SDataSet>& DataSets();
const SDataSet& DataSet(const std::string& name);
// The rows of one statistic, in file order.
std::vector<SReference> References(const std::string& statistic);
// The row of one statistic of one data set (throws when there is none).
SReference Reference(const std::string& set, const std::string& statistic, int32_t caseIndex = -1);
// Reference values are taken with a relative tolerance of 1e-9 (absolute near 0), or with
// the absolute tolerance given.
void ExpectNear(double actual, const SReference& reference, double absoluteTolerance = 0);

} // namespace vl_StatsTest
