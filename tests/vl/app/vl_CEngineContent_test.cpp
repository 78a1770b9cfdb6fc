#include "vl_CEngineContent.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CInspectorState.h"
#include "vl_ChainTestSupport.h"
#include "vl_EngineTestComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr const char* kCircular = "Circular references among objects are not allowed.";
constexpr const char* kCrossDocument = "Cross-document references are not currently supported.";

// A reference object as the content writes it: header, the 'CmRf' entry, owner, id.
vl_CBytes Reference(uint32_t owner, uint32_t id) { return vl_CBytes().Object("CmRf", vl_CBytes().U32(owner).U32(id)); }

// A content object: the empty 'QCnt' layer, then 'VlCn'.
vl_CBytes ContentObject(const vl_CBytes& body)
{
    return vl_CBytes().U16(0).U16(2).Tag("QCnt").U16(0).Tag("VlCn").U16(static_cast<uint16_t>(body.Size())).Add(body);
}

// An inspector state that lists one panel, for contents that can be inspected.
class CTestState : public vl_CInspectorState {
public:
    void GetPanelIDs(std::vector<qel_FourCC>& ids) const override { ids.push_back(qel_FourChar("ObPn")); }
};

class VlContent : public vl_CEngineTestDocument {};
}  // namespace

// Golden bytes of the 'VlCn' layer: no sources, three sources (the first, a count of two,
// the others), and an inspector state between them.
TEST_F(VlContent, WritesTheFirstSourceTheStateAndTheFurtherSources)
{
    vl_CTestComponent& holder = Add();
    vl_CTestContent& content = holder.TestContent();
    const uint32_t owner = mDocument.GetOwnerID();
    EXPECT_EQ(qel_WrittenBytes(content), ContentObject(vl_CBytes().Add(Reference(0, 0)).U8(0).U16(0)).Get());

    content.several = true;
    for (uint32_t id : {7u, 3u, 5u})
        content.AddSourceComponent(bdl_CComponentReference(owner, id));
    EXPECT_EQ(qel_WrittenBytes(content), ContentObject(vl_CBytes()
                                                  .Add(Reference(owner, 7))
                                                  .U8(0)
                                                  .U16(2)  // further sources
                                                  .Add(Reference(owner, 3))
                                                  .Add(Reference(owner, 5)))
                                    .Get());

    content.SetInspectorState(std::make_unique<CTestState>());
    const std::vector<uint8_t> stateBytes = qel_WrittenBytes(*content.GetInspectorState());
    vl_CBytes expected;
    expected.Add(Reference(owner, 7)).U8(1);
    expected.Get().insert(expected.Get().end(), stateBytes.begin(), stateBytes.end());
    expected.U16(2).Add(Reference(owner, 3)).Add(Reference(owner, 5));
    EXPECT_EQ(qel_WrittenBytes(content), ContentObject(expected).Get());
    EXPECT_EQ(content.GetStreamedSize(), static_cast<int32_t>(qel_WrittenBytes(content).size()));
}

// What a read gives once the content is attached to its document: the order of the
// sources survives, references lose the writer's owner and take the document's, and the
// empty first reference of a content without sources is dropped.
TEST_F(VlContent, ReadsSourcesBackAndAttachesThemToTheDocument)
{
    vl_CTestComponent& a = Add();
    vl_CTestComponent& b = Add();
    vl_CTestComponent& c = Add();
    const uint32_t foreignOwner = 0x5EED;
    const std::vector<uint8_t> stored = ContentObject(vl_CBytes()
                                                          .Add(Reference(foreignOwner, c.GetID()))
                                                          .U8(0)
                                                          .U16(2)
                                                          .Add(Reference(foreignOwner, a.GetID()))
                                                          .Add(Reference(foreignOwner, b.GetID())))
                                            .Get();
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CTestComponent& reader = Add();
        reader.TestContent().several = true;
        qel_ReadObject(reader.TestContent(), stored, variant);
        for (const bdl_CComponentReference& source : reader.TestContent().GetSources())
            EXPECT_EQ(source.GetOwnerID(), 0u);
        reader.TestContent().AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
        EXPECT_EQ(reader.TestContent().SourceIDs(), (std::vector<uint32_t>{c.GetID(), a.GetID(), b.GetID()}));
        EXPECT_EQ(reader.TestContent().GetSourceComponent(), Ref(c));
        EXPECT_EQ(reader.TestContent().changes, std::vector<std::string>{"0>" + std::to_string(c.GetID())});
    }

    vl_CTestComponent& empty = Add();
    qel_ReadObject(empty.TestContent(), qel_WrittenBytes(vl_CTestContent()));
    EXPECT_EQ(empty.TestContent().GetSources().size(), 1u);  // the empty reference, until attached
    empty.TestContent().AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
    EXPECT_FALSE(empty.TestContent().HasSource());
    EXPECT_TRUE(empty.TestContent().changes.empty());
}

