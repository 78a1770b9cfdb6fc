// The commands that turn an existing collection into a sample, a scrambled copy or a
// collection of measures of a dropped source: the origin, name, first run and panel they
// give it, and undo and redo that give the document back byte for byte, the replaced
// origin and the old sources included.
#include "vl_CDerivedCollectionCmd.h"

#include "vl_SimulationLayerTestSupport.h"

#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_CContainerInterface.h"
#include "qel_CMemorySink.h"
#include "vl_CCollectionDropHandler.h"
#include "vl_CDataSourceFormat.h"
#include "qel_CDequeSink.h"
#include "qel_CUndoHistory.h"
#include "vl_CInspectorState.h"
#include "vl_CComplexThing.h"
#include "vl_CFormula.h"
#include "vl_CMeasuresModel.h"
#include "vl_CProtoMeasureFormat.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_CSamplerModel.h"
#include "vl_CScramblerModel.h"

#include <tuple>

namespace {

using FMake = qel_CCommand* (*)(qel_MCommandOwner*, const bdl_CComponentReference&, const bdl_CComponentReference&);

template <class C>
qel_CCommand* MakeBecome(qel_MCommandOwner* owner, const bdl_CComponentReference& target,
                         const bdl_CComponentReference& source)
{
    return new C(owner, target, source);
}

// Remembers, at the start of each run, which origin the target holds and whether it is
// pointed at the source.
class CRunWatcher final : public vl_MSimulationRunUI {
public:
    void SetBusy(bool busy) override
    {
        if (busy && content != nullptr)
            origins.push_back(content->GetOrigin().GetClassID());
    }
    std::unique_ptr<vl_MSimulationProgress> OpenProgress(const qel_CString&, int32_t) override { return nullptr; }
    void PostOpenInspector(const bdl_CComponentReference& reference) override { inspected.push_back(reference); }
    vl_CCollectionContent* content = nullptr;
    std::vector<qel_FourCC> origins;
    std::vector<bdl_CComponentReference> inspected;
};

class VlDerivedCollectionCmd : public vl_CSimulationLayerTest {
protected:
    void SetUp() override
    {
        vl_CSimulationLayerTest::SetUp();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        document.ResetContentRoot();
        source = &AddCollection("Dice", Range(10));
        // The drop target: named, with an attribute of its own and no cases.
        target = &AddCollection("Mine");
        vl_CAttributeReference y;
        Cases(*target).AddAttribute(y, "y", 0);
        lists.reset();
        lists.emplace(std::initializer_list<int16_t>{581, 1024, 1026});
    }
    void TearDown() override { document.GetUndoHistory().Clear(); }

    vl_CCollectionContent& Target() { return *target->GetCollectionContent(); }

    qel_CCommand* Become(FMake make, vl_CCollectionComponent* from)
    {
        qel_CCommand* command = make(&document, bdl_CComponentReference(target), bdl_CComponentReference(from));
        EXPECT_TRUE(command->Do(true));
        return command;
    }

