// The attribute list of one summary-table axis: locating categories, its entries and
// their engines, keeping in step with the collection, and its 'MsAL' layer.
#include "vl_CMeasuresAttributeList.h"

#include "qel_ExpectThrow.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_SummaryTestSupport.h"

#include <memory>
#include <string>

namespace {

// A has the categories a1 a2 a3, B the categories b1 b2.
class VlMeasuresAttributeList : public vl_CSummaryTest {
protected:
    void SetUp() override
    {
        vl_CSummaryTest::SetUp();
        // a1 occurs twice, so the four cases give A only three categories. B's four cases give
        // two.
        a = source.AddTexts("A", {"a1", "a2", "a3", "a1"});
        b = source.AddTexts("B", {"b1", "b2", "b1", "b2"});
    }

    // An engine over the attribute, as the analysis makes it.
    vl_CNominalAnalysisEngine* Engine(const vl_CAttributeReference& ref)
    {
        auto* engine = new vl_CNominalAnalysisEngine(nullptr);
        engine->SetCaseDataNode(&source);
        engine->SetAttribute(ref);
        return engine;
    }

    // The kind is set while the list is still empty, then A goes in before B. That order fixes the
    // running category indexes the tests rely on: A takes 0 to 2 and B takes 3 and 4.
    void MakeCategorical(vl_CMeasuresAttributeList& list)
    {
        list.SetKind(vl_CMeasuresAttributeList::kCategorical);
        list.Append(a, Engine(a), true);
        list.Append(b, Engine(b), true);
    }

    vl_CSummarySource source{std::vector<double>{1, 2, 3, 4}};
    vl_CAttributeReference a, b;
};

} // namespace