// A stored state goes into the content's own state, or is passed over when the content
// has none; either way the sources after it are read.
TEST_F(VlContent, ReadsAStoredStateOrPassesItOver)
{
    vl_CTestComponent& source = Add();
    vl_CTestContent writer;
    writer.SetComponentReference(bdl_CComponentReference(mDocument.GetOwnerID(), 99));
    writer.SetSourceComponent(Ref(source));
    auto state = std::make_unique<CTestState>();
    state->SetCurrentPanelIndex(3);
    state->SetWindowBounds(qel_CRect(10, 20, 300, 400));
    writer.SetInspectorState(std::move(state));
    const std::vector<uint8_t> bytes = qel_WrittenBytes(writer);

    vl_CTestContent withState;
    withState.SetInspectorState(std::make_unique<CTestState>());
    qel_ReadObject(withState, bytes);
    EXPECT_EQ(withState.GetInspectorState()->GetCurrentPanelIndex(), 3);
    EXPECT_EQ(withState.GetInspectorState()->GetWindowBounds().right, 300);
    EXPECT_EQ(withState.GetSourceComponent().GetComponentID(), source.GetID());

    vl_CTestContent withoutState;
    qel_ReadObject(withoutState, bytes);
    EXPECT_EQ(withoutState.GetInspectorState(), nullptr);
    EXPECT_EQ(withoutState.GetSourceComponent().GetComponentID(), source.GetID());
}

// Every cut of a stored content throws: inside the object's first two bytes the underflow
// of a missing object, after them the format error of a header or layer longer than the
// bytes left; never a crash or a quiet half-read.
TEST_F(VlContent, RefusesAContentCutShortAtEveryLength)
{
    vl_CTestContent writer;
    writer.several = true;
    writer.SetComponentReference(bdl_CComponentReference(1, 1));
    writer.AddSourceComponent(bdl_CComponentReference(1, 2));
    writer.AddSourceComponent(bdl_CComponentReference(1, 3));
    writer.SetInspectorState(std::make_unique<CTestState>());
    const std::vector<uint8_t> bytes = qel_WrittenBytes(writer);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        vl_CTestContent reader;
        reader.SetInspectorState(std::make_unique<CTestState>());
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        if (cut < 2)
            EXPECT_THROW(qel_ReadObject(reader, part), qel_XUnderflowError);
        else
            EXPECT_THROW(qel_ReadObject(reader, part), qel_XFormatError);
    }
}

// A further-source count that the layer cannot hold is refused before anything is read;
// one it could hold but does not is refused when the references run out.
TEST_F(VlContent, RefusesMoreFurtherSourcesThanTheLayerHolds)
{
    struct SRow {
        const char* name;
        uint16_t count;
        const char* message;
    };
    const std::vector<SRow> rows = {
        {"more objects than bytes for their headers", 0xFFFF, "vl_CContent: further sources: 65535 items of 4 bytes"},
        {"three said, one there", 3, "vl_CContent: further sources: 1 of 3 read before the layer ended"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CTestContent reader;
        const vl_CBytes body = vl_CBytes().Add(Reference(0, 4)).U8(0).U16(row.count).Add(Reference(0, 5));
        QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(reader, ContentObject(body).Get()), qel_XFormatError,
                                      row.message);
    }
}

