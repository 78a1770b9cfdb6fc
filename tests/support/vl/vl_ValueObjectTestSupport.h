// Fixtures of the slider and meter model tests: a document with its scope of global values,
// a clock the test moves, and formulas over the document's global names.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CIdleTaskList.h"
#include "qel_CUndoHistory.h"
#include "qel_PinnedLocale.h"
#include "qel_UClock.h"
#include "qel_UServices.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CGlobalNamespace.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace vl_ValueObjectTest {

// A document's component owner with a scope of its own, destroyed with it.
class CDocument : public bdl_MComponentOwner {
public:
    explicit CDocument(uint32_t ownerId) : bdl_MComponentOwner(ownerId)
    {
        scope = vl_CGlobalValueScope::CreateScope(ownerId);
    }
    ~CDocument() override { vl_CGlobalValueScope::DestroyScope(GetOwnerID()); }
    qel_CUndoHistory& GetUndoHistory() override { return history; }

    qel_CUndoHistory history;
    vl_CGlobalValueScope* scope = nullptr;
};

// The framework's clock while it lives, at the time the test sets.
class CManualClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return now; }
    double now = 10000.0;

private:
    qel_StInstalled<qel_MClock> mInstalled{this};
};

// A value defined by a formula typed over the document's global names, as a formula
// elsewhere in the document would be.
inline std::unique_ptr<vl_CFormulaValue> GlobalFormulaValue(CDocument& document, const std::string& typed)
{
    vl_CFormula formula(std::make_unique<vl_CGlobalNamespace>(&document));
    formula.TypeTextClassic(typed);
    return std::make_unique<vl_CFormulaValue>("level", "level", formula);
}

// The texts the models use, the program's scope lookup, a pinned locale, a manual clock and
// one document (owner id 4101); the idle-task list is emptied after each test.
class CValueObjectTest : public ::testing::Test {
protected:
    // Before any fixture: the first registration installs texts of its own, which would
    // replace the string lists of the first test's fixture.
    static void SetUpTestSuite() { vl_CollectionTest::RegisterFunctions(); }
    void SetUp() override { vl_CGlobalValueScopeLookup::Instance().BindKey(&document, document.GetOwnerID()); }
    void TearDown() override { qel_CIdleTaskList::Instance().CancelAll(); }
    // One pass of the idle-task list at the clock's time plus ms.
    void RunIdleAfter(double ms)
    {
        clock.now += ms;
        qel_CIdleTaskList::Instance().RunTasks();
    }

    qel_CPinnedLocale locale;
    vl_CStringListsScope strings{{775, 898, 900, 1169, 1408}};
    qel_StInstalled<vl_MGlobalValueScopeLookup> lookup{&vl_CGlobalValueScopeLookup::Instance()};
    CManualClock clock;
    CDocument document{4101};
};

} // namespace vl_ValueObjectTest