    std::vector<uint8_t> DocumentBytes()
    {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        document.WriteDocumentContent(stream, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
        return std::vector<uint8_t>(sink.GetBytes().begin(), sink.GetBytes().end());
    }

    vl_CCollectionComponent* source = nullptr;
    vl_CCollectionComponent* target = nullptr;
};

struct SKind {
    const char* name;
    FMake make;
    qel_FourCC origin;
    const char* collectionName;
    int32_t cases;
    const char* undoText;
};

// Sample, scramble and measures; Dice has no measures, so a measures collection records none.
const SKind kKinds[] = {
    {"sample", &MakeBecome<vl_CBecomeSampleCollectionCmd>, vl_CSamplerModel::kClassID, "Sample of Dice", 10,
     "&Undo Create Sample Collection"},
    {"scramble", &MakeBecome<vl_CBecomeScrambleCollectionCmd>, vl_CScramblerModel::kClassID, "Scrambled Dice", 10,
     "&Undo Create Scrambled Collection"},
    {"measures", &MakeBecome<vl_CBecomeMeasuresCollectionCmd>, vl_CMeasuresModel::kClassID, "Measures from Dice", 0,
     "&Undo Create Measures Collection"},
};

} // namespace

// The target takes the kind's origin over the source, its name, its panel and one run, and
// its inspector is asked for.
TEST_F(VlDerivedCollectionCmd, MakesTheTargetADerivedCollection)
{
    for (const SKind& row : kKinds) {
        SCOPED_TRACE(row.name);
        CRunWatcher runs;
        runs.content = &Target();
        const qel_StInstalled<vl_MSimulationRunUI> installed(&runs);
        Become(row.make, source);
        vl_CCollectionContent& content = Target();
        EXPECT_EQ(content.GetOrigin().GetClassID(), row.origin);
        EXPECT_EQ(content.GetSources(), std::vector<bdl_CComponentReference>{bdl_CComponentReference(source)});
        qel_CString name;
        content.GetCollection().GetName(name);
        EXPECT_EQ(Text(name), row.collectionName);
        EXPECT_EQ(content.GetCollection().GetCaseCount(), row.cases);
        EXPECT_EQ(content.GetInspectorState()->GetCurrentPanel(), qel_FourChar("OrPn"));
        EXPECT_EQ(runs.origins, std::vector<qel_FourCC>{row.origin});
        EXPECT_EQ(runs.inspected, std::vector<bdl_CComponentReference>{bdl_CComponentReference(target)});
        qel_CString undo, redo;
        document.GetUndoHistory().GetUndoRedoTexts(undo, redo);
        EXPECT_EQ(Text(undo), row.undoText);
        document.GetUndoHistory().Undo();
    }
    EXPECT_EQ(Column(Cases(*source)), Range(10)) << "the source is untouched";
}

// Undo gives the document back byte for byte: the old origin, the old sources, the target's
// own attribute, name and panel, none of the derived cases or attributes. Redo from the same
// seed installs the derived origin before it runs and gives the done document again.
// Covers an ordinary target (default origin, no source) and a target that already samples
// another collection (a replaceable origin of the kind's class with its own source).
TEST_F(VlDerivedCollectionCmd, UndoAndRedoRestoreTheDocument)
{
    vl_CCollectionComponent* other = &AddCollection("Coins", Range(4));
    for (const bool alreadySampling : {false, true}) {
        if (alreadySampling) {
            Become(&MakeBecome<vl_CBecomeSampleCollectionCmd>, other);
            document.GetUndoHistory().Clear();
            ASSERT_EQ(Target().GetSources(), std::vector<bdl_CComponentReference>{bdl_CComponentReference(other)});
        }
        for (const SKind& row : kKinds) {
            SCOPED_TRACE(std::string(row.name) + (alreadySampling ? ", already sampling" : ""));
            const std::vector<uint8_t> before = DocumentBytes();
            const qel_FourCC oldOrigin = Target().GetOrigin().GetClassID();
            vl_CRandomGenerator::Get().Seed(5, 7);
            Become(row.make, source);
            const std::vector<uint8_t> after = DocumentBytes();
            ASSERT_NE(before, after);

            document.GetUndoHistory().Undo();
            EXPECT_EQ(Target().GetOrigin().GetClassID(), oldOrigin);
            EXPECT_EQ(DocumentBytes(), before);

            CRunWatcher runs;
            runs.content = &Target();
            const qel_StInstalled<vl_MSimulationRunUI> installed(&runs);
            vl_CRandomGenerator::Get().Seed(5, 7);
            document.GetUndoHistory().Redo();
            EXPECT_EQ(runs.origins, std::vector<qel_FourCC>{row.origin});
            EXPECT_EQ(DocumentBytes(), after);
            document.GetUndoHistory().Undo();
            EXPECT_EQ(DocumentBytes(), before);
        }
    }
}

// A target that is gone by the time the command is done is left alone: nothing to change,
// nothing run.
TEST_F(VlDerivedCollectionCmd, ChangesNothingWithoutATarget)
{
    CRunWatcher runs;
    const qel_StInstalled<vl_MSimulationRunUI> installed(&runs);
    const std::vector<uint8_t> before = DocumentBytes();
    vl_CBecomeSampleCollectionCmd command(&document, bdl_CComponentReference(), bdl_CComponentReference(source));
    command.DoIt();
    command.UndoIt();
    EXPECT_EQ(DocumentBytes(), before);
    EXPECT_TRUE(runs.inspected.empty());
}

namespace {

class VlDerivedCollectionDrop : public VlDerivedCollectionCmd {
protected:
    void SetUp() override
    {
        VlDerivedCollectionCmd::SetUp();
        lists.reset();
        lists.emplace(std::initializer_list<int16_t>{581, 1024, 1026}, std::initializer_list<int32_t>{21528});
        vl_CCollectionDropHandler::ClearRegistry();
        vl_RegisterDerivedCollectionDropHandlers();
    }
    void TearDown() override
    {
        VlDerivedCollectionCmd::TearDown();
        vl_CCollectionDropHandler::ClearRegistry();
    }