// The source check: each rule with the text it gives.
TEST_F(VlContent, ChecksEachSourceAndSaysWhyOneIsRefused)
{
    vl_CTestSource upstream({1, 2});
    vl_CCaseDataFilter client;
    client.SetUpstream(&upstream);

    vl_CTestComponent& self = Add();
    vl_CTestComponent& plain = Add();
    vl_CTestComponent& readsUs = Add();
    vl_CTestComponent& readsFromUs = Add();
    vl_CTestComponent& readsElsewhere = Add();
    self.TestContent().own = &upstream;
    readsUs.TestContent().input = &upstream;
    readsFromUs.TestContent().input = &client;
    vl_CTestSource unrelated;
    readsElsewhere.TestContent().input = &unrelated;

    const uint32_t owner = mDocument.GetOwnerID();
    struct SRow {
        const char* name;
        bdl_CComponentReference reference;
        bool accepted;
        std::string text;
    };
    const std::vector<SRow> rows = {
        {"another document", bdl_CComponentReference(owner + 1000, plain.GetID()), false, kCrossDocument},
        {"the content's own component", Ref(self), false, kCircular},
        {"a component the document lacks", bdl_CComponentReference(owner, 4242), false, ""},
        {"a source without an input node", Ref(plain), true, ""},
        {"a source that reads this content's node", Ref(readsUs), false, kCircular},
        {"a source whose input depends on this content's node", Ref(readsFromUs), false, kCircular},
        {"a source that reads another node", Ref(readsElsewhere), true, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CString text = "left over";
        EXPECT_EQ(self.TestContent().CanUseSource(row.reference, &text), row.accepted);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(self.TestContent().CanUseSource(row.reference, nullptr), row.accepted);
    }
}

// Validation drops what it refuses and keeps the order of the rest; only without adopting
// the owner does a foreign owner id count as another document.
TEST_F(VlContent, ValidationDropsRefusedSourcesAndKeepsTheOthersInOrder)
{
    vl_CTestComponent& self = Add();
    vl_CTestComponent& a = Add();
    vl_CTestComponent& b = Add();
    vl_CTestContent& content = self.TestContent();
    content.several = true;
    const uint32_t owner = mDocument.GetOwnerID();
    content.AddSourceComponent(Ref(a));
    content.AddSourceComponent(bdl_CComponentReference(owner + 1000, b.GetID()));
    content.AddSourceComponent(Ref(b));

    qel_CString text;
    EXPECT_FALSE(content.ValidateSources(&text, false));
    EXPECT_EQ(text, kCrossDocument);
    EXPECT_EQ(content.SourceIDs(), (std::vector<uint32_t>{a.GetID(), b.GetID()}));

    content.AddSourceComponent(bdl_CComponentReference(owner + 1000, a.GetID()));
    EXPECT_TRUE(content.ValidateSources(&text, true));  // the foreign one becomes a and is kept twice
    EXPECT_EQ(content.SourceIDs(), (std::vector<uint32_t>{a.GetID(), b.GetID(), a.GetID()}));
}

// Changes of the sources, and which of them report a change.
TEST_F(VlContent, ReportsEachChangeOfTheSourcesOnce)
{
    vl_CTestComponent& self = Add();
    vl_CTestComponent& a = Add();
    vl_CTestComponent& b = Add();
    vl_CTestContent& single = self.TestContent();
    const std::string ida = std::to_string(a.GetID());
    const std::string idb = std::to_string(b.GetID());

    single.SetSourceComponent(Ref(a));
    single.SetSourceComponent(Ref(a));  // already the only source
    single.AddSourceComponent(Ref(b));  // one source only: replaces
    single.RemoveSourceComponent(Ref(a));  // one source only: clears whatever is named
    EXPECT_EQ(single.changes, (std::vector<std::string>{"0>" + ida, ida + ">" + idb, idb + ">0"}));
    EXPECT_FALSE(single.HasSource());

    vl_CTestContent& several = a.TestContent();
    several.several = true;
    several.AddSourceComponent(Ref(self));
    several.AddSourceComponent(Ref(b));
    several.AddSourceComponent(Ref(b));  // present: nothing
    several.AddSourceComponent(bdl_CComponentReference(mDocument.GetOwnerID(), 0));  // empty id: nothing
    several.RemoveSourceComponent(bdl_CComponentReference(mDocument.GetOwnerID(), 4242));  // absent: nothing
    several.RemoveSourceComponent(Ref(self));
    const std::string ids = std::to_string(self.GetID());
    EXPECT_EQ(several.changes, (std::vector<std::string>{"0>" + ids, "0>" + idb, ids + ">0"}));
    EXPECT_EQ(several.SourceIDs(), std::vector<uint32_t>{b.GetID()});
}

// The set-source command replaces the sources and undo brings back all of them, in
// order, for a content of several sources as for one of a single source.
TEST_F(VlContent, SetSourceCommandUndoesToTheSourcesItFound)
{
    vl_CTestComponent& self = Add();
    vl_CTestComponent& a = Add();
    vl_CTestComponent& b = Add();
    vl_CTestComponent& c = Add();
    for (const bool several : {false, true}) {
        SCOPED_TRACE(several ? "several sources" : "one source");
        vl_CTestContent& content = self.TestContent();
        content.several = several;
        content.SetSourceComponent(Ref(a));
        content.AddSourceComponent(Ref(b));
        const std::vector<uint32_t> before = content.SourceIDs();

        auto* command = new vl_CSetSourceComponentCmd(&self, content, Ref(c));
        EXPECT_EQ(command->GetUndoText(), "&Undo Source Change");
        EXPECT_EQ(command->GetRedoText(), "&Redo Source Change");
        EXPECT_TRUE(command->Do(true));
        EXPECT_EQ(content.SourceIDs(), std::vector<uint32_t>{c.GetID()});
        mDocument.GetUndoHistory().Undo();
        EXPECT_EQ(content.SourceIDs(), before);
        mDocument.GetUndoHistory().Redo();
        EXPECT_EQ(content.SourceIDs(), std::vector<uint32_t>{c.GetID()});
        content.SetSourceComponent(bdl_CComponentReference());
    }
}

// A propagation passes along every source that resolves (an unresolved one is skipped),
// each content busy while it runs and idle afterwards.
TEST_F(VlContent, PropagatesAlongTheSourcesWithEachBusyWhileItRuns)
{
    vl_CTestComponent& top = Add();
    vl_CTestComponent& middle = Add();
    vl_CTestComponent& bottom = Add();
    vl_CTestComponent& other = Add();
    top.TestContent().several = true;
    top.TestContent().AddSourceComponent(Ref(middle));
    top.TestContent().AddSourceComponent(Ref(other));
    top.TestContent().AddSourceComponent(bdl_CComponentReference(mDocument.GetOwnerID(), 4242));  // unresolved
    middle.TestContent().SetSourceComponent(Ref(bottom));

    top.TestContent().ForwardToSources(nullptr, nullptr, true);
    EXPECT_EQ(top.TestContent().reached, std::vector<std::string>{"first busy upstream-busy"});
    EXPECT_EQ(middle.TestContent().reached, std::vector<std::string>{"passed busy upstream-busy"});
    EXPECT_EQ(bottom.TestContent().reached, std::vector<std::string>{"passed busy upstream-busy"});
    EXPECT_EQ(other.TestContent().reached, std::vector<std::string>{"passed busy upstream-busy"});
    for (const vl_CTestComponent* component : {&top, &middle, &bottom, &other})
        EXPECT_FALSE(component->TestContent().IsBusy());

    // Busy upstream: the chain of first sources from a content that is not itself busy.
    EXPECT_FALSE(top.TestContent().IsBusyUpstream());
    bottom.TestContent().answersQuery = true;
    EXPECT_TRUE(top.TestContent().QuerySources());
    EXPECT_FALSE(other.TestContent().QuerySources());
}

// A chain of first sources that a file closed into a cycle still ends: cycles of two, of
// as many contents as the walk keeps without allocating (eight), one more, and many.
TEST_F(VlContent, BusyUpstreamEndsOnACycleOfSources)
{
    for (const int length : {2, 8, 9, 20}) {
        SCOPED_TRACE(length);
        std::vector<vl_CTestComponent*> cycle;
        for (int k = 0; k < length; ++k)
            cycle.push_back(&Add());
        for (int k = 0; k < length; ++k)
            cycle[static_cast<size_t>(k)]->TestContent().SetSourceComponent(Ref(*cycle[static_cast<size_t>((k + 1) % length)]));
        EXPECT_FALSE(cycle.front()->TestContent().IsBusyUpstream());
        EXPECT_FALSE(cycle.back()->TestContent().IsBusyUpstream());
    }
}

TEST_F(VlContent, ReadsAStoredSourceReferenceOnlyIntoAContentWithoutSource)
{
    const std::vector<uint8_t> reference = qel_WrittenBytes(bdl_CComponentReference(77, 12));
    vl_CTestContent empty;
    qel_CMemorySink sink(const_cast<uint8_t*>(reference.data()), static_cast<int32_t>(reference.size()),
                         static_cast<int32_t>(reference.size()));
    qel_CReadStream stream(sink, true);
    empty.ReadSourceReference(stream);
    ASSERT_EQ(empty.GetSources().size(), 1u);
    EXPECT_EQ(empty.GetSourceComponent(), bdl_CComponentReference(0, 12));

    vl_CTestContent held;
    held.SetComponentReference(bdl_CComponentReference(1, 1));
    held.SetSourceComponent(bdl_CComponentReference(1, 5));
    sink.SetPosition(0);
    held.ReadSourceReference(stream);
    EXPECT_EQ(held.SourceIDs(), std::vector<uint32_t>{5});

    // A content read from a layer that named no source holds the empty first reference
    // until it is attached; the stored reference replaces it.
    vl_CTestContent readEmpty;
    qel_ReadObject(readEmpty, qel_WrittenBytes(vl_CTestContent()));
    sink.SetPosition(0);
    readEmpty.ReadSourceReference(stream);
    ASSERT_EQ(readEmpty.GetSources().size(), 1u);
    EXPECT_EQ(readEmpty.GetSourceComponent(), bdl_CComponentReference(0, 12));
}