TEST_F(VlMeasuresAttributeList, LocatesCategoryIndexesByKind)
{
    vl_CMeasuresAttributeList categorical(nullptr);
    MakeCategorical(categorical);
    vl_CMeasuresAttributeList numeric(nullptr);
    numeric.SetKind(vl_CMeasuresAttributeList::kNumeric);
    numeric.Append(a, nullptr, false);
    numeric.Append(b, nullptr, false);
    vl_CMeasuresAttributeList empty(nullptr);

    // Table: each kind at its boundaries; categorical A (3) then B (2), past the end
    // (count, -1); numeric has no range test.
    struct SRow {
        // The row refers to a list declared above it, so one table can cover three lists without
        // copying them.
        const char* name;
        const vl_CMeasuresAttributeList& list;
        int32_t index, attribute, local;
    };
    // Index 4 traced: A's three categories leave 1, which is within B's two, so the answer is
    // attribute 1, local 1. Index 5 leaves 2, past B, so the attribute is the list's count, 2, and
    // the local index is -1. A numeric list hands the index back as the attribute with local 0,
    // and an empty list answers 0 and 0.
    const SRow rows[] = {
        {"first of A", categorical, 0, 0, 0}, {"last of A", categorical, 2, 0, 2},
        {"first of B", categorical, 3, 1, 0}, {"last of B", categorical, 4, 1, 1},
        {"past B", categorical, 5, 2, -1},    {"numeric second", numeric, 1, 1, 0},
        {"numeric far", numeric, 7, 7, 0},    {"no attribute", empty, 4, 0, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // -9 is no answer in the table, so an output that Locate failed to write would show up as
        // a mismatch.
        int32_t attribute = -9;
        int32_t local = -9;
        row.list.Locate(row.index, attribute, local);
        EXPECT_EQ(attribute, row.attribute);
        EXPECT_EQ(local, row.local);
    }
    EXPECT_EQ(categorical.GetTotalCategoryCount(), 5);
    EXPECT_EQ(categorical.GetCategoryCountBefore(1), 3);
    EXPECT_EQ(categorical.GetAttributeCategoryCount(1), 2);
    // Past the last attribute the count is 1, not 0.
    EXPECT_EQ(categorical.GetAttributeCategoryCount(2), 1);
}

TEST_F(VlMeasuresAttributeList, NamesAndReferencesLeaveOutputsPastTheEnd)
{
    vl_CMeasuresAttributeList list(nullptr);
    MakeCategorical(list);
    // The name is passed on from call to call. The first valid lookup turns it into "b2", and the
    // calls past the end have to leave that text as it is.
    qel_CString name = "kept";
    list.GetCategoryName(1, 1, name);
    EXPECT_EQ(name, "b2");
    // B has categories 0 and 1 only, so here the category is out of range. In the call after it
    // the attribute is.
    list.GetCategoryName(1, 2, name);
    EXPECT_EQ(name, "b2");
    list.GetCategoryName(2, 0, name);
    EXPECT_EQ(name, "b2");
    list.GetAttributeName(0, name);
    EXPECT_EQ(name, "A");
    list.GetAttributeName(2, name);
    EXPECT_EQ(name, "A");
    // The output starts as b, so an unchanged b shows that position 5 wrote nothing, not even a
    // null reference.
    vl_CAttributeReference out = b;
    list.GetReference(5, out);
    EXPECT_EQ(out, b);
    EXPECT_EQ(list.GetCategoryEngine(2), nullptr);
    EXPECT_TRUE(list.Contains(a));
    EXPECT_FALSE(list.Contains(source.x));
}

TEST_F(VlMeasuresAttributeList, StoringGrowsInsertsAndReplaces)
{
    vl_CMeasuresAttributeList list(nullptr);
    list.SetKind(vl_CMeasuresAttributeList::kNumeric);
    // Storing at 2 in an empty list grows it to three entries. Positions 0 and 1 are filled with
    // null references.
    list.SetAt(2, a, nullptr, false);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_TRUE(list.GetReferenceAt(0)->IsNull());
    // Unlike SetAt, this moves the later entries up, so a goes from position 2 to 3.
    list.InsertAt(0, b, nullptr, false);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(*list.GetReferenceAt(0), b);
    EXPECT_EQ(*list.GetReferenceAt(3), a);
    // Inserting past the end pads as well: with four entries, 4 and 5 are filled, the new one
    // lands at 6 and the count becomes 7.
    list.InsertAt(6, source.x, nullptr, false);
    EXPECT_EQ(list.GetCount(), 7);

    // Replacing a categorical entry gives the new engine its attribute.
    vl_CMeasuresAttributeList categorical(nullptr);
    MakeCategorical(categorical);
    // The engine is made for A on purpose but stored with B. The name "b1" below can only come out
    // if SetAt hands the engine the new attribute.
    vl_CNominalAnalysisEngine* engine = Engine(a);
    categorical.SetAt(0, b, engine, true);
    EXPECT_EQ(categorical.GetCategoryEngine(0), engine);
    qel_CString name;
    categorical.GetCategoryName(0, 0, name);
    EXPECT_EQ(name, "b1");
}

TEST_F(VlMeasuresAttributeList, BecomesKindlessWhenEmptied)
{
    vl_CMeasuresAttributeList list(nullptr);
    list.SetKind(vl_CMeasuresAttributeList::kNumeric);
    list.Append(a, nullptr, false);
    // Position 3 does not exist, so nothing is removed and the kind stays. Only losing the last
    // entry resets the kind.
    list.Remove(3);
    EXPECT_EQ(list.GetKind(), vl_CMeasuresAttributeList::kNumeric);
    list.Remove(0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetKind(), vl_CMeasuresAttributeList::kNoKind);
}

TEST_F(VlMeasuresAttributeList, PurgesWhatTheCollectionNoLongerHas)
{
    vl_CMeasuresAttributeList list(nullptr);
    MakeCategorical(list);
    list.SetCaseDataNode(&source);
    source.RemoveAnnounced(b);
    // Checking only reports the missing attribute. The entry for b is taken out by PurgeMissing,
    // which answers true here because the node is there and something was removed.
    EXPECT_FALSE(list.CheckAttributes(&source));
    EXPECT_TRUE(list.PurgeMissing(&source));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(*list.GetReferenceAt(0), a);
    EXPECT_EQ(list.GetKind(), vl_CMeasuresAttributeList::kCategorical);
    // False here means there was nothing left to purge. The null node below also gives false
    // although the list is emptied, so the result alone does not tell whether the list changed.
    EXPECT_FALSE(list.PurgeMissing(&source));

    // A node cut off from its source empties the list.
    EXPECT_FALSE(list.PurgeMissing(nullptr));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetKind(), vl_CMeasuresAttributeList::kNoKind);
}

