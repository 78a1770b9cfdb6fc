// Filters with the program's own formulas: only the engine's start-up registration installs
// them (no test factory), so a stored filter reads and filters, a filtered collection with
// an attribute formula goes through the layered format and back, and the filter follows
// values, aggregates, names that come and go, and renames.
#include "vl_CFilterFormula.h"

#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CNamespace.h"
#include "vl_UEngineRegistration.h"

#include "qel_ObjectTestSupport.h"

#include "qel_Exceptions.h"
#include "qel_MNotifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down the codes of the filter-change announcements.
class CFilterChanges : public qel_MReceiver {
public:
    explicit CFilterChanges(qel_MNotifier* filter) { ListenTo(filter, qel_FourChar("Cfch")); }
    void ReceiveNotification(qel_CNotification&) override { ++count; }
    int count = 0;
};

class VlFilterFormula : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
    }

    // A collection whose attribute x holds the values.
    static void Fill(vl_CCollection& collection, const std::vector<double>& values)
    {
        auto array = std::make_unique<vl_CHomoCaseArray>();
        std::unique_ptr<vl_CAttribute> column =
            std::make_unique<vl_CHomoCaseAttribute>(array.get(), 0, vl_CHomoCaseAttribute::EStorage::kNumeric);
        column->SetName("x");
        vl_CAttributeReference x;
        array->GetAttributeList()->AdoptAppend(column, x);
        array->InsertCases(0, static_cast<int32_t>(values.size()), 0);
        for (size_t i = 0; i < values.size(); ++i)
            array->SetNumber(static_cast<int32_t>(i), x, values[i]);
        std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
        collection.AdoptCases(node, 0);
    }
    static vl_CAttributeReference Ref(const vl_CCollection& collection, const std::string& name)
    {
        vl_CAttributeReference ref;
        collection.FindAttribute(name, ref, false);
        return ref;
    }
    // A program formula typed as the user types it, or with the classic entry, which takes
    // the stored function names (the display names need the program's string lists).
    static std::unique_ptr<vl_CFilterFormula> Typed(const std::string& typed, bool classic = false)
    {
        auto formula = std::make_unique<vl_CFilterFormula>();
        vl_CFormula& inner = formula->GetFormula();
        EXPECT_EQ(classic ? inner.TypeTextClassic(typed) : inner.TypeText(typed), 0) << typed;
        return formula;
    }
    static std::vector<int32_t> Shown(const vl_CCaseDataFilter& filter)
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < filter.GetCaseCount(); ++i)
            out.push_back(filter.ToUpstreamIndex(i));
        return out;
    }
    static std::string Text(const vl_CCaseDataFilter& filter)
    {
        const auto* formula = dynamic_cast<const vl_CFilterFormula*>(filter.GetFormula());
        return formula != nullptr ? std::string(formula->GetFormula().GetText()) : "(not a program formula)";
    }

    vl_CCollection collection;
};

} // namespace

// A filter as a document stores it: three layers, the on flag and the formula x>4 in the
// formula text form. Reading it takes no formula factory but the program's.
TEST_F(VlFilterFormula, ReadsAStoredFilterAndFiltersItsCases)
{
    Fill(collection, {1, 5, 3, 8, 4, 6});
    const std::string text = "greaterthan[string[(**)\"x\"],num[4,\"4\"]]";
    qel_Bytes bytes = qel_HexBytes("0000 0003"        // version 0, three layers
                                   " 'CDNd' 0000"     // node: empty
                                   " 'CDcl' 0000"     // client: empty
                                   " 'CDFl' 002D"     // filter: 45 bytes
                                   " 01"              // switched on
                                   " 00000000 27");   // formula: tag 0, a 39-byte string
    bytes.insert(bytes.end(), text.begin(), text.end());
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CCaseDataFilter filter;
        filter.SetUpstream(&collection);
        EXPECT_EQ(qel_ReadObject(filter, bytes, variant), static_cast<int32_t>(bytes.size()));
        EXPECT_TRUE(filter.IsFilterOn());
        EXPECT_EQ(Text(filter), text);
        EXPECT_EQ(Shown(filter), (std::vector<int32_t>{1, 3, 5}));
        EXPECT_EQ(filter.GetNumber(2, Ref(collection, "x")), 6);
        // Written back byte for byte.
        EXPECT_EQ(qel_WrittenBytes(filter), bytes);
    }
}

