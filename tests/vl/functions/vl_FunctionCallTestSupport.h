// Fixtures of the tests that call library functions from formulas: a namespace over
// columns of case values, the program's resources for the duration of a test, and the
// value as a formula shows it.
#pragma once

#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_ColumnsNamespace.h"

#include "qel_CResourceFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vl_FunctionCallTest {

// A namespace over columns of case values: the true and false words are constants,
// columns are per-case names, and the other names are unit names of the unit registry.
// Its owner (for the lookups of collections) is the table.
class CTestNamespace : public vl_TestSupport::CColumnsNamespace {
public:
    struct STable {
        int32_t caseCount = 0;
        CColumns columns;
    };

    explicit CTestNamespace(std::shared_ptr<STable> table) : CColumnsNamespace(table.get()), mTable(std::move(table))
    {
    }
    CTestNamespace(const CTestNamespace& other) = default;

    vl_CNamespace* Clone() const override { return new CTestNamespace(*this); }
    int32_t GetCaseCount() const override { return mTable->caseCount; }

protected:
    const CColumns& GetColumns() const override { return mTable->columns; }

private:
    std::shared_ptr<STable> mTable;
};

// A table with the columns (all of one length).
std::shared_ptr<CTestNamespace::STable> MakeTable(const std::map<std::string, std::vector<vl_CDataElement>>& columns);
// A formula over the table, typed as a user types it (display names, the user's
// punctuation), or read from formula text when stored is set.
std::unique_ptr<vl_CFormula> MakeFormula(const std::shared_ptr<CTestNamespace::STable>& table, std::string_view text,
                                         bool stored = false);
using vl_TestSupport::Shown;
// The formula's value at the case, shown.
std::string Evaluate(vl_CFormula& formula, int32_t caseIndex = 0);

// The function catalogue registered in the program's registry (once per run).
void RegisterFunctions();

// Installs the program's string lists and texts (with help texts of the form "help <id>"
// for the catalogue's help ids) for the test and restores the previous resources after it.
class CProgramResourcesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    const qel_CResourceFile* mPrevious = nullptr;
};

} // namespace vl_FunctionCallTest