TEST_F(VlMeasuresAttributeList, NumericLayerHasGoldenBytes)
{
    vl_CMeasuresAttributeList list(nullptr);
    list.SetKind(vl_CMeasuresAttributeList::kNumeric);
    list.Append(a, nullptr, false);
    // The reference's bytes come from its own writer, so this test pins down only what the list
    // adds around them.
    const qel_Bytes reference = qel_WrittenBytes(*list.GetReferenceAt(0));
    qel_Bytes expected = qel_HexBytes("0000 0001 'MsAL'");
    // The layer length is 4 bytes of kind, 4 of entry count, the reference, and 1 has-engine byte.
    // It is stored in two bytes, high byte first.
    const int32_t length = 8 + static_cast<int32_t>(reference.size()) + 1;
    expected.push_back(static_cast<unsigned char>(length >> 8));
    expected.push_back(static_cast<unsigned char>(length));
    const qel_Bytes body = qel_HexBytes("00000000"   // kind 0: numeric
                                        "00000001"); // one entry
    expected.insert(expected.end(), body.begin(), body.end());
    expected.insert(expected.end(), reference.begin(), reference.end());
    expected.push_back(0); // no engine
    EXPECT_EQ(qel_WrittenBytes(list), expected);

    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CMeasuresAttributeList read(nullptr);
        // The target already holds b, so a count of 1 and the name "A" afterwards show that
        // reading replaces the old entries instead of adding to them.
        read.Append(b, nullptr, false);
        qel_ReadObject(read, expected, variant);
        ASSERT_EQ(read.GetCount(), 1);
        EXPECT_EQ(read.GetKind(), vl_CMeasuresAttributeList::kNumeric);
        EXPECT_EQ(read.GetReferenceAt(0)->GetName(), "A");
        EXPECT_EQ(read.GetCategoryEngine(0), nullptr);
    }
    vl_ExpectEveryCutRefused<vl_CMeasuresAttributeList>(
        expected, [] { return std::make_unique<vl_CMeasuresAttributeList>(nullptr); });
}

TEST_F(VlMeasuresAttributeList, CategoricalListKeepsItsCustomOrderThroughAStream)
{
    vl_CMeasuresAttributeList list(nullptr);
    MakeCategorical(list);
    ASSERT_EQ(list.GetCategoryEngine(0)->GetCategoryCount(), 3);
    // The new order lists old category positions: 2, 0, 1 shows a3 first, then a1 and a2.
    list.GetCategoryEngine(0)->SetCategoryOrder({2, 0, 1});
    ASSERT_EQ(list.GetCategoryEngine(1)->GetCategoryCount(), 2);
    const qel_Bytes bytes = qel_WrittenBytes(list);

    vl_CMeasuresAttributeList read(nullptr);
    qel_ReadObject(read, bytes);
    ASSERT_EQ(read.GetCount(), 2);
    ASSERT_NE(read.GetCategoryEngine(0), nullptr);
    // The list just read gets its cases only here. The reference is checked as bound, and the
    // names are looked up, after this call.
    read.SetCaseDataNode(&source);
    EXPECT_TRUE(read.GetReferenceAt(0)->IsBound());
    qel_CString name;
    read.GetCategoryName(0, 0, name);
    EXPECT_EQ(name, "a3");
    read.GetCategoryName(1, 1, name);
    EXPECT_EQ(name, "b2");
    // Binding to the cases must not leak into the stored form, so writing again gives the same
    // bytes.
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
    vl_ExpectEveryCutRefused<vl_CMeasuresAttributeList>(
        bytes, [] { return std::make_unique<vl_CMeasuresAttributeList>(nullptr); });
}

TEST_F(VlMeasuresAttributeList, RejectsBadCountsAndEngineFlags)
{
    struct SRow {
        const char* name;
        const char* bytes;
        const char* message;
    };
    // First row: the 8 bytes of the layer are used up by kind and count, so none are left for the
    // 4096 entries (hex 1000) it claims. Second row: hex 14 is 20 bytes, made of 8 for kind and
    // count, 11 for a nested 'AtRf' object and 1 for the flag, so the lengths agree and only the
    // flag value 2 is at fault.
    const SRow rows[] = {
        {"entries past the end", "0000 0001 'MsAL' 0008 00000001 00001000",
         "vl_CMeasuresAttributeList: entry count 4096 exceeds the bytes left"},
        {"has-engine byte 2", "0000 0001 'MsAL' 0014 00000001 00000001  0000 0001 'AtRf' 0001 00  02",
         "vl_CMeasuresAttributeList: has-engine byte 2 of entry 0 is neither 0 nor 1"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CMeasuresAttributeList read(nullptr);
        QEL_EXPECT_THROW_MSG(qel_ReadObject(read, qel_HexBytes(row.bytes)), qel_XFormatError, row.message);
    }
}
