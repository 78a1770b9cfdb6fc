#include "vl_ChainTestSupport.h"

#include "qel_ExpectThrow.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CGroupCaseAttribute.h"
#include "vl_CLocalAttributesNode.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_UEngineRegistration.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

class VlLocalAttributesNode : public vl_CChainTest {
protected:
    vl_CTestSource source{{0, 1, 2, 3, 4}};
    vl_CLocalAttributesNode node;

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        auto it = node.NewAttributeIterator();
        vl_CAttributeReference ref;
        for (it->First(ref); !it->IsDone(); it->Next(ref))
            names.push_back(ref.GetName());
        return names;
    }
    // The local attribute "y" with y = 10 x.
    vl_CAttributeReference AddLocal()
    {
        vl_CAttributeReference y;
        node.AddAttribute(y, "y", 0);
        for (int32_t i = 0; i < node.GetCaseCount(); ++i)
            node.SetNumber(i, y, 10 * source.GetNumber(i, source.x));
        return y;
    }
};

} // namespace

TEST_F(VlLocalAttributesNode, ListsUpstreamAttributesThenLocalOnes)
{
    vl_CAttributeReference y;
    node.AddAttribute(y, "y", 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"y"}));
    node.SetUpstream(&source);
    EXPECT_EQ(Names(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(node.GetAttributeCount(), 2);
    EXPECT_TRUE(node.IsLocalAttribute(y));
    EXPECT_FALSE(node.IsLocalAttribute(source.x));
    EXPECT_FALSE(source.OwnsAttribute(y));
    vl_CAttributeReference found;
    ASSERT_TRUE(node.FindAttribute("x", found, false));
    EXPECT_EQ(found, source.x);
}

TEST_F(VlLocalAttributesNode, LocalValuesAreReadableRightAfterAttaching)
{
    vl_CAttributeReference y;
    node.AddAttribute(y, "y", 0);
    node.SetUpstream(&source);
    EXPECT_TRUE(std::isnan(node.GetNumber(4, y)));
    vl_CTestSource bigger{{1, 2, 3, 4, 5, 6, 7}};
    node.SetUpstream(&bigger);
    EXPECT_TRUE(std::isnan(node.GetNumber(6, y)));
    node.SetUpstream(nullptr);
    EXPECT_EQ(node.GetLocalStore().GetCaseCount(), 0);
}

TEST_F(VlLocalAttributesNode, LocalValuesHaveASlotInEveryCase)
{
    node.SetUpstream(&source);
    vl_CChainRecorder recorder(&node);
    vl_CAttributeReference y;
    node.AddAttribute(y, "y", 0);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(node.HasValue(i, y));
        EXPECT_TRUE(std::isnan(node.GetNumber(i, y)));
    }
    EXPECT_FALSE(node.HasValue(5, y));
    node.SetNumber(3, y, 7);
    EXPECT_EQ(node.GetValueCase(y, 3), (vl_SCaseReference{&node, 3}));
    EXPECT_EQ(node.GetValueCase(source.x, 3), (vl_SCaseReference{&source, 3}));
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Tain[y]", "NSen", "Ccvl(3,1)"}));
}

// Local values stay with their cases whatever happens upstream.
TEST_F(VlLocalAttributesNode, LocalValuesFollowTheirCases)
{
    node.SetUpstream(&source);
    const vl_CAttributeReference y = AddLocal();
    source.InsertCases(2, 3, 0);
    ASSERT_EQ(node.GetLocalStore().GetCaseCount(), 8);
    EXPECT_EQ(node.GetNumber(1, y), 10);
    EXPECT_TRUE(std::isnan(node.GetNumber(2, y)));
    EXPECT_EQ(node.GetNumber(5, y), 20);
    EXPECT_EQ(node.GetNumber(7, y), 40);
    qel_CIndexSet gone;
    gone.AddRange(2, 4);
    gone.Add(0);
    node.RemoveCasesInSet(gone);
    ASSERT_EQ(source.Numbers(), (std::vector<double>{1, 2, 3, 4}));
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(node.GetNumber(i, y), 10 * source.GetNumber(i, source.x));
}