// The collection with a formula attribute and a filter over both attributes, written and
// read into a fresh collection and filter: the same cases pass, and the read filter follows
// the read collection's values.
TEST_F(VlFilterFormula, FilteredCollectionWithAFormulaRoundTrips)
{
    Fill(collection, {1, 2, 3, 4, 5, 6});
    vl_CAttributeReference y;
    collection.AddAttribute(y, "y", 0);
    auto formula = std::make_unique<vl_CFormula>();
    formula->TypeTextClassic("x*10");
    collection.SetAttributeFormula(y, std::move(formula));
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&collection);
    filter.SetFormula(Typed("y>25 and x<6"));
    ASSERT_EQ(Shown(filter), (std::vector<int32_t>{2, 3, 4}));

    const qel_Bytes collectionBytes = qel_WrittenBytes(collection);
    const qel_Bytes filterBytes = qel_WrittenBytes(filter);
    vl_CCollection back;
    qel_ReadObject(back, collectionBytes);
    vl_CCaseDataFilter backFilter;
    backFilter.SetUpstream(&back);
    qel_ReadObject(backFilter, filterBytes);
    const std::string text = Text(backFilter);
    EXPECT_EQ(text.rfind("wedge[", 0), 0u) << text;
    EXPECT_NE(text.find("\"y\"],num[25,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"x\"],num[6,"), std::string::npos) << text;
    EXPECT_EQ(Shown(backFilter), (std::vector<int32_t>{2, 3, 4}));
    // What was read is written as it reads again.
    const qel_Bytes again = qel_WrittenBytes(backFilter);
    vl_CCaseDataFilter third;
    third.SetUpstream(&back);
    qel_ReadObject(third, again);
    EXPECT_EQ(qel_WrittenBytes(third), again);

    // Case 0 becomes x = 5 (y = 50) and passes; case 4 becomes x = 9 and no longer does.
    back.SetNumber(0, Ref(back, "x"), 5);
    back.SetNumber(4, Ref(back, "x"), 9);
    EXPECT_EQ(Shown(backFilter), (std::vector<int32_t>{0, 2, 3}));
}

// A formula with an aggregate makes every change re-examine every case.
TEST_F(VlFilterFormula, AggregateFormulaReexaminesEveryCase)
{
    Fill(collection, {1, 2, 3, 4, 5, 6});
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&collection);
    filter.SetFormula(Typed("x>mean(x)", true));
    EXPECT_TRUE(filter.GetFormula()->DependsOnOtherCases());
    EXPECT_EQ(Shown(filter), (std::vector<int32_t>{3, 4, 5}));
    // The mean becomes 16.5: only the changed case is above it.
    collection.SetNumber(0, Ref(collection, "x"), 80);
    EXPECT_EQ(Shown(filter), (std::vector<int32_t>{0}));
}

