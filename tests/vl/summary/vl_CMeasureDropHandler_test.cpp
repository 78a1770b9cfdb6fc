// A measure dropped on a collection box: which boxes take it, the measures collection it
// makes of the measure's collection, and the drops it refuses (no entry, a source that
// feeds on the box, malformed bytes).
#include "vl_CMeasureDropHandler.h"

#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CUndoHistory.h"
#include "vl_CAttributeFormat.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CMeasuresModel.h"
#include "vl_CSamplerModel.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UAppClasses.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"
#include "vl_USummaryClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A document with two empty collections, Dice to drag from and Mine to drop on, and a box view in
// a test window that takes the drops.
class VlMeasureDropHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterAppClasses();
        vl_RegisterCollectionLayer();
        // The container interface is global and may be left from another test, so it is set only
        // when there is none.
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        // The drop handlers are cleared before the summary classes register theirs, so each test
        // starts from the same registry.
        vl_CCollectionDropHandler::ClearRegistry();
        vl_RegisterSummaryClasses();
        source = AddCollection("Dice");
        target = AddCollection("Mine");
    }
    void TearDown() override
    {
        // The undo records go while the document and its collections still exist.
        document.GetUndoHistory().Clear();
        vl_CCollectionDropHandler::ClearRegistry();
    }

    vl_CCollectionComponent* AddCollection(const char* name)
    {
        // The document takes ownership of the component. The pointer kept here is a plain view of
        // it, and the cast fits because the object added is of that very type.
        auto* component = static_cast<vl_CCollectionComponent*>(
            document.AddNewComponent(std::make_unique<vl_CCollectionComponent>(&document)));
        component->Initialize();
        component->GetCollectionContent()->GetCollection().SetName(name);
        return component;
    }
    // The bytes of a measure drag: entries of the given collections.
    static std::string MeasureBytes(const std::vector<vl_CCollectionComponent*>& from)
    {
        vl_CAttributeFormat format;
        // The entries keep the order of the list, which matters because a drop takes its source
        // from the first. The attribute reference stays empty, as a measure drag is about the
        // collection.
        for (vl_CCollectionComponent* component : from)
            format.AddEntry(bdl_CComponentReference(component), vl_CAttributeReference());
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        format.Write(stream);
        // Built from a byte range and not from a C string, so zero bytes in the stream are kept.
        return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
    }
    // Finds the handler by the drag format and returns the command it makes, not yet done, or null
    // when the drop is refused. The bytes are taken by value because the sink reads from this
    // string's own buffer, which must last until the command is made.
    qel_CCommand* Drop(std::string bytes)
    {
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, true);
        return vl_CCollectionDropHandler::MakeDropCommand(vl_CMeasureDropHandler::kFormat, *box, &document, nullptr,
                                                          bdl_CComponentReference(target), stream);
    }
    // One drag item in two formats: the measure's bytes and the record of where the drag began.
    // The measure is the same each time, so rows differ by the record alone.
    CItemsDrag DragFrom(const qel_SDragSourceRecord& record) const
    {
        const auto bytes = record.ToBytes();
        return CItemsDrag({{{vl_CMeasureDropHandler::kFormat, MeasureBytes({source})},
                            {qel_FourChar("Qdrg"), std::string(bytes.begin(), bytes.end())}}});
    }

    vl_CStringListsScope texts{{581, 1024, 1026}, {21529}};
    bdl_MDocument document{bdl_CComponentContainer::AllocateOwnerID()};
    vl_CCollectionComponent* source = nullptr;
    vl_CCollectionComponent* target = nullptr;
    CTestWindow window{200, 100};
    // The lambda keeps the raw pointer before the frame is moved into the window. The window must
    // be declared above this member, and the frame, log and document above the box, since members
    // are built in that order.
    CDropFrame* frame = [this] {
        auto made = std::make_unique<CDropFrame>(&window, qel_CRect(0, 0, 200, 100));
        CDropFrame* raw = made.get();
        window.AdoptFrameView(std::move(made));
        return raw;
    }();
    std::vector<std::string> log;
    CDocumentDropView* box = new CDocumentDropView(frame, log, document.GetOwnerID());
};

} // namespace