TEST_F(VlLocalAttributesNode, RenamesAnnounceFromWhereTheAttributeLives)
{
    node.SetUpstream(&source);
    const vl_CAttributeReference y = AddLocal();
    vl_CChainRecorder atNode(&node);
    node.RenameAttribute(y, "why");
    EXPECT_EQ(atNode.log, (vl_Log{"NSbg", "Tanc[why]", "NSen"}));
    node.RenameAttribute(source.x, "ex");
    qel_CString name;
    source.GetAttributeName(source.x, name);
    EXPECT_EQ(name, "ex");
    EXPECT_EQ(atNode.log.size(), 3u);
}

TEST_F(VlLocalAttributesNode, RemoveLocalAttributesAnnouncesEach)
{
    node.SetUpstream(&source);
    AddLocal();
    vl_CAttributeReference z;
    node.AddAttribute(z, "z", 0);
    vl_CChainRecorder recorder(&node);
    node.RemoveLocalAttributes();
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Tarm[y]", "NSen", "NSbg", "Tarm[z]", "NSen"}));
    EXPECT_EQ(node.GetAttributeCount(), 1);
}

TEST_F(VlLocalAttributesNode, InABatchWhenTheUpstreamNodeIs)
{
    node.SetUpstream(&source);
    EXPECT_FALSE(node.IsInChangeBatch());
    source.BeginChangeBatch();
    EXPECT_TRUE(node.IsInChangeBatch());
    source.EndChangeBatch();
    EXPECT_FALSE(node.IsInChangeBatch());
}

TEST_F(VlLocalAttributesNode, StreamsTheLocalStore)
{
    node.SetUpstream(&source);
    const vl_CAttributeReference y = AddLocal();
    const qel_Bytes bytes = qel_WrittenBytes(node);
    vl_CLocalAttributesNode back;
    back.SetUpstream(&source);
    qel_ReadObject(back, bytes);
    vl_CAttributeReference yBack;
    ASSERT_TRUE(back.FindAttribute("y", yBack, false));
    EXPECT_TRUE(back.IsLocalAttribute(yBack));
    EXPECT_EQ(back.GetNumber(4, yBack), 40);
}

// A plot adds its attribute to the node before the file's local store is read, and the
// read deletes it (the file holds the attribute under another name, or none at all): the
// reference the plot kept resolves to none, upstream included, without its freed attribute
// being touched; one whose name the read brought back binds to that attribute.
TEST_F(VlLocalAttributesNode, AReferenceToAnAttributeTheReadDeletedResolvesToNone)
{
    node.SetUpstream(&source);
    vl_CLocalAttributesNode stored;
    stored.SetUpstream(&source);
    vl_CAttributeReference storedY;
    stored.AddAttribute(storedY, "y", 0);
    const qel_Bytes bytes = qel_WrittenBytes(stored);

    vl_CAttributeReference gone;
    node.AddAttribute(gone, "xErrorBarLength", 0);
    vl_CAttributeReference back = AddLocal();
    qel_ReadObject(node, bytes);
    EXPECT_FALSE(node.OwnsAttribute(gone));
    EXPECT_FALSE(node.ValidateReference(gone));
    EXPECT_FALSE(gone.IsBound());
    ASSERT_TRUE(node.ValidateReference(back));
    vl_CAttributeReference y;
    ASSERT_TRUE(node.FindAttribute("y", y, false));
    EXPECT_EQ(back.GetAttribute(), y.GetAttribute());
}

