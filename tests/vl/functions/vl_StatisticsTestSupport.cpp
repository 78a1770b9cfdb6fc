/*
 * Loads two tab-separated tables of data sets and reference values, and runs statistic kernels
 * over columns of cells. Each table is read on first use and then kept for the rest of the run, so
 * the look-ups by name or statistic search memory only. The runners build a fresh case table per
 * call, fill it with columns and filter, and evaluate the kernel on it. A file that cannot be
 * opened or a name that is not found throws, so a test stops there instead of comparing against
 * nothing.
 */
#include "vl_StatisticsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vl_StatsTest {

namespace {

// std::getline yields no part after a trailing separator, so "a\tb\t" gives two parts, not three,
// and an empty text gives none. Empty parts in the middle are kept.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

std::vector<double> ParseValues(const std::string& text)
{
    std::vector<double> values;
    // std::stod throws on an empty part, so "1,,2" ends the load instead of shifting the values.
    for (const std::string& part : Split(text, ','))
        values.push_back(std::stod(part));
    return values;
}

std::vector<std::vector<std::string>> ReadTable(const char* name)
{
    const std::string path = std::string(QUARLO_TEST_DATA_DIR) + "/" + name;
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#')
            rows.push_back(Split(line, '\t'));
    return rows;
}

} // namespace

std::vector<vl_CDataElement> Reals(const std::vector<double>& values, uint16_t unit)
{
    std::vector<vl_CDataElement> cells;
    for (const double x : values)
        cells.push_back(Real(x, unit));
    return cells;
}

std::vector<vl_CDataElement> Column(std::initializer_list<vl_CDataElement> cells)
{
    return cells;
}

double ZeroOverZero()
{
    volatile double zero = 0.0;
    return zero / zero;
}

void FillTable(vl_CCaseValueTable& table, const SCases& cases)
{
    for (const std::vector<vl_CDataElement>& column : cases.columns)
        table.AddColumn(column);
    if (cases.filter)
        table.SetFilter(*cases.filter);
}

namespace {

int32_t CaseCountOf(const SCases& cases, int32_t caseCount)
{
    // The first column sets the case count; caseCount counts only when there are no columns, for
    // kernels that take no arguments.
    return cases.columns.empty() ? caseCount : static_cast<int32_t>(cases.columns.front().size());
}

} // namespace

vl_SStackElement RunStatistic(const vl_CCaseValueTable::FKernel& kernel, const SCases& cases, int32_t caseCount)
{
    vl_CCaseValueTable table(CaseCountOf(cases, caseCount));
    FillTable(table, cases);
    return table.EvaluateForCase(kernel, 0, true);
}

std::vector<vl_SStackElement> RunPerCase(const vl_CCaseValueTable::FKernel& kernel, const SCases& cases,
                                         int32_t caseCount)
{
    vl_CCaseValueTable table(CaseCountOf(cases, caseCount));
    FillTable(table, cases);
    return table.EvaluateAllCases(kernel);
}

const std::vector<SDataSet>& DataSets()
{
    // A function-local static is built once, so the references handed out by DataSet stay valid
    // until the program ends. If loading throws, the next call tries again.
    static const std::vector<SDataSet> sets = [] {
        std::vector<SDataSet> result;
        for (const std::vector<std::string>& row : ReadTable("statistics_datasets.tsv")) {
            SDataSet set{row.at(0), ParseValues(row.at(1)), {}};
            // The third field is optional: without it y stays empty, and the set serves one-column
            // statistics.
            if (row.size() > 2)
                set.y = ParseValues(row[2]);
            result.push_back(std::move(set));
        }
        return result;
    }();
    return sets;
}

const SDataSet& DataSet(const std::string& name)
{
    const std::vector<SDataSet>& sets = DataSets();
    const auto found = std::find_if(sets.begin(), sets.end(), [&](const SDataSet& s) { return s.name == name; });
    if (found == sets.end())
        throw std::runtime_error("no data set " + name);
    return *found;
}

std::vector<SReference> References(const std::string& statistic)
{
    static const std::vector<SReference> all = [] {
        std::vector<SReference> result;
        // Fields are set, statistic, case index, value and expression. at() throws on a short row,
        // which includes one whose last field is empty, because Split drops it.
        for (const std::vector<std::string>& row : ReadTable("statistics_reference.tsv"))
            result.push_back({row.at(0), row.at(1), std::stoi(row.at(2)), std::stod(row.at(3)), row.at(4)});
        return result;
    }();
    std::vector<SReference> rows;
    std::copy_if(all.begin(), all.end(), std::back_inserter(rows),
                 [&](const SReference& r) { return r.statistic == statistic; });
    return rows;
}

SReference Reference(const std::string& set, const std::string& statistic, int32_t caseIndex)
{
    for (const SReference& reference : References(statistic))
        if (reference.set == set && reference.caseIndex == caseIndex)
            return reference;
    throw std::runtime_error("no reference for " + statistic + " of " + set);
}

void ExpectNear(double actual, const SReference& reference, double absoluteTolerance)
{
    // A reference of 250 allows 2.5e-7, while one of 0.08 allows 1e-9, since the scale never falls
    // below 1. A NaN result fails at any tolerance.
    const double tolerance =
        absoluteTolerance > 0 ? absoluteTolerance : 1e-9 * std::max(1.0, std::fabs(reference.value));
    EXPECT_NEAR(actual, reference.value, tolerance)
        << reference.set << " " << reference.statistic << " case " << reference.caseIndex << ": "
        << reference.expression;
}

} // namespace vl_StatsTest
