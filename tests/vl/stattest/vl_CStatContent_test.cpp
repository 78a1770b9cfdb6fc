// A test object on a page: its components of each kind, the content that takes its cases
// from a source component, the 'STcn' layer, and what a copy or a drag of it carries.
#include "vl_CStatContent.h"

#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CDequeSink.h"
#include "qel_CWriteStream.h"
#include "vl_CAttributeFormat.h"
#include "vl_CLocalAttributesNode.h"
#include "vl_COperandThing.h"
#include "vl_CStatComponent.h"
#include "vl_CStatGraphHolder.h"
#include "vl_CStatModel.h"
#include "vl_CStatSharedModel.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestNode.h"
#include "vl_CStatTestRegistry.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UAppClasses.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include "../graph/vl_GraphComponentTestSupport.h"
#include "../graph/vl_PlotLayerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string NodeName(const vl_CStatContent& content)
{
    qel_CString name;
    content.GetTestNode().GetName(name);
    return name;
}

// Writes the content in one storage form and returns the bytes. On the way it holds the announced
// size to the number of bytes really written, so each caller checks that rule too, also for forms
// that write nothing (size 0).
qel_Bytes StoredBytes(const vl_CStatContent& content, qel_FourCC kind)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    content.WriteForStorage(stream, bdl_CStorageSpec(0, kind));
    EXPECT_EQ(content.GetSizeForStorage(bdl_CStorageSpec(0, kind)), static_cast<int32_t>(sink.GetBytes().size()));
    return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

// A document with a source of cases (attributes x and y) and the program's
// classes and the texts these tests read.
class VlStatContent : public ::testing::Test {
protected:
    // Runs before each test, so the registering calls are repeated within one program run. They
    // come before the first component is made. The container interface is global and outlives the
    // fixture, hence it is set just when there is none yet.
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterEngineClasses();
        vl_RegisterAppClasses();
        vl_RegisterStatTestClasses();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        auto cases = std::make_unique<vl_CCasesComponent>(&mDocument);
        cases->Initialize();
        // The document takes the component over; mCases is a plain pointer into it and holds as
        // long as mDocument does.
        mCases = static_cast<vl_CCasesComponent*>(mDocument.AddNewComponent(std::move(cases)));
    }

    // Makes a component of class C with the document as its first argument and any further ones
    // after it. The document owns the result, so the reference may be used until the fixture goes.
    // The cast relies on AddNewComponent handing back the object it was given.
    template <class C, class... A>
    C& Add(A... args)
    {
        return static_cast<C&>(*mDocument.AddNewComponent(std::make_unique<C>(&mDocument, args...)));
    }
    bdl_CComponentReference CasesReference() const
    {
        bdl_CComponentReference reference;
        mCases->GetReference(reference);
        return reference;
    }

    // Declared ahead of mDocument and so destroyed after it: the texts are still there while the
    // document takes its components down.
    vl_CStringListsScope mStrings{{832, 833, 834, 843, 846}};
    bdl_MDocument mDocument{bdl_CComponentContainer::AllocateOwnerID()};
    vl_CCasesComponent* mCases = nullptr;
};

} // namespace