// Found by fuzzing: a local store read with a stacked node's group attribute among its
// columns. That column keeps no values, so the store grew to the upstream count while the
// column stayed empty, and the layer it then wrote was refused when read back. The store
// refuses such a column when reading, is left empty, and what the node writes reads back.
TEST_F(VlLocalAttributesNode, StoreRefusesAColumnThatKeepsNoValues)
{
    std::ifstream file(std::string(QUARLO_FUZZ_CORPUS_DIR) + "/case_nodes/local_store_count_without_columns.bin",
                       std::ios::binary);
    const qel_Bytes input(std::istreambuf_iterator<char>(file), {});
    ASSERT_GT(input.size(), 1u);
    // The first byte picks the stacked node in the fuzz target; the object follows.
    const qel_Bytes bytes(input.begin() + 1, input.end());
    vl_CTestSource upstream{{0, 1, 2, 3}};
    vl_CStackedAttributesNode stacked;
    stacked.SetUpstream(&upstream);
    try {
        qel_ReadObject(stacked, bytes);
        ADD_FAILURE() << "a store column that keeps no values was read";
    } catch (const qel_XFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("keeps no values"), std::string::npos) << error.what();
    }
    EXPECT_EQ(stacked.GetLocalStore().GetAttributeCount(), 0);
    EXPECT_EQ(stacked.GetLocalStore().GetCaseCount(), 4);

    vl_CStackedAttributesNode again;
    again.SetUpstream(&upstream);
    qel_ReadObject(again, qel_WrittenBytes(stacked));
    EXPECT_EQ(again.GetCaseCount(), stacked.GetCaseCount());
    EXPECT_EQ(again.GetLocalStore().GetCaseCount(), 4);

    // Without the node: an array holding such a column refuses it the same way, for any
    // stored count, and is left empty.
    for (const int32_t count : {0, 4}) {
        SCOPED_TRACE(count);
        vl_CHomoCaseArray store;
        store.InsertCases(0, count, 0);
        std::unique_ptr<vl_CAttribute> group = vl_CGroupCaseAttribute::Create(store.GetAttributeList());
        group->SetName("g");
        vl_CAttributeReference ref;
        store.GetAttributeList()->AdoptAppend(group, ref);
        vl_CHomoCaseArray back;
        QEL_EXPECT_THROW_MSG(qel_ReadObject(back, qel_WrittenBytes(store)), qel_XFormatError,
                             "Homogeneous case array: the attribute \"g\" keeps no values");
        EXPECT_EQ(back.GetAttributeCount(), 0);
        EXPECT_EQ(back.GetCaseCount(), 0);
    }
}

// A local formula column over a collection is recorded with the collection's formula
// registry. A closing document may drop the collection first: the column must not leave
// the freed registry when it goes afterwards (ASan reports a use-after-free otherwise).
TEST(VlLocalAttributesNodeLifetime, FormulaColumnOutlivesTheCollectionItIsOver)
{
    vl_RegisterEngineClasses();
    auto collection = std::make_unique<vl_CCollection>();
    vl_CAttributeReference x;
    collection->AddAttribute(x, "x", 0);
    collection->InsertCases(0, 3, 0);
    for (int32_t i = 0; i < 3; ++i)
        collection->SetNumber(i, x, i + 1);
    auto local = std::make_unique<vl_CLocalAttributesNode>();
    local->SetUpstream(collection.get());
    vl_CAttributeReference y;
    local->AddAttribute(y, "y", 0);
    auto formula = std::make_unique<vl_CFormula>();
    formula->SetNamespace(std::make_unique<vl_CCaseDataNamespace>(local.get(), local.get()));
    formula->TypeText("2*x");
    y.GetAttribute()->SetFormula(std::move(formula));
    auto& column = dynamic_cast<vl_CHomoCaseAttribute&>(*y.GetAttribute());
    ASSERT_NE(column.GetFormulaRegistry(), nullptr);
    ASSERT_EQ(column.GetFormulaRegistry(), collection->GetFormulaRegistry());

    local->SetUpstream(nullptr);
    collection.reset();
    EXPECT_EQ(column.GetFormulaRegistry(), nullptr);
    local.reset();
}
