// The distribution functions against reference values computed with R
// (data/make_reference_tables.R writes the tables; each row carries its R expression).

#include "vl_DistributionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vl_DistributionTest;

// One line of a table: the function's name and arguments as CallNumbers takes them, the value R
// gives, and the R expression, which is used only in failure messages.
struct SReferenceRow {
    std::string mFunction;
    std::vector<double> mArgs;
    double mValue = 0;
    std::string mExpression;
};

// Returns the rows in file order. A file that cannot be opened is reported and gives an empty
// vector; the check does not stop the test, since the ASSERT macros need a function returning
// void. The row count check in MatchesR does that.
std::vector<SReferenceRow> ReadTable(const std::string& file)
{
    std::ifstream in(std::string(QUARLO_TEST_DATA_DIR) + "/" + file);
    EXPECT_TRUE(in.good()) << file;
    std::vector<SReferenceRow> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        // function,arguments,value,expression (the expression holds commas of its own)
        const size_t c1 = line.find(',');
        // Only the first three commas separate fields. In a line such as "f,1 2,0.5,pf(1, 2)"
        // everything after the third comma, commas included, is the expression.
        const size_t c2 = line.find(',', c1 + 1);
        const size_t c3 = line.find(',', c2 + 1);
        SReferenceRow row;
        row.mFunction = line.substr(0, c1);
        // The arguments share one field and are separated by blanks; the length c2 - c1 - 1 leaves
        // out the commas on both sides.
        std::istringstream args(line.substr(c1 + 1, c2 - c1 - 1));
        std::string arg;
        while (args >> arg)
            row.mArgs.push_back(std::strtod(arg.c_str(), nullptr));
        row.mValue = std::strtod(line.substr(c2 + 1, c3 - c2 - 1).c_str(), nullptr);
        row.mExpression = line.substr(c3 + 1);
        rows.push_back(row);
    }
    return rows;
}

struct SReferenceTable {
    // Relative to the test data folder; the part before the dot also becomes the name of the test.
    const char* mFile;
    // The largest relative error allowed (|ours − R| / |R|; absolute where R gives 0).
    double mTolerance;
};

// Makes each table a test of its own, so that one bad table does not hide the others.
class DistributionReference : public testing::TestWithParam<SReferenceTable> {};

TEST_P(DistributionReference, MatchesR)
{
    const SReferenceTable& table = GetParam();
    const std::vector<SReferenceRow> rows = ReadTable(table.mFile);
    // Without this a missing or nearly empty table would pass, because the loop would have little
    // or nothing to compare.
    ASSERT_GT(rows.size(), 10u);
    for (const SReferenceRow& row : rows) {
        SCOPED_TRACE(row.mExpression);
        const double ours = CallNumbers(row.mFunction, row.mArgs);
        // Dividing by a reference of 0 is avoided by taking our value itself as the error. If our
        // function returns NaN, the error is NaN too and EXPECT_LE fails, as it should.
        const double error = row.mValue == 0 ? std::fabs(ours) : std::fabs(ours - row.mValue) / std::fabs(row.mValue);
        EXPECT_LE(error, table.mTolerance) << row.mExpression << ": ours " << ours << ", relative error " << error;
    }
}

// Cumulative, density (point probability) and quantile functions over central values and
// both tails, integer and fractional degrees of freedom, large shapes and trial counts.
INSTANTIATE_TEST_SUITE_P(Tables, DistributionReference,
                         testing::Values(SReferenceTable{"normal.csv", 1e-12}, SReferenceTable{"t.csv", 1e-12},
                                         SReferenceTable{"chisquare.csv", 1e-12}, SReferenceTable{"f.csv", 1e-12},
                                         SReferenceTable{"gamma.csv", 1e-12}, SReferenceTable{"beta.csv", 1e-12},
                                         SReferenceTable{"exponential.csv", 1e-12},
                                         SReferenceTable{"uniform.csv", 1e-12}, SReferenceTable{"cauchy.csv", 1e-12},
                                         SReferenceTable{"binomial.csv", 1e-12}, SReferenceTable{"poisson.csv", 1e-12},
                                         SReferenceTable{"geometric.csv", 1e-12},
                                         SReferenceTable{"hypergeometric.csv", 1e-12},
                                         SReferenceTable{"uniformlattice.csv", 1e-12}),
                         [](const testing::TestParamInfo<SReferenceTable>& info) {
                             std::string name = info.param.mFile;
                             // Test names may not hold a dot, so "normal.csv" becomes "normal".
                             return name.substr(0, name.find('.'));
                         });

} // namespace
