#include "vl_CEngineComponent.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "qel_UServices.h"
#include "vl_CComplexThing.h"
#include "vl_CThingInterface.h"
#include "vl_ChainTestSupport.h"
#include "vl_EngineTestComponents.h"
#include "vl_MInspectorWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// A component object: the 'QCmp' layer (an empty string), then 'DCmp'.
vl_CBytes ComponentObject(const vl_CBytes& name)
{
    return vl_CBytes().U16(0).U16(2).Tag("QCmp").U16(1).Tag("DCmp").U16(static_cast<uint16_t>(name.Size())).U8(0).Add(name);
}

// A source holder whose node carries a thing.
class CThingSource : public vl_CTestSource {
public:
    vl_CComplexThing* GetThing() override { return &thing; }
    vl_CComplexThing thing;
};

// Inspector windows that a test opens by hand, writing down what the component asks.
class CInspectorWindows : public vl_MInspectorWindows {
public:
    bool HasOpenInspector(const bdl_CComponent& component) const override { return open == &component; }
    void CloseInspector(const bdl_CComponent& component) override
    {
        calls.push_back("close " + std::to_string(component.GetID()));
        open = nullptr;
    }
    void OpenInspector(bdl_CComponent& component) override
    {
        calls.push_back("open " + std::to_string(component.GetID()));
        open = &component;
    }
    const bdl_CComponent* open = nullptr;
    std::vector<std::string> calls;
};

class VlComponent : public vl_CEngineTestDocument {};
}  // namespace

// The 'DCmp' layer holds the name alone: one length byte up to 126 bytes, else 127 and a
// 32-bit length. Rows: empty, one character, each side of the long form's boundary.
TEST_F(VlComponent, StreamsItsNameInItsOwnLayer)
{
    struct SRow {
        const char* name;
        size_t length;
        vl_CBytes prefix;
    };
    const std::vector<SRow> rows = {
        {"empty", 0, vl_CBytes().U8(0)},
        {"one character", 1, vl_CBytes().U8(1)},
        {"126 characters", 126, vl_CBytes().U8(126)},
        {"127 characters", 127, vl_CBytes().U8(127).U32(127)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CTestComponent written(&mDocument);
        written.SetName(qel_CString(row.length, 'n'));
        vl_CBytes layer = row.prefix;
        for (size_t i = 0; i < row.length; ++i)
            layer.U8('n');
        EXPECT_EQ(qel_WrittenBytes(written), ComponentObject(layer).Get());
        EXPECT_EQ(written.GetLayerSize(), static_cast<int32_t>(layer.Size()));

        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(qel_ReadVariantName(variant));
            vl_CTestComponent read(&mDocument);
            read.SetName("previous");
            qel_ReadObject(read, ComponentObject(layer).Get(), variant);
            EXPECT_EQ(read.GetName(), written.GetName());
        }
    }
    vl_CTestComponent longName(&mDocument);
    longName.SetName(qel_CString(127, 'x'));
    EXPECT_EQ(longName.GetLayerSize(), 132);
}

// A stored component cut at any length throws: inside the object's first two bytes the
// underflow of a missing object, after them the format error of a header or layer longer
// than the bytes left; never a crash or a quiet half-read.
TEST_F(VlComponent, RefusesANameCutShortAtEveryLength)
{
    vl_CTestComponent written(&mDocument);
    written.SetName(qel_CString(130, 'q'));
    const std::vector<uint8_t> bytes = qel_WrittenBytes(written);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        vl_CTestComponent read(&mDocument);
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        if (cut < 2)
            EXPECT_THROW(qel_ReadObject(read, part), qel_XUnderflowError);
        else
            EXPECT_THROW(qel_ReadObject(read, part), qel_XFormatError);
    }
}

// A layer whose name claims more bytes than the layer holds is refused, and no partial
// name is left behind.
TEST_F(VlComponent, RefusesANameLongerThanItsLayer)
{
    vl_CTestComponent read(&mDocument);
    read.SetName("before");
    QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(read, ComponentObject(vl_CBytes().U8(5).U8('a').U8('b')).Get()),
                                  qel_XFormatError, "string length: 5 bytes claimed");
    EXPECT_EQ(read.GetName(), "");
}

TEST_F(VlComponent, FindsAComponentByNameWhateverTheCase)
{
    qel_CPinnedLocale locale;
    vl_CTestComponent& first = Add();
    vl_CTestComponent& second = Add();
    first.SetName("Heights");
    second.SetName("Mass");
    struct SRow {
        const char* sought;
        const vl_CComponent* found;
    };
    const std::vector<SRow> rows = {
        {"Heights", &first}, {"HEIGHTS", &first}, {"mass", &second}, {"Mas", nullptr}, {"", nullptr}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.sought);
        EXPECT_EQ(vl_CComponent::FindComponentByName(mDocument.GetOwnerID(), row.sought), row.found);
    }
    EXPECT_EQ(vl_CComponent::FindComponentByName(mDocument.GetOwnerID() + 1000, "Heights"), nullptr);
}