// Evaluation failures are not true; the empty formula passes everything.
TEST_F(VlFilterFormula, OnlyTheBooleanTruePasses)
{
    Fill(collection, {1, 0, 3});
    struct SRow {
        const char* name;
        const char* typed;
        std::vector<int32_t> shown;
    };
    const SRow rows[] = {
        {"empty", "", {0, 1, 2}},
        {"condition", "x>0", {0, 2}},
        {"a number is no condition", "x", {}},
        {"an error value is no condition", "ln(x-1)>-1", {2}},
        {"an unknown name", "z>0", {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCaseDataFilter filter;
        filter.SetUpstream(&collection);
        filter.SetFormula(Typed(row.typed));
        EXPECT_EQ(filter.HasFilterFormula(), row.typed[0] != '\0');
        EXPECT_EQ(Shown(filter), row.shown);
    }
}

// A name that is not an attribute yet binds when the attribute arrives; a renamed attribute
// is renamed in the filter's formula, and the filter announces the change of its formula.
TEST_F(VlFilterFormula, FollowsAttributesThatComeAndGoAndRenames)
{
    Fill(collection, {1, 5, 3});
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&collection);
    filter.SetFormula(Typed("z>2"));
    EXPECT_EQ(Shown(filter), (std::vector<int32_t>{}));

    vl_CAttributeReference z;
    collection.AddAttribute(z, "z", 0);
    auto formula = std::make_unique<vl_CFormula>();
    formula->TypeTextClassic("x");
    collection.SetAttributeFormula(z, std::move(formula));
    EXPECT_EQ(Shown(filter), (std::vector<int32_t>{1, 2}));

    CFilterChanges changes(&filter);
    collection.RenameAttribute(Ref(collection, "x"), "height");
    collection.RenameAttribute(z, "size");
    EXPECT_NE(Text(filter).find("\"size\""), std::string::npos) << Text(filter);
    EXPECT_EQ(changes.count, 1) << "only the rename of a name the filter uses";
    EXPECT_EQ(Shown(filter), (std::vector<int32_t>{1, 2}));

    collection.RemoveAttribute(Ref(collection, "size"));
    EXPECT_EQ(Shown(filter), (std::vector<int32_t>{}));
}

// A stored formula text the formula editor cannot read (cut short here) is kept: nothing
// passes, and the text is written back unchanged.
TEST_F(VlFilterFormula, KeepsAFormulaTextItCannotRead)
{
    Fill(collection, {1, 5});
    const std::string text = "greaterthan[(**)string[(**)\"x\"";
    qel_Bytes bytes = qel_HexBytes("0000 0003 'CDNd' 0000 'CDcl' 0000 'CDFl' 0024 00 00000000 1E");
    bytes.insert(bytes.end(), text.begin(), text.end());
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&collection);
    qel_ReadObject(filter, bytes);
    EXPECT_EQ(Text(filter), text);
    EXPECT_TRUE(filter.HasFilterFormula());
    EXPECT_EQ(filter.GetCaseCount(), 0);
    EXPECT_EQ(qel_WrittenBytes(filter), bytes);
}

// An empty formula keeps its namespace while the collection it reads stays, whatever holders
// come and go (a sample replaces its holder on every run); a formula given later binds to the
// collection's present cases, and a filter moved to another collection binds to that one.
TEST_F(VlFilterFormula, AnEmptyFormulaKeepsItsNamespaceOverTheSameCollection)
{
    vl_CCollection other;
    Fill(collection, {1, 5, 3});
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&collection);
    filter.SetFormula(std::make_unique<vl_CFilterFormula>());
    const auto namespaceOf = [&filter] {
        return &dynamic_cast<const vl_CFilterFormula&>(*filter.GetFormula()).GetFormula().GetNamespace();
    };
    const vl_CNamespace* bound = namespaceOf();
    Fill(collection, {7, 0});
    EXPECT_EQ(namespaceOf(), bound);
    EXPECT_EQ(Shown(filter), (std::vector<int32_t>{0, 1, 2, 3, 4}));

    filter.SetFormula(Typed("x>2"));
    EXPECT_EQ(Shown(filter), (std::vector<int32_t>{1, 2, 3}));
    Fill(collection, {9});
    EXPECT_EQ(Shown(filter), (std::vector<int32_t>{1, 2, 3, 5}));

    // Emptied again: the namespace that held x gives way to one without names.
    filter.SetFormula(std::make_unique<vl_CFilterFormula>());
    EXPECT_EQ(namespaceOf()->GetIdentifierCount(), 0);
    EXPECT_EQ(Shown(filter), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));

    Fill(other, {4, 2});
    filter.SetUpstream(&other);
    const auto* over = dynamic_cast<const vl_CCaseDataNamespace*>(namespaceOf());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->GetCaseDataNode(), &other);
    filter.SetFormula(Typed("x>3"));
    EXPECT_EQ(Shown(filter), (std::vector<int32_t>{0}));
}