TEST_F(VlStatContent, MakesEachKindOfObjectWithItsEmptyTest)
{
    struct SRow {
        const char* name;
        // Chooses the component class. The test component takes no kind, while the estimate
        // component is given the row's kind and so serves both estimates and models.
        bool test;
        int32_t kind;
        const char* displayName;
        const char* frameClass;
        const char* testClass;
    };
    const SRow rows[] = {
        {"test", true, kStatHypothesisTest, "Hypothesis Test", "staf", "TsNl"},
        {"estimate", false, kStatEstimate, "Interval Estimate", "stef", "EsNl"},
        {"model", false, kStatLinearModel, "Linear Model", "stef", "SMNl"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The cast gives the conditional expression the base class as its type, to which the
        // second arm then converts.
        vl_CStatComponent& component = row.test ? static_cast<vl_CStatComponent&>(Add<vl_CStatTestComponent>())
                                                 : Add<vl_CStatEstimateComponent>(row.kind);
        ASSERT_NE(component.GetStatContent(), nullptr);
        const vl_CStatContent& content = *component.GetStatContent();
        EXPECT_EQ(content.GetModel().GetKind(), row.kind);
        EXPECT_EQ(qel_FourCharText(content.GetModel().GetTest().GetClassID()), row.testClass);
        EXPECT_EQ(qel_FourCharText(component.GetFrameClassID()), row.frameClass);
        qel_CString name;
        component.GetDisplayName(name, 1);
        EXPECT_EQ(name, row.displayName);
        // Without a source the node names the typed summary values.
        EXPECT_EQ(NodeName(content), "Test of Summary Statistics");
        EXPECT_EQ(component.GetSourceNode(), nullptr);
        // Even without a source the component has an output: the content's own node of local
        // attributes.
        EXPECT_EQ(component.GetOutputNode(), static_cast<vl_CCaseDataNode*>(&content.GetLocalAttributesNode()));
        // A model is its own source; the others have none yet.
        bdl_CComponentReference source;
        EXPECT_EQ(component.GetSourceReference(source), row.kind == kStatLinearModel);
    }
}

TEST_F(VlStatContent, ReadsItsCasesFromItsSource)
{
    vl_CStatTestComponent& component = Add<vl_CStatTestComponent>();
    vl_CStatContent& content = *component.GetStatContent();
    // Setting the source on the component has to reach the content as well, so both are asked for
    // the node they read.
    component.SetSourceDirect(CasesReference());
    EXPECT_EQ(component.GetSourceNode(), mCases->GetOutputNode());
    EXPECT_EQ(content.GetUpstreamNode(), mCases->GetOutputNode());
    // Named after the node it reads (this source's node has no name of its own).
    qel_CString sourceName;
    mCases->GetOutputNode()->GetName(sourceName);
    EXPECT_EQ(NodeName(content), "Test of " + sourceName);
    // The content adds no cases of its own: the three are those of the source, seen through the
    // local attributes node.
    EXPECT_EQ(content.GetLocalAttributesNode().GetCaseCount(), 3);

    // The test is switched first because an attribute is assigned to a role of the current test,
    // and the empty test a new object starts with has no roles.
    content.GetModel().SwitchTestByName("Test Mean");
    content.GetModel().AssignAttribute(0, mCases->Cases().source.x, -1, -1, 0);
    EXPECT_TRUE(content.GetModel().GetTest().HasAttribute(0, 0));
    // The operands show as attributes of one thing.
    ASSERT_NE(content.GetOperandThing(), nullptr);
    EXPECT_GT(content.GetOperandThing()->GetAttributeCount(), 0);
    // Asked twice, the content gives the same thing and does not make a new one for each call.
    EXPECT_EQ(content.GetOperandThing(), content.GetOperandThing());

    // An empty reference takes the source away again; the node then falls back to the name it had
    // before a source was set.
    component.SetSourceDirect(bdl_CComponentReference());
    EXPECT_EQ(content.GetUpstreamNode(), nullptr);
    EXPECT_EQ(NodeName(content), "Test of Summary Statistics");
}

TEST_F(VlStatContent, WritesNodeModelGraphAndLocalAttributesInOrder)
{
    vl_CStatTestComponent& component = Add<vl_CStatTestComponent>();
    vl_CStatContent& content = *component.GetStatContent();
    component.SetSourceDirect(CasesReference());
    content.GetModel().SwitchTestByName("Test Mean");
    content.GetModel().AssignAttribute(0, mCases->Cases().source.x, -1, -1, 0);

    // The expected bytes are put together from what each part writes by itself. That pins the
    // order of the parts and the flag byte between them, but leaves the format of a part to that
    // part's own tests.
    vl_CByteBuilder expected;
    expected.Add(qel_WrittenBytes(content.GetTestNode()))
        .Add(qel_WrittenBytes(content.GetModel()))
        .Add(qel_WrittenBytes(bdl_CComponentReference()))
        .U8(0)  // no statistic graph follows
        .Add(qel_WrittenBytes(content.GetLocalAttributesNode()));
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    content.WriteLayer(stream);
    EXPECT_EQ(qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end()), expected.Get());
    EXPECT_EQ(content.GetLayerSize(), static_cast<int32_t>(expected.Size()));

    // Read into another object of the document: the test, its attribute and the
    // source come back once the object is attached.
    vl_CStatContent& copy = *Add<vl_CStatTestComponent>().GetStatContent();
    qel_ReadObject(copy, StoredBytes(content, bdl_CStorageSpec::kDocumentKind));
    copy.AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
    // The menu name is looked up by the index of the test that was read, which shows that "Test
    // Mean" came back and not the empty test the new object started with.
    EXPECT_EQ(vl_CStatTestRegistry::GetMenuName(copy.GetModel().GetTest().GetMenuNameIndex()), "Test Mean");
    EXPECT_EQ(copy.GetUpstreamNode(), mCases->GetOutputNode());
    EXPECT_TRUE(copy.GetModel().GetTest().HasAttribute(0, 0));
}