    // A drag of the collection's data-source reference, with the given drag record.
    CItemsDrag DragOf(vl_CCollectionComponent& collection, const qel_SDragSourceRecord& record)
    {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        const bdl_CComponentReference reference(&collection);
        vl_CDataSourceFormat::ForWriting(reference, collection.GetCollectionContent()->GetCaseDataNode()).Write(stream);
        const auto bytes = record.ToBytes();
        return CItemsDrag({{{vl_CDataSourceFormat::kFormat, std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                            {qel_FourChar("Qdrg"), std::string(bytes.begin(), bytes.end())}}});
    }
    qel_CCommand* Drop(CItemsDrag& drag)
    {
        const auto holder = drag.ReadFormatData(vl_CDataSourceFormat::kFormat, 0);
        qel_CMemorySink sink(const_cast<void*>(holder->GetData()), holder->GetSize(), holder->GetSize());
        qel_CReadStream stream(sink, true);
        return vl_CCollectionDropHandler::MakeDropCommand(vl_CDataSourceFormat::kFormat, *box, &document, nullptr,
                                                          bdl_CComponentReference(target), stream);
    }
    qel_SDragSourceRecord FromElsewhere() const
    {
        qel_SDragSourceRecord record;
        box->GetTargetRecord(record);
        record.frame += 1;
        record.view += 1;
        return record;
    }

    CTestWindow window{200, 100};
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

// A collection dragged onto a box: taken only from another box of the same document, onto
// a collection without cases whose origin is replaceable or already a sampler.
TEST_F(VlDerivedCollectionDrop, TakesCollectionsOfThisDocumentOntoEmptyBoxes)
{
    vl_CCollectionDropHandler* handler = vl_CCollectionDropHandler::FindHandler(vl_CDataSourceFormat::kFormat);
    ASSERT_NE(handler, nullptr);
    qel_SDragSourceRecord own;
    box->GetTargetRecord(own);
    qel_SDragSourceRecord otherDocument = FromElsewhere();
    otherDocument.component += 1;
    // Rows: the drag's origin (this box, another box, another document) and the target's
    // origin class and emptiness.
    struct SRow {
        const char* name;
        qel_SDragSourceRecord record;
        qel_FourCC targetOrigin;
        bool targetEmpty;
        bool accepted;
    };
    const SRow rows[] = {
        {"another box onto an empty ordinary collection", FromElsewhere(), qel_FourChar("DCOr"), true, true},
        {"another box onto an empty sample", FromElsewhere(), vl_CSamplerModel::kClassID, true, true},
        {"another box onto a collection with cases", FromElsewhere(), qel_FourChar("DCOr"), false, false},
        {"another box onto a scrambled collection", FromElsewhere(), vl_CScramblerModel::kClassID, true, false},
        {"the box itself", own, qel_FourChar("DCOr"), true, false},
        {"another document", otherDocument, qel_FourChar("DCOr"), true, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CItemsDrag drag = DragOf(*source, row.record);
        EXPECT_EQ(handler->CanAccept(*box, row.targetOrigin, row.targetEmpty, drag, 0, vl_CDataSourceFormat::kFormat),
                  row.accepted);
    }
}

// The drop makes the box's collection a sample of the dropped one, one undo step.
TEST_F(VlDerivedCollectionDrop, MakesTheTargetASampleOfTheDroppedCollection)
{
    CItemsDrag drag = DragOf(*source, FromElsewhere());
    qel_CCommand* command = Drop(drag);
    ASSERT_NE(dynamic_cast<vl_CBecomeSampleCollectionCmd*>(command), nullptr);
    EXPECT_EQ(static_cast<vl_CBecomeSampleCollectionCmd*>(command)->GetSourceReference(),
              bdl_CComponentReference(source));
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(Target().GetOrigin().GetClassID(), vl_CSamplerModel::kClassID);
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Target().GetOrigin().GetClassID(), qel_FourChar("DCOr"));
}

// A source that is the target, or already derives from it, would feed itself: the drop
// says so and makes no command, changing nothing.
TEST_F(VlDerivedCollectionDrop, RefusesACircularDropWithTheNote)
{
    vl_CCollectionComponent* fed = nullptr;
    Derive<vl_CSamplerModel>(*target, &fed);
    for (vl_CCollectionComponent* from : {target, fed}) {
        SCOPED_TRACE(from == target ? "the target itself" : "a sample of the target");
        CAlertRecorder alerts;
        const std::vector<uint8_t> before = DocumentBytes();
        CItemsDrag drag = DragOf(*from, FromElsewhere());
        EXPECT_EQ(Drop(drag), nullptr);
        EXPECT_EQ(alerts.alerts,
                  std::vector<std::string>{"note: The destination collection cannot sample from the specified source "
                                           "collection because the source collection already depends on the "
                                           "destination collection.\nTry dragging to a new collection."});
        EXPECT_EQ(DocumentBytes(), before);
    }
}

namespace {

// Measure prototypes ('Dpmf') dropped on the box: the prototype of Dice's mean of x.
class VlProtoMeasureDrop : public VlDerivedCollectionDrop {
protected:
    void SetUp() override
    {
        VlDerivedCollectionDrop::SetUp();
        lists.reset();
        lists.emplace(std::initializer_list<int16_t>{581, 1024, 1026}, std::initializer_list<int32_t>{21529});
    }
    // A drag of the prototypes (component, name, typed formula), with a drag record from
    // another view of the document.
    CItemsDrag DragOfPrototypes(const std::vector<std::tuple<vl_CCollectionComponent*, const char*, const char*>>& entries)
    {
        vl_CProtoMeasureFormat format;
        for (const auto& [component, name, typed] : entries)
            format.AddEntry(bdl_CComponentReference(component), qel_CString(name),
                            *vl_CollectionTest::TypedFormula(typed));
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        format.Write(stream);
        const auto bytes = FromElsewhere().ToBytes();
        return CItemsDrag({{{vl_CProtoMeasureFormat::kFormat, std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                            {qel_FourChar("Qdrg"), std::string(bytes.begin(), bytes.end())}}});
    }
    qel_CCommand* DropPrototypes(CItemsDrag& drag)
    {
        const auto holder = drag.ReadFormatData(vl_CProtoMeasureFormat::kFormat, 0);
        qel_CMemorySink sink(const_cast<void*>(holder->GetData()), holder->GetSize(), holder->GetSize());
        qel_CReadStream stream(sink, true);
        return vl_CCollectionDropHandler::MakeDropCommand(vl_CProtoMeasureFormat::kFormat, *box, &document, nullptr,
                                                          bdl_CComponentReference(target), stream);
    }
    // The names of Dice's measures, each with its formula's text.
    std::vector<std::string> SourceMeasures()
    {
        std::vector<std::string> found;
        std::unique_ptr<vl_CAttributeIterator> it = Cases(*source).GetThing()->NewAttributeIterator();
        vl_CAttributeReference ref;
        for (it->First(ref); it->GetCurrent(ref); it->Next(ref)) {
            const vl_CFormula* formula = ref.GetAttribute()->GetFormula();
            if (formula != nullptr)
                found.push_back(ref.GetName() + " = " + Text(formula->GetText()));
        }
        return found;
    }
    // "name = text" of a measure of that name and typed formula, as SourceMeasures lists it.
    static std::string Measure(const char* name, const char* typed)
    {
        return std::string(name) + " = " + Text(vl_CollectionTest::TypedFormula(typed)->GetText());
    }
    void AddSourceMeasure(const char* name, const char* typed)
    {
        vl_CAttributeReference ref;
        Cases(*source).GetThing()->AddAttribute(ref, name, 0);
        Cases(*source).GetThing()->SetAttributeFormula(ref, vl_CollectionTest::TypedFormula(typed));
    }
};

} // namespace

// The prototype is taken like the other derived drops: from another view of this document,
// onto a box without cases whose origin is replaceable or already collects measures.
TEST_F(VlProtoMeasureDrop, TakesPrototypesOntoEmptyBoxesOfTheDocument)
{
    vl_CCollectionDropHandler* handler = vl_CCollectionDropHandler::FindHandler(vl_CProtoMeasureFormat::kFormat);
    ASSERT_NE(handler, nullptr);
    CItemsDrag drag = DragOfPrototypes({{source, "PlottedValue", "mean(x)"}});
    const struct {
        const char* name;
        qel_FourCC targetOrigin;
        bool targetEmpty;
        bool accepted;
    } rows[] = {
        {"an empty ordinary collection", qel_FourChar("DCOr"), true, true},
        {"an empty measures collection", vl_CMeasuresModel::kClassID, true, true},
        {"a collection with cases", qel_FourChar("DCOr"), false, false},
        {"an empty sample", vl_CSamplerModel::kClassID, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(handler->CanAccept(*box, row.targetOrigin, row.targetEmpty, drag, 0, vl_CProtoMeasureFormat::kFormat),
                  row.accepted);
    }
}

// Dropped, entry 0's formula becomes a measure of Dice and the box a measures collection
// of Dice that has recorded it once per item (5 by default), in one undo step: undo gives
// the document back byte for byte, both collections included, and redo brings the same
// document as the first Do.
TEST_F(VlProtoMeasureDrop, MakesTheBoxCollectTheDroppedFormulaAsOneStep)
{
    const std::vector<uint8_t> before = DocumentBytes();
    CItemsDrag drag = DragOfPrototypes({{source, "PlottedValue", "mean(x)"}, {target, "Other", "1"}});
    qel_CCommand* command = DropPrototypes(drag);
    ASSERT_NE(dynamic_cast<vl_CBecomeProtoMeasuresCollectionCmd*>(command), nullptr);
    EXPECT_EQ(static_cast<vl_CDerivedCollectionCmd*>(command)->GetSourceReference(), bdl_CComponentReference(source));
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(Text(static_cast<vl_CBecomeProtoMeasuresCollectionCmd*>(command)->GetMeasureName()), "PlottedValue");
    EXPECT_EQ(SourceMeasures(), std::vector<std::string>{Measure("PlottedValue", "mean(x)")});
    EXPECT_EQ(Target().GetOrigin().GetClassID(), vl_CMeasuresModel::kClassID);
    qel_CString name;
    Cases(*target).GetName(name);
    EXPECT_EQ(Text(name), "Measures from Dice");
    EXPECT_EQ(Column(Cases(*target), "PlottedValue"), std::vector<double>(5, 5.5));
    qel_CString undoText, redoText;
    document.GetUndoHistory().GetUndoRedoTexts(undoText, redoText);
    EXPECT_EQ(Text(undoText), "&Undo Create Measures Collection");
    const std::vector<uint8_t> after = DocumentBytes();

    document.GetUndoHistory().Undo();
    EXPECT_TRUE(SourceMeasures().empty());
    EXPECT_EQ(DocumentBytes(), before);
    document.GetUndoHistory().Redo();
    EXPECT_EQ(SourceMeasures(), std::vector<std::string>{Measure("PlottedValue", "mean(x)")});
    EXPECT_EQ(DocumentBytes(), after);
}

// A measure of the prototype's name that Dice has already: with the same formula it is the
// one collected (and stays after undo); with another formula the new one takes the next
// free name.
TEST_F(VlProtoMeasureDrop, KeepsAnEqualMeasureAndRenamesAClash)
{
    const struct {
        const char* name;
        const char* existing;
        const char* measureName;
        std::vector<std::string> measures;
        std::vector<std::string> afterUndo;
    } rows[] = {
        {"the same formula", "mean(x)", "PlottedValue", {Measure("PlottedValue", "mean(x)")},
         {Measure("PlottedValue", "mean(x)")}},
        {"another formula", "max(x)", "PlottedValue_2",
         {Measure("PlottedValue", "max(x)"), Measure("PlottedValue_2", "mean(x)")}, {Measure("PlottedValue", "max(x)")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        AddSourceMeasure("PlottedValue", row.existing);
        CItemsDrag drag = DragOfPrototypes({{source, "PlottedValue", "mean(x)"}});
        qel_CCommand* command = DropPrototypes(drag);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->Do(true));
        EXPECT_EQ(Text(static_cast<vl_CBecomeProtoMeasuresCollectionCmd*>(command)->GetMeasureName()),
                  row.measureName);
        EXPECT_EQ(SourceMeasures(), row.measures);
        EXPECT_EQ(Column(Cases(*target), row.measureName), std::vector<double>(5, 5.5));
        document.GetUndoHistory().Undo();
        EXPECT_EQ(SourceMeasures(), row.afterUndo);
        TearDown();
    }
}

// No command, and nothing changed, for a drag without entries, an entry without a formula,
// and a prototype of the target itself or of a collection fed by it (with the note).
TEST_F(VlProtoMeasureDrop, RefusesEmptyAndCircularPrototypes)
{
    vl_CCollectionComponent* fed = nullptr;
    Derive<vl_CSamplerModel>(*target, &fed);
    const std::string note = "note: The destination collection cannot collect measures from the specified source "
                             "collection because the source collection already depends on the destination "
                             "collection.\nTry dragging to a new collection.";
    const struct {
        const char* name;
        std::vector<std::tuple<vl_CCollectionComponent*, const char*, const char*>> entries;
        std::vector<std::string> alerts;
    } rows[] = {
        {"no entries", {}, {}},
        {"an empty formula", {{source, "PlottedValue", ""}}, {}},
        {"the target itself", {{target, "PlottedValue", "mean(y)"}}, {note}},
        {"a sample of the target", {{fed, "PlottedValue", "mean(y)"}}, {note}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CAlertRecorder alerts;
        const std::vector<uint8_t> before = DocumentBytes();
        CItemsDrag drag = DragOfPrototypes(row.entries);
        EXPECT_EQ(DropPrototypes(drag), nullptr);
        EXPECT_EQ(alerts.alerts, row.alerts);
        EXPECT_EQ(DocumentBytes(), before);
    }
}
