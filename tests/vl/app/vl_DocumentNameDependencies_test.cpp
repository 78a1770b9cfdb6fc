// Two documents open at once, made alike: the same attribute, thing value and global value
// names, the same formula. What one document's names do (a value changes, a name changes,
// the document closes) reaches the formulas of that document only.
#include "vl_CCollection.h"
#include "vl_CComplexThing.h"
#include "vl_CFormula.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CNameDependencyRegistry.h"
#include "vl_COperand.h"
#include "vl_MBindableOwner.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_ValueObjectTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vl_CollectionTest::TallyCalls;

// One document: its owner and scope, a global value x = 10, a collection with height 1, 2,
// a thing value k = 100, and f = tally(height) + x + k, whose calls of tally count how often
// the collection computes f again.
class COpenDocument {
public:
    explicit COpenDocument(uint32_t ownerId) : mDocument(std::make_unique<vl_ValueObjectTest::CDocument>(ownerId))
    {
        // As a component binds its owner before the collection is made.
        vl_CGlobalValueScopeLookup::Instance().BindKey(mDocument.get(), ownerId);
        mValue = std::make_unique<vl_COperand>("", "x", 10.0);
        mDocument->scope->AddValue(*mValue);
        mCollection = std::make_unique<vl_CCollection>(mDocument.get());
        height = vl_CollectionTest::AdoptNumbers(*mCollection, "height", {1, 2});
        vl_CComplexThing& thing = *mCollection->GetThing();
        thing.AddAttribute(k, "k", 0);
        SetThingValue(100);
        f = vl_CollectionTest::SetAttributeFormula(*mCollection, "f", "tally(height) + x + k");
    }
    // As the program closes a document: the scope goes first, then the components.
    ~COpenDocument()
    {
        const void* owner = mDocument.get();
        mDocument.reset();
        mCollection.reset();
        mValue.reset();
        vl_CGlobalValueScopeLookup::Instance().UnbindKey(owner);
    }

    vl_CCollection& Collection() const { return *mCollection; }
    vl_COperand& Value() const { return *mValue; }
    double F(int32_t i) const { return mCollection->GetNumber(i, f); }
    void SetThingValue(double x)
    {
        vl_CDataElement value;
        value.SetReal(x);
        mCollection->GetThing()->SetValue(k, value);
    }
    std::string FormulaText() const { return std::string(f.GetAttribute()->GetFormula()->GetText()); }

    vl_CAttributeReference height;
    vl_CAttributeReference k;
    vl_CAttributeReference f;

private:
    std::unique_ptr<vl_ValueObjectTest::CDocument> mDocument;
    std::unique_ptr<vl_COperand> mValue;
    std::unique_ptr<vl_CCollection> mCollection;
};

// A change of one name that f uses, f of the changed document's first case after it, and
// the names of the cases that the registry's walk visits (a changed case value's own name
// first).
struct SChange {
    const char* change;
    void (*apply)(COpenDocument&);
    double changedF0;
    std::vector<std::string> walked;
};
const SChange kChanges[] = {
    {"global value", [](COpenDocument& d) { d.Value().SetNumericValue(20); }, 1 + 20 + 100, {"f", "!"}},
    {"case value", [](COpenDocument& d) { d.Collection().SetNumber(0, d.height, 5); }, 5 + 10 + 100,
     {"height", "f", "!"}},
    {"thing value", [](COpenDocument& d) { d.SetThingValue(200); }, 1 + 10 + 200, {"f", "!"}},
};

// Stands for a collection's cases as the owner of their names in a registry, and writes
// down the names the registry's walk tells it of ("!" for the walk's end).
class CSpyCases : public vl_MBindableOwner {
public:
    explicit CSpyCases(const COpenDocument& document)
        : mNames(document.Collection().GetNameDependencies()),
          mOwner(static_cast<const vl_MAttributeOwnerImp*>(&document.Collection().GetCases()))
    {
        mNames.RegisterOwner(mOwner, *this);
    }
    ~CSpyCases() override { mNames.UnregisterOwner(mOwner); }
    bool IsEmpty() const override { return false; }
    void InvalidateName(const vl_SDependencyKey& key) override { log.push_back(std::string(key.mName)); }
    void FinishInvalidation() override { log.push_back("!"); }

    std::vector<std::string> log;

private:
    vl_CNameDependencyRegistry& mNames;
    const void* mOwner;
};

