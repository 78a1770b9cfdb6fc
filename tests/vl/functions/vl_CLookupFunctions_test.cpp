// The lookups and cardIcon called from formulas, with the document services they need.
#include "vl_CLookupFunctions.h"

#include "vl_FunctionCallTestSupport.h"
#include "vl_IconValueTestSupport.h"
#include "vl_LookupTestSupport.h"
#include "vl_NamedFunctionTestSupport.h"
#include "vl_UCardIconFunctions.h"

#include "qel_CIcon.h"
#include "qel_UServices.h"
#include "qel_IconTestSupport.h"
#include "qel_UTextUtilities.h"

#include <gtest/gtest.h>

namespace {

using namespace vl_FunctionCallTest;
using vl_NamedFunctionTest::Text;

// The document: "States", and "Hidden", a collection without output node.
class CDocument : public vl_MLookupCollections {
public:
    // A true result with a null node means the collection exists but has nothing to read. A false
    // result means the name is unknown, and `node` is then left as the caller passed it.
    bool FindCollection(const void* owner, std::string_view name, const vl_CCaseDataNode*& node) override
    {
        // Recorded before the name is compared, so failed lookups count too.
        owners.push_back(owner);
        if (qel_UTextUtilities::StringEqualNoCase(name, "States")) {
            node = &states;
            return true;
        }
        if (qel_UTextUtilities::StringEqualNoCase(name, "Hidden")) {
            node = nullptr;
            return true;
        }
        return false;
    }
    vl_LookupTest::CStates states;
    // These pointers are only compared, never dereferenced.
    std::vector<const void*> owners;
};

class VlLookupCallsTest : public CProgramResourcesTest {
protected:
    void SetUp() override
    {
        CProgramResourcesTest::SetUp();
        // Case 0 is Iowa and case 1 is Utah; the formulas below are evaluated for one of these
        // two.
        table = MakeTable({{"State", {Text("Iowa"), Text("Utah")}}});
    }

    // Declared before `installed`, which takes its address, and so destroyed after it.
    CDocument document;
    qel_StInstalled<vl_MLookupCollections> installed{&document};
    std::shared_ptr<CTestNamespace::STable> table;
};

TEST_F(VlLookupCallsTest, ReadsAnotherCollection)
{
    struct SRow {
        const char* typed;
        int32_t caseIndex;
        const char* expected;
    };
    // Indices count from 1: 3 reads 300, while 0 and 4 are domain errors. Collection names ignore
    // case, but key values do not, so "ohio" finds nothing and gives an empty result, not an
    // error. Without a fourth argument the key comes from the formula's own case: case 0 (Iowa)
    // gives 200, case 1 (Utah) has no match. "Hidden" is found without a node and gives an empty
    // result, unlike "Nowhere", which is an unknown name.
    const SRow rows[] = {
        {"lookupValueByIndex(\"states\",\"Population\",3)", 0, "300"},
        {"lookupValueByIndex(\"States\",\"Population\",0)", 0, "#Domain error#"},
        {"lookupValueByIndex(\"States\",\"Population\",4)", 0, "#Domain error#"},
        {"lookupValueByIndex(\"States\",\"Area\",1)", 0, "#Name not recognized#"},
        {"lookupValueByIndex(\"Nowhere\",\"Population\",1)", 0, "#Name not recognized#"},
        {"lookupValueByIndex(\"Hidden\",\"Population\",1)", 0, ""},
        {"lookupValueByIndex(\"States\",2,1)", 0, "#Type(s) incompatible#"},
        {"lookupValueByIndex(\"States\",\"Population\")", 0, "#Argument count error#"},
        {"lookupValueByKey(\"States\",\"Population\",\"State\",\"Ohio\")", 0, "100"},
        {"lookupValueByKey(\"States\",\"Population\",\"State\",\"ohio\")", 0, ""},
        {"lookupValueByKey(\"States\",\"Population\",\"Distance\",1km)", 0, "200"},
        {"lookupValueByKey(\"States\",\"Population\",\"State\")", 0, "200"},
        {"lookupValueByKey(\"States\",\"Population\",\"State\")", 1, ""},
        {"lookupValueByKey(\"States\",\"Area\",\"State\")", 0, "#Name not recognized#"},
        {"lookupValueByKey(\"Nowhere\",\"Population\",\"State\",1)", 0, "#Name not recognized#"},
        {"lookupValueByKey(\"States\",\"Population\")", 0, "#Argument count error#"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        auto formula = MakeFormula(table, row.typed);
        EXPECT_EQ(Evaluate(*formula, row.caseIndex), row.expected);
    }
    // Stops the test here if nothing was recorded, because `front()` on an empty vector is
    // undefined.
    ASSERT_FALSE(document.owners.empty());
    EXPECT_EQ(document.owners.front(), table.get()) << "the collection is looked up for the formula's owner";

    // Index 3 gave 300 above, so the error can only come from the missing document.
    vl_MLookupCollections::Install(nullptr);
    auto formula = MakeFormula(table, "lookupValueByIndex(\"States\",\"Population\",3)");
    EXPECT_EQ(Evaluate(*formula), "#Name not recognized#") << "no document, no collection";
}

// Card art for every id.
class CCardArt : public qel_MIconSource {
public:
    std::shared_ptr<const qel_MPlatformIcon> LoadIcon(int32_t id) override
    {
        // The range holds 52 ids, one per card; outside it there is no icon.
        return id >= 400 && id <= 451 ? std::make_shared<CSolidIcon>(0xFF000000u) : nullptr;
    }
};

TEST_F(VlLookupCallsTest, CardIconMakesAnIconValue)
{
    vl_TestSupport::RegisterIconValueHandler();
    CCardArt art;
    const qel_StInstalled<qel_MIconSource> installedArt(&art);
    struct SRow {
        const char* typed;
        int32_t iconId;
    };
    // The id is 400 plus the card's zero-based position, with 13 cards to a suit: (11,2) gives 400
    // + 13 + 10 = 423. A single argument is the position counted from 1, so 52 and (13,4) both
    // give 451.
    const SRow rows[] = {{"cardIcon(11,2)", 423}, {"cardIcon(52)", 451}, {"cardIcon(13,4)", 451}, {"cardIcon(1)", 400}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        auto formula = MakeFormula(table, row.typed);
        vl_CDataElement value;
        formula->EvaluateTo(value, 0);
        // Must hold before the cast below, which does not check the object's type itself.
        ASSERT_TRUE(value.IsExternalObjectOfKind(vl_UCardIconFunctions::kIconHandlerCode));
        const auto* icon = static_cast<const qel_CIcon*>(value.GetExternalObject().mObject);
        EXPECT_EQ(icon->GetResourceID(), row.iconId);
        EXPECT_TRUE(icon->HasIcon());
    }
    // Card 5 would be id 404, which `art` does supply, so the error comes from the removed source
    // and not from the number.
    qel_MIconSource::Install(nullptr);
    auto formula = MakeFormula(table, "cardIcon(5)");
    EXPECT_EQ(Evaluate(*formula), "#Evaluation error#") << "without the card's art";
}

} // namespace
