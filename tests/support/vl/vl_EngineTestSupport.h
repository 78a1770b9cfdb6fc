// Fixtures of the formula engine tests: a namespace over a small table of cases, test
// functions in the program's function registry, and a recording dependency graph.
#pragma once

#include "qel_UServices.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_ColumnsNamespace.h"
#include "vl_MDependencyGraph.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vl_EngineTest {

// A namespace over columns of case values, global values, formula attributes and unit
// names (the test units). Resolution: the true and false words (constants), then columns
// and formula attributes (per case), then global values, then unit names of the unit
// registry. A formula attribute evaluates its formula for the case, so formulas can reach
// each other. The namespace is owned by a formula; the data it reads is held by a shared
// table that outlives it (clones share it).
class CTestNamespace : public vl_TestSupport::CColumnsNamespace {
public:
    struct STable {
        int32_t caseCount = 0;
        CColumns columns;
        std::map<std::string, vl_CDataElement> globals;
        std::map<std::string, vl_CFormula*> formulaAttributes;
    };

    explicit CTestNamespace(std::shared_ptr<STable> table, void* owner = nullptr)
        : CColumnsNamespace(owner), mTable(std::move(table))
    {
    }
    CTestNamespace(const CTestNamespace& other) = default;

    vl_CNamespace* Clone() const override { return new CTestNamespace(*this); }
    int32_t GetCaseCount() const override { return mTable->caseCount; }
    std::unique_ptr<CIdentifier> ResolveLocal(std::string_view name) override;
    std::unique_ptr<CIdentifier> ResolveGlobal(std::string_view name) override;

    STable& Table() const { return *mTable; }

protected:
    const CColumns& GetColumns() const override { return mTable->columns; }

private:
    std::shared_ptr<STable> mTable;
};

// A table of cases with the given columns of reals (all of one length).
std::shared_ptr<CTestNamespace::STable> MakeTable(const std::map<std::string, std::vector<double>>& columns);

// A formula over the table.
std::unique_ptr<vl_CFormula> MakeFormula(const std::shared_ptr<CTestNamespace::STable>& table,
                                         std::string_view typed = {});

// The registry numbers of the test functions, registered once in the program's registry
// together with the operators:
// - "mean": aggregate, one value per collection, 1-2 arguments (the second a filter): the
//   mean of the numeric values, missing values skipped; empty when none;
// - "count": aggregate per collection, 0-2 arguments: without argument the number of cases
//   in force, else the number of cases whose value is not missing;
// - "runningSum": aggregate per case, 1-2 arguments: the sum of the values of the cases in
//   force up to and including the case;
// - "maxOf": plain, 1-3 arguments, the largest number;
// - "argCount": plain, 0-5 arguments, the number of arguments it got;
// - "failWith": plain, 1 argument: throws XIncompatibleTypes for 4, XBadArgumentCount for
//   5 and a std::runtime_error for anything else.
struct SFunctions {
    int32_t mean, count, runningSum, maxOf, argCount, failWith;
};
const SFunctions& Functions();
// The number of times the aggregate functions were computed (cache misses).
int32_t& AggregateComputations();

// Records the links namespaces add and remove, and the block flags set.
class CRecordingGraph : public vl_MDependencyGraph {
public:
    CRecordingGraph() = default;
    CRecordingGraph(const CRecordingGraph&) = delete;
    CRecordingGraph& operator=(const CRecordingGraph&) = delete;

    void AddDependencyLink(const vl_SDependencyKey& dependent, const vl_SDependencyKey& dependedOn) override;
    void RemoveDependencyLink(const vl_SDependencyKey& dependent, const vl_SDependencyKey& dependedOn) override;
    bool SetPropagationBlocked(const void* owner, bool blocked) override;

    std::vector<std::string> events;   // "+name" and "-name" of the key depended on
    std::map<const void*, bool> blocked;
    std::vector<bool> blockHistory;    // every value set

private:
    qel_StInstalled<vl_MDependencyGraph> mInstalled{this};
};

using vl_TestSupport::ErrorText;
using vl_TestSupport::Shown;

} // namespace vl_EngineTest