class VlDocumentNameDependencies : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vl_CollectionTest::RegisterFunctions(); }

    // Both documents closed and made afresh, the old ones closed first: a document owns the
    // scope of its id.
    void Reopen()
    {
        first.reset();
        second.reset();
        first = std::make_unique<COpenDocument>(4201);
        second = std::make_unique<COpenDocument>(4202);
    }
    // f of the open documents computed; the tally counts from 0.
    void ReadBoth()
    {
        for (const COpenDocument* document : {first.get(), second.get()})
            for (int32_t i = 0; document != nullptr && i < 2; ++i)
                document->F(i);
        TallyCalls() = 0;
    }

    qel_CPinnedLocale locale;
    qel_StInstalled<vl_MGlobalValueScopeLookup> lookup{&vl_CGlobalValueScopeLookup::Instance()};
    std::unique_ptr<COpenDocument> first = std::make_unique<COpenDocument>(4201);
    std::unique_ptr<COpenDocument> second = std::make_unique<COpenDocument>(4202);
};

} // namespace

// Each document records its names in a registry of its own, which its global values report
// to as well; nothing of a document is left in the registry of objects outside any.
TEST_F(VlDocumentNameDependencies, EachDocumentHasARegistryOfItsOwn)
{
    vl_CNameDependencyRegistry& firstNames = first->Collection().GetNameDependencies();
    vl_CNameDependencyRegistry& secondNames = second->Collection().GetNameDependencies();
    EXPECT_NE(&firstNames, &secondNames);
    EXPECT_EQ(&first->Value().GetNameDependencies(), &firstNames);
    EXPECT_EQ(&second->Value().GetNameDependencies(), &secondNames);
    const vl_SDependencyKey height(first->height.GetAttribute()->GetOwner(), "height");
    EXPECT_EQ(firstNames.GetDependents(height).size(), 1u);
    EXPECT_FALSE(secondNames.HasNode(height));
    EXPECT_FALSE(vl_CNameDependencyRegistry::Standalone()->HasNode(height));
}

// A change of each kind in one document: that document's f is computed again, the other's
// keeps what it computed.
TEST_F(VlDocumentNameDependencies, ChangesReachTheFormulasOfTheirDocumentOnly)
{
    for (const SChange& row : kChanges) {
        SCOPED_TRACE(row.change);
        for (const bool firstChanges : {true, false}) {
            Reopen();
            COpenDocument& changed = firstChanges ? *first : *second;
            COpenDocument& other = firstChanges ? *second : *first;
            ReadBoth();
            row.apply(changed);
            EXPECT_EQ(other.F(0), 111);
            EXPECT_EQ(TallyCalls(), 0) << "the unchanged document computed f again";
            EXPECT_EQ(changed.F(0), row.changedF0);
            EXPECT_GT(TallyCalls(), 0);
        }
    }
}

// The walk of a changed name reaches the formula of its own document and no other.
TEST_F(VlDocumentNameDependencies, TheWalkOfAChangeStaysInItsDocument)
{
    for (const SChange& row : kChanges) {
        SCOPED_TRACE(row.change);
        for (const bool firstChanges : {true, false}) {
            Reopen();
            CSpyCases firstCases(*first);
            CSpyCases secondCases(*second);
            row.apply(firstChanges ? *first : *second);
            EXPECT_EQ(firstCases.log, firstChanges ? row.walked : std::vector<std::string>());
            EXPECT_EQ(secondCases.log, firstChanges ? std::vector<std::string>() : row.walked);
        }
    }
}

// Renaming height in the second document rewrites its formula only; the first document's f
// still hears its height.
TEST_F(VlDocumentNameDependencies, ARenameReachesTheFormulasOfItsDocumentOnly)
{
    second->Collection().RenameAttribute(second->height, "h");
    EXPECT_NE(second->FormulaText().find("\"h\""), std::string::npos) << second->FormulaText();
    EXPECT_EQ(first->FormulaText().find("\"h\""), std::string::npos) << first->FormulaText();
    ReadBoth();
    first->Collection().SetNumber(1, first->height, 7);
    EXPECT_EQ(second->F(1), 112);
    EXPECT_EQ(TallyCalls(), 0);
    EXPECT_EQ(first->F(1), 117);
    second->Collection().SetNumber(1, second->height, 8);
    EXPECT_EQ(second->F(1), 118);
}

// Closing the first document takes its registry with it; the second's formulas still hear
// their names.
TEST_F(VlDocumentNameDependencies, ClosingADocumentTakesItsRegistryAndLeavesTheOtherWorking)
{
    const std::weak_ptr<vl_CNameDependencyRegistry> closed = vl_CNameDependencyRegistry::For(first->Collection().GetNamespaceOwner());
    ASSERT_EQ(closed.lock().get(), &first->Collection().GetNameDependencies());
    first.reset();
    EXPECT_TRUE(closed.expired());

    ReadBoth();
    second->Value().SetNumericValue(30);
    EXPECT_EQ(second->F(0), 131);
    second->Collection().RenameAttribute(second->k, "kk");
    EXPECT_NE(second->FormulaText().find("kk"), std::string::npos) << second->FormulaText();
    second->SetThingValue(300);
    EXPECT_EQ(second->F(1), 2 + 30 + 300);
}
