// Fixtures of the tests that call library functions from formulas: a namespace over
// columns of case values, the program's resources for the duration of a test, and the
// value as a formula shows it.
#pragma once

#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"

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
class CTestNamespace : public vl_CNamespace {
public:
    struct STable {
        int32_t caseCount = 0;
        std::map<std::string, std::vector<vl_CDataElement>> columns;
    };

    explicit CTestNamespace(std::shared_ptr<STable> table) : vl_CNamespace(table.get()), mTable(std::move(table)) {}
    CTestNamespace(const CTestNamespace& other) = default;

    vl_CNamespace* Clone() const override { return new CTestNamespace(*this); }
    bool HasCaseData() const override { return true; }
    int32_t GetCaseCount() const override { return mTable->caseCount; }
    std::unique_ptr<CIdentifier> ResolveConstant(std::string_view name) override;
    std::unique_ptr<CIdentifier> ResolveLocal(std::string_view name) override;
    std::unique_ptr<CIdentifier> ResolveGlobal(std::string_view name) override;

private:
    std::shared_ptr<STable> mTable;
};

// A table with the columns (all of one length).
std::shared_ptr<CTestNamespace::STable> MakeTable(const std::map<std::string, std::vector<vl_CDataElement>>& columns);
// A formula over the table, typed as a user types it (display names, the user's
// punctuation), or read from formula text when stored is set.
std::unique_ptr<vl_CFormula> MakeFormula(const std::shared_ptr<CTestNamespace::STable>& table, std::string_view text,
                                         bool stored = false);
// The value as shown: "" for the missing number, the error text for an error value, the
// value's text otherwise ("3 m", "true", "b2").
std::string Shown(const vl_CDataElement& value);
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