TEST_F(VlComponent, AnswersTheThingOfItsOutputNode)
{
    vl_CTestComponent& component = Add();
    auto* interface = static_cast<vl_CThingInterface*>(component.QueryInterface(qel_FourChar("ThIn")));
    ASSERT_NE(interface, nullptr);
    EXPECT_EQ(interface->GetThing(), nullptr);  // no output node
    vl_CTestSource plain;
    component.TestContent().output = &plain;
    EXPECT_EQ(interface->GetThing(), nullptr);  // a node without a thing
    CThingSource source;
    component.TestContent().output = &source;
    EXPECT_EQ(interface->GetThing(), &source.thing);
    EXPECT_EQ(component.QueryInterface(qel_FourChar("FnSt")), nullptr);
}

// Detaching from a single-source content clears it whatever reference is named, as one
// undoable step; a content of several sources loses only the one named.
TEST_F(VlComponent, DetachesASourceUndoably)
{
    vl_CTestComponent& graph = Add();
    vl_CTestComponent& a = Add();
    vl_CTestComponent& b = Add();
    graph.TestContent().SetSourceComponent(Ref(a));
    graph.DetachSource(Ref(b));
    EXPECT_FALSE(graph.TestContent().HasSource());
    mDocument.GetUndoHistory().Undo();
    EXPECT_EQ(graph.TestContent().SourceIDs(), std::vector<uint32_t>{a.GetID()});

    vl_CTestContent& several = a.TestContent();
    several.several = true;
    several.AddSourceComponent(Ref(graph));
    several.AddSourceComponent(Ref(b));
    a.DetachSource(Ref(graph));
    EXPECT_EQ(several.SourceIDs(), std::vector<uint32_t>{b.GetID()});
    mDocument.GetUndoHistory().Undo();
    EXPECT_EQ(several.SourceIDs(), (std::vector<uint32_t>{graph.GetID(), b.GetID()}));
    mDocument.GetUndoHistory().Redo();
    EXPECT_EQ(several.SourceIDs(), std::vector<uint32_t>{b.GetID()});
}

// The document announces a removal to every component: sources of it are dropped, the
// removed component itself loses its source, and a component untouched by the removal
// records nothing in the undo history.
TEST_F(VlComponent, LetsGoOfARemovedComponent)
{
    vl_CTestComponent& collection = Add();
    vl_CTestComponent& graph = Add();
    vl_CTestComponent& bystander = Add();
    vl_CTestComponent& loner = Add();
    graph.TestContent().SetSourceComponent(Ref(collection));
    collection.TestContent().SetSourceComponent(Ref(bystander));
    const int32_t before = mDocument.GetUndoHistory().CountRecords();

    mDocument.ForEachNoteReference(Ref(collection));
    EXPECT_FALSE(graph.TestContent().HasSource());
    EXPECT_FALSE(collection.TestContent().HasSource());
    EXPECT_EQ(mDocument.GetUndoHistory().CountRecords(), before + 2);

    loner.NoteReference(Ref(loner));
    bystander.NoteReference(Ref(collection));
    EXPECT_EQ(mDocument.GetUndoHistory().CountRecords(), before + 2);
}

TEST_F(VlComponent, FollowsTheChainOfFirstSources)
{
    vl_CTestComponent& a = Add();
    vl_CTestComponent& b = Add();
    vl_CTestComponent& c = Add();
    vl_CTestComponent& d = Add();
    c.TestContent().SetSourceComponent(Ref(b));
    b.TestContent().SetSourceComponent(Ref(a));
    EXPECT_TRUE(c.IsDerivedFrom(Ref(c)));
    EXPECT_TRUE(c.IsDerivedFrom(Ref(b)));
    EXPECT_TRUE(c.IsDerivedFrom(Ref(a)));
    EXPECT_FALSE(c.IsDerivedFrom(Ref(d)));
    EXPECT_FALSE(a.IsDerivedFrom(Ref(c)));

    bdl_CComponentReference source;
    EXPECT_TRUE(c.GetSourceReference(source));
    EXPECT_EQ(source, Ref(b));
    EXPECT_FALSE(a.GetSourceReference(source));
    EXPECT_TRUE(source.IsEmpty());

    // A cycle that a file closed ends the walk.
    a.TestContent().SetSourceComponent(Ref(c));
    EXPECT_FALSE(c.IsDerivedFrom(Ref(d)));
}

TEST_F(VlComponent, KeepsItsInspectorOpenAcrossARestore)
{
    CInspectorWindows windows;
    qel_StInstalled<vl_MInspectorWindows> installed(&windows);
    vl_CTestComponent& component = Add();
    component.SetName("kept");
    const bdl_CStorageSpec spec(2, bdl_CStorageSpec::kDocumentKind, &mDocument);
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    component.WriteWithContent(out, spec);
    component.SetName("changed");

    windows.open = &component;
    sink.SetPosition(0);
    qel_CReadStream in(sink, true);
    component.RestoreWithContent(in, spec);
    EXPECT_EQ(component.GetName(), "kept");
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"close " + std::to_string(component.GetID()),
                                                       "open " + std::to_string(component.GetID())}));

    // Without an open inspector nothing is closed or opened.
    windows.open = nullptr;
    windows.calls.clear();
    sink.SetPosition(0);
    component.RestoreWithContent(in, spec);
    EXPECT_TRUE(windows.calls.empty());
}
