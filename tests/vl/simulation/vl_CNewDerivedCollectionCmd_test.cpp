// The commands that make a new sample, scrambled copy or collection of measures: the new
// collection's origin, name, first run and panel, the undo texts, and undo and redo that
// give the document back byte for byte.
#include "vl_CNewDerivedCollectionCmd.h"

#include "vl_SimulationLayerTestSupport.h"

#include "bdl_CContainerInterface.h"
#include "qel_CDequeSink.h"
#include "qel_CUndoHistory.h"
#include "vl_CCollectionItemCommands.h"
#include "vl_CInspectorState.h"
#include "vl_CMeasuresModel.h"
#include "vl_CSamplerModel.h"
#include "vl_CScramblerModel.h"

namespace {

class VlNewDerivedCollectionCmd : public vl_CSimulationLayerTest {
protected:
    void SetUp() override
    {
        vl_CSimulationLayerTest::SetUp();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        document.ResetContentRoot();
        source = &AddCollection("Dice", Range(10));
        lists.reset();
        lists.emplace(std::initializer_list<int16_t>{581, 1024, 1026});
    }
    void TearDown() override { document.GetUndoHistory().Clear(); }

    template <class C>
    vl_CCollectionComponent& Make()
    {
        return MakeFrom<C>(*source);
    }
    template <class C>
    vl_CCollectionComponent& MakeFrom(vl_CCollectionComponent& from)
    {
        auto* command = new C(&document, &document, nullptr, bdl_CComponentReference(&from));
        EXPECT_TRUE(command->Do(true));
        return dynamic_cast<vl_CCollectionComponent&>(*command->GetComponent());
    }

