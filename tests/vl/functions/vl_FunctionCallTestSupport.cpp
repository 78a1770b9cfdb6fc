/*
 * Builds formulas over an in-memory table of columns and evaluates them to the text a formula
 * shows. MakeFormula registers the engine's classes and the test units before it gives the formula
 * its text. The fixture swaps in a resource file assembled from the program's string lists and
 * texts, and hands the previous one back when the test ends.
 */
#include "vl_FunctionCallTestSupport.h"

#include "vl_NamedFunctionTestSupport.h"
#include "vl_ProgramTexts.h"
#include "vl_UEngineRegistration.h"

#include "qel_UClassRegistry.h"

#include <array>

namespace vl_FunctionCallTest {

namespace {

// The lists and texts the functions read, copied from the program's resources, and a help
// text for every help id the catalogue uses.
class CCombinedResources {
public:
    CCombinedResources()
    {
        constexpr std::array<int16_t, 8> kListIds = {138, 448, 1152, 1155, 1156, 1167, 1169, 1171};
        for (const int16_t id : kListIds)
            mLists.push_back({id, vl_TestSupport::ProgramStringList(id)});
        for (int32_t id = 2048; id <= 2051; ++id) {
            if (const auto text = vl_TestSupport::ProgramText(id))
                mTexts.push_back({id, *text});
        }
        // All 191 help strings exist before the next loop refers to them, so growth of mHelp
        // cannot move a string that an entry was built from.
        for (int32_t id = 18470; id <= 18660; ++id)
            mHelp.push_back("help " + std::to_string(id));
        for (int32_t id = 18470; id <= 18660; ++id)
            mTexts.push_back({id, mHelp[static_cast<size_t>(id - 18470)]});
        mFile = std::make_unique<qel_CResourceFile>(mLists, mTexts);
    }
    const qel_CResourceFile& File() const { return *mFile; }

private:
    std::vector<qel_SStringListTable> mLists;
    std::vector<std::string> mHelp;
    std::vector<qel_STextResourceTable> mTexts;
    // Declared last, so it is destroyed before the lists and texts it was built from.
    std::unique_ptr<qel_CResourceFile> mFile;
};

} // namespace

std::shared_ptr<CTestNamespace::STable> MakeTable(const std::map<std::string, std::vector<vl_CDataElement>>& columns)
{
    auto table = std::make_shared<CTestNamespace::STable>();
    for (const auto& [name, values] : columns) {
        table->columns[name] = values;
        // The last column in name order sets the count, hence the need for equal lengths; without
        // columns it stays 0.
        table->caseCount = static_cast<int32_t>(values.size());
    }
    return table;
}

std::unique_ptr<vl_CFormula> MakeFormula(const std::shared_ptr<CTestNamespace::STable>& table, std::string_view text,
                                         bool stored)
{
    RegisterFunctions();
    auto formula = std::make_unique<vl_CFormula>(std::make_unique<CTestNamespace>(table));
    if (stored)
        formula->SetText(text);
    else
        EXPECT_EQ(formula->TypeText(text), 0) << text;
    return formula;
}

std::string Evaluate(vl_CFormula& formula, int32_t caseIndex)
{
    vl_CDataElement value;
    formula.EvaluateTo(value, caseIndex);
    return Shown(value);
}

void RegisterFunctions()
{
    // The initializer of the static runs once per process, however many formulas and tests come
    // through here.
    static const bool registered = [] {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        return true;
    }();
    (void)registered;
    vl_NamedFunctionTest::Units();
}

void CProgramResourcesTest::SetUp()
{
    // Static, because the installed pointer must stay valid from SetUp to TearDown; the resources
    // are also assembled just once.
    static const CCombinedResources resources;
    mPrevious = qel_CResourceFile::Install(&resources.File());
    RegisterFunctions();
}

void CProgramResourcesTest::TearDown() { qel_CResourceFile::Install(mPrevious); }

} // namespace vl_FunctionCallTest