TEST_F(VlStatContent, ReadsLayersCutShort)
{
    // The content is switched away from the empty test, so the bytes to be cut hold a real test.
    vl_CStatContent& content = *Add<vl_CStatTestComponent>().GetStatContent();
    content.GetModel().SwitchTestByName("Compare Means");
    vl_ExpectShortLayersHandled(
        qel_WrittenBytes(content), "STcn",
        [] { return std::make_unique<vl_CStatContent>(nullptr, kStatHypothesisTest); },
        [](qel_MStreamable& object, size_t) {
            // However much of the layer was read, the model and its test must agree on their kind.
            // The cast to a reference throws if the helper passes an object of another class.
            auto& read = dynamic_cast<vl_CStatContent&>(object);
            EXPECT_EQ(read.GetModel().GetKind(), read.GetModel().GetTest().GetKind());
        });
}

TEST_F(VlStatContent, CarriesTheSelectedAttributesInACopyOrADrag)
{
    vl_CStatTestComponent& component = Add<vl_CStatTestComponent>();
    vl_CStatContent& content = *component.GetStatContent();
    component.SetSourceDirect(CasesReference());
    vl_CStatModel& model = content.GetModel();
    model.SwitchTestByName("Compare Means");
    model.AssignAttribute(0, mCases->Cases().source.x, -1, -1, 0);
    model.AssignAttribute(1, mCases->Cases().y, -1, -1, 0);

    // No role selected: nothing, in any form.
    for (const qel_FourCC kind : {qel_FourChar("Qtxt"), qel_FourChar("DCar"), qel_FourChar("Xxxx")}) {
        // StoredBytes checks the announced size as well, so with no role selected each form must
        // also announce 0 bytes.
        SCOPED_TRACE(qel_FourCharText(kind));
        EXPECT_TRUE(StoredBytes(content, kind).empty());
    }
    // The role and its attribute selected; then the role alone, which stands for its
    // first attribute.
    for (const bool roleOnly : {false, true}) {
        SCOPED_TRACE(roleOnly ? "role only" : "attribute");
        // Role 1 holds y and role 0 holds x, so a result with x in it would mean the selection was
        // ignored.
        model.SelectRole(1);
        if (roleOnly)
            model.GetSharedModel().SelectReference(1, mCases->Cases().y, false);
        EXPECT_EQ(StoredBytes(content, qel_FourChar("Qtxt")), qel_HexBytes("'y'"));
        vl_CAttributeFormat format;
        // An entry pairs the source component with the attribute. The expected bytes come from the
        // format's own writer, so this checks which attribute is carried and from where, not the
        // layout.
        format.AddEntry(CasesReference(), mCases->Cases().y);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        format.Write(stream);
        EXPECT_EQ(StoredBytes(content, qel_FourChar("DCar")), qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end()));
        // A form the content does not know stays empty even with an attribute selected.
        EXPECT_TRUE(StoredBytes(content, qel_FourChar("Xxxx")).empty());
        // Without this the second pass would start with a selection left by the first.
        model.ClearSelection();
    }
}

TEST_F(VlStatContent, ArchiverCreatorsMakeInitializedComponents)
{
    // Rows: the test and the estimate, which a stored object makes with kind 0 until its
    // model is read.
    struct SRow {
        const char* name;
        // A plain function pointer, so that the static creators of both classes fit into one
        // table.
        std::unique_ptr<bdl_CComponent> (*create)(const bdl_CStorageSpec&);
        int32_t kind;
    };
    const SRow rows[] = {
        {"test", &vl_CStatTestComponent::Create, kStatHypothesisTest},
        {"estimate", &vl_CStatEstimateComponent::Create, kStatEstimate},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The creator is told the document through the spec, but the component is not added to it.
        // It belongs to this pass and goes at its end, well before mDocument.
        std::unique_ptr<bdl_CComponent> made = row.create(bdl_CStorageSpec(0, 0, &mDocument));
        auto* component = dynamic_cast<vl_CStatComponent*>(made.get());
        ASSERT_NE(component, nullptr);
        ASSERT_NE(component->GetStatContent(), nullptr);
        EXPECT_EQ(component->GetStatContent()->GetModel().GetKind(), row.kind);
    }
}