// Taken from another box of the document onto an empty collection whose origin is
// replaceable or already a measures model.
TEST_F(VlMeasureDropHandler, TakesMeasuresOntoEmptyReplaceableCollections)
{
    vl_CCollectionDropHandler* handler = vl_CCollectionDropHandler::FindHandler(vl_CMeasureDropHandler::kFormat);
    ASSERT_NE(handler, nullptr);
    qel_SDragSourceRecord elsewhere;
    box->GetTargetRecord(elsewhere);
    // The copy is taken before the frame and view are changed, so it still names the box itself,
    // while elsewhere then stands for another box of the same document.
    qel_SDragSourceRecord own = elsewhere;
    elsewhere.frame += 1;
    elsewhere.view += 1;
    struct SRow {
        const char* name;
        qel_SDragSourceRecord record;
        qel_FourCC targetOrigin;
        bool targetEmpty;
        bool accepted;
    };
    // The origin and emptiness are passed to CanAccept as arguments, so the target collection need
    // not be changed for a row. A sample is refused even when empty, because its origin is not
    // replaceable.
    const SRow rows[] = {
        {"an empty ordinary collection", elsewhere, qel_FourChar("DCOr"), true, true},
        {"an empty measures collection", elsewhere, vl_CMeasuresModel::kClassID, true, true},
        {"a sample", elsewhere, vl_CSamplerModel::kClassID, true, false},
        {"a collection with cases", elsewhere, qel_FourChar("DCOr"), false, false},
        {"a drag from the box itself", own, qel_FourChar("DCOr"), true, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CItemsDrag drag = DragFrom(row.record);
        EXPECT_EQ(handler->CanAccept(*box, row.targetOrigin, row.targetEmpty, drag, 0, vl_CMeasureDropHandler::kFormat),
                  row.accepted);
    }
}

// The first entry's collection becomes the source of the measures collection, in one undo
// step.
TEST_F(VlMeasureDropHandler, MakesTheTargetAMeasuresCollection)
{
    vl_CCollectionComponent* other = AddCollection("Coins");
    // Two entries are dropped, and the check below finds the first, Dice, as the source. Coins is
    // left out.
    qel_CCommand* command = Drop(MeasureBytes({source, other}));
    auto* become = dynamic_cast<vl_CBecomeMeasuresCollectionCmd*>(command);
    ASSERT_NE(become, nullptr);
    EXPECT_EQ(become->GetSourceReference(), bdl_CComponentReference(source));
    // Doing the command also records it in the document's history, which the Undo below relies on.
    ASSERT_TRUE(command->Do(true));
    vl_CCollectionContent& content = *target->GetCollectionContent();
    EXPECT_EQ(content.GetOrigin().GetClassID(), vl_CMeasuresModel::kClassID);
    document.GetUndoHistory().Undo();
    EXPECT_EQ(content.GetOrigin().GetClassID(), qel_FourChar("DCOr"));
    // Undo takes away the link to the source as well as the origin.
    EXPECT_FALSE(content.HasSource());
}

// No command for a drag without entries, nor for a source that is the box's collection or
// feeds on it (with the note); malformed bytes throw.
TEST_F(VlMeasureDropHandler, RefusesEmptyCircularAndMalformedDrops)
{
    // Fed is a sample whose source is the target. If the target collected measures from Fed, each
    // would depend on the other.
    vl_CCollectionComponent* fed = AddCollection("Fed");
    fed->GetCollectionContent()->SetSourceComponent(bdl_CComponentReference(target));
    fed->GetCollectionContent()->SetOrigin(std::make_unique<vl_CSamplerModel>());
    const std::string note = "note: The destination collection cannot collect measures from the specified source "
                             "collection because the source collection already depends on the destination "
                             "collection.\nTry dragging to a new collection.";
    struct SRow {
        const char* name;
        std::vector<vl_CCollectionComponent*> from;
        std::vector<std::string> alerts;
    };
    // A drag without entries is refused silently, while a circular one explains itself with one
    // note. The box's own collection counts as circular too.
    const SRow rows[] = {
        {"no entries", {}, {}},
        {"the box's own collection", {target}, {note}},
        {"a sample of the box's collection", {fed}, {note}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CAlertRecorder alerts;
        EXPECT_EQ(Drop(MeasureBytes(row.from)), nullptr);
        EXPECT_EQ(alerts.alerts, row.alerts);
    }
    try {
        // Four 0xff bytes read as a signed 32-bit count give -1, which is rejected before an entry
        // is read.
        Drop(std::string("\xff\xff\xff\xff", 4));
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "a negative count was taken";
    } catch (const qel_XFormatError& error) {
        EXPECT_STREQ(error.what(), "vl_CAttributeFormat: entry count -1 is negative or exceeds the bytes left");
    }
}