    // The document as a file holds it (without frames: these tests make none).
    std::vector<uint8_t> DocumentBytes()
    {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        document.WriteDocumentContent(stream, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
        return std::vector<uint8_t>(sink.GetBytes().begin(), sink.GetBytes().end());
    }
    // The bytes with the components block's last-id field set to id: ids are never handed
    // out twice, so undo keeps the one it gave.
    std::vector<uint8_t> WithLastID(std::vector<uint8_t> bytes, uint32_t id)
    {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        document.GetContentRoot()->Write(stream);
        const size_t at = static_cast<size_t>(sink.GetLength());
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(id >> (24 - 8 * i));
        return bytes;
    }

    // The names of the components' collections, in their order.
    static std::vector<std::string> NamesOf(const std::vector<vl_CCollectionComponent*>& components)
    {
        std::vector<std::string> shown;
        for (vl_CCollectionComponent* component : components) {
            qel_CString name;
            Cases(*component).GetName(name);
            shown.push_back(Text(name));
        }
        return shown;
    }

    vl_CCollectionComponent* source = nullptr;
};

} // namespace

// Each command makes a collection with its kind of origin over the source, run once,
// named by the origin (never numbered), its inspector set to the origin's panel.
TEST_F(VlNewDerivedCollectionCmd, MakesARunDerivedCollection)
{
    struct SRow {
        const char* name;
        vl_CCollectionComponent& (VlNewDerivedCollectionCmd::*make)();
        qel_FourCC origin;
        const char* collectionName;
        int32_t cases;
        const char* undoText;
    };
    const SRow rows[] = {
        {"sample", &VlNewDerivedCollectionCmd::Make<vl_CNewSampleCollectionCmd>, vl_CSamplerModel::kClassID,
         "Sample of Dice", 10, "&Undo Create Sample Collection"},
        {"scramble", &VlNewDerivedCollectionCmd::Make<vl_CNewScrambleCollectionCmd>, vl_CScramblerModel::kClassID,
         "Scrambled Dice", 10, "&Undo Create Scrambled Collection"},
        {"measures", &VlNewDerivedCollectionCmd::Make<vl_CNewMeasuresCollectionCmd>, vl_CMeasuresModel::kClassID,
         "Measures from Dice", 0, "&Undo Create Measures Collection"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollectionComponent& made = (this->*row.make)();
        vl_CCollectionContent& content = *made.GetCollectionContent();
        EXPECT_EQ(content.GetOrigin().GetClassID(), row.origin);
        EXPECT_TRUE(content.IsSource(bdl_CComponentReference(source)));
        qel_CString name;
        content.GetCollection().GetName(name);
        EXPECT_EQ(Text(name), row.collectionName);
        // Dice has no measures, so a measures collection records nothing.
        EXPECT_EQ(content.GetCollection().GetCaseCount(), row.cases);
        EXPECT_EQ(content.GetInspectorState()->GetCurrentPanel(), qel_FourChar("OrPn"));
        qel_CString undo, redo;
        document.GetUndoHistory().GetUndoRedoTexts(undo, redo);
        EXPECT_EQ(Text(undo), row.undoText);
    }
    EXPECT_EQ(Column(Cases(*source)), Range(10)) << "the source is untouched";
}

// Undo gives the document back as it was before (only the id handed out stays counted);
// redo,
// from the same seed, gives the document after the command again, byte for byte. Redo puts
// the collection back in the document before its origin runs.
TEST_F(VlNewDerivedCollectionCmd, UndoAndRedoRestoreTheDocument)
{
    const std::vector<uint8_t> before = DocumentBytes();
    vl_CRandomGenerator::Get().Seed(5, 7);
    vl_CCollectionComponent& made = Make<vl_CNewSampleCollectionCmd>();
    const uint32_t id = made.GetID();
    const std::vector<uint8_t> after = DocumentBytes();
    ASSERT_NE(before, after);

    document.GetUndoHistory().Undo();
    EXPECT_EQ(document.FindComponent(id), nullptr);
    EXPECT_EQ(DocumentBytes(), WithLastID(before, id));
    EXPECT_FALSE(made.GetCollectionContent()->HasSource());

    struct CInDocument final : vl_MSimulationRunUI {
        void SetBusy(bool busy) override
        {
            if (busy)
                present.push_back(document->FindComponent(id) != nullptr);
        }
        std::unique_ptr<vl_MSimulationProgress> OpenProgress(const qel_CString&, int32_t) override { return nullptr; }
        bdl_MDocument* document = nullptr;
        uint32_t id = 0;
        std::vector<bool> present;
    } runs;
    runs.document = &document;
    runs.id = id;
    const qel_StInstalled<vl_MSimulationRunUI> installed(&runs);
    vl_CRandomGenerator::Get().Seed(5, 7);
    document.GetUndoHistory().Redo();
    EXPECT_EQ(runs.present, (std::vector<bool>{true}));
    EXPECT_EQ(document.FindComponent(id), &made);
    EXPECT_EQ(DocumentBytes(), after);
}

// A second collection made from the same source is not named as the first: each further
// one takes the smallest free number, and undo and redo keep the names.
TEST_F(VlNewDerivedCollectionCmd, NumbersTheNamesOfFurtherCollectionsFromOneSource)
{
    std::vector<vl_CCollectionComponent*> made;
    made.push_back(&Make<vl_CNewMeasuresCollectionCmd>());
    made.push_back(&Make<vl_CNewMeasuresCollectionCmd>());
    made.push_back(&Make<vl_CNewSampleCollectionCmd>());
    made.push_back(&Make<vl_CNewSampleCollectionCmd>());
    made.push_back(&Make<vl_CNewMeasuresCollectionCmd>());
    const auto names = [&] { return NamesOf(made); };
    const std::vector<std::string> expected{"Measures from Dice", "Measures from Dice 2", "Sample of Dice",
                                            "Sample of Dice 2", "Measures from Dice 3"};
    EXPECT_EQ(names(), expected);
    document.GetUndoHistory().Undo();
    document.GetUndoHistory().Undo();
    document.GetUndoHistory().Redo();
    document.GetUndoHistory().Redo();
    EXPECT_EQ(names(), expected);
}

// Renaming the class renames the collections made from it that bear the names made from
// it, down the chain (a sample, the measures of the sample, numbered or not), and leaves the
// names the user gave. Undo gives every name back, and the document's bytes; redo renames
// again.
TEST_F(VlNewDerivedCollectionCmd, RenamingTheSourceKeepsTheNamesTheUserGave)
{
    vl_CCollectionComponent& sample = Make<vl_CNewSampleCollectionCmd>();
    std::vector<vl_CCollectionComponent*> made{source, &sample};
    for (int i = 0; i < 3; ++i)
        made.push_back(&MakeFrom<vl_CNewMeasuresCollectionCmd>(sample));
    const auto rename = [&](vl_CCollectionComponent& component, const char* name) {
        EXPECT_TRUE((new vl_CRenameDataSourceCommand(&document, Cases(component), name))->Do(true));
    };
    rename(*made[2], "Means n5");
    rename(*made[4], "Means n10");
    const auto names = [&] { return NamesOf(made); };
    const std::vector<std::string> before{"Dice", "Sample of Dice", "Means n5", "Measures from Sample of Dice 2",
                                          "Means n10"};
    ASSERT_EQ(names(), before);
    const std::vector<uint8_t> bytes = DocumentBytes();

    rename(*source, "DiceA");
    const std::vector<std::string> after{"DiceA", "Sample of DiceA", "Means n5", "Measures from Sample of DiceA 2",
                                         "Means n10"};
    EXPECT_EQ(names(), after);
    const std::vector<uint8_t> renamed = DocumentBytes();
    document.GetUndoHistory().Undo();
    EXPECT_EQ(names(), before);
    EXPECT_EQ(DocumentBytes(), bytes);
    document.GetUndoHistory().Redo();
    EXPECT_EQ(names(), after);
    EXPECT_EQ(DocumentBytes(), renamed);

    // A sample the user named keeps its name; the measures named after it follow it.
    rename(sample, "Heights");
    EXPECT_EQ(names()[3], "Measures from Heights 2");
    rename(*source, "Dice");
    EXPECT_EQ(names()[1], "Heights");
}
