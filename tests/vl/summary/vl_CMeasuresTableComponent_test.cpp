// The summary table as a document component: its content's layers, the attributes it
// offers as a drag, and the commands that add dropped attributes and remove the selected
// one, with their undo.
#include "vl_CMeasuresTableComponent.h"

#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CTable.h"
#include "qel_CUndoHistory.h"
#include "qel_UKeys.h"
#include "vl_CAttributeFormat.h"
#include "vl_CCellAnalysisOrigin.h"
#include "vl_CEngineContent.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CInternalizeAttForTblCmd.h"
#include "vl_CMTModel.h"
#include "vl_CMTSharedLayout.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresMenuHandler.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CMeasuresTableFrame.h"
#include "qel_UAlerts.h"
#include "qel_UDeferredCalls.h"
#include "vl_CRemoveSelAttrCmd.h"
#include "vl_CSortCategoriesCommand.h"
#include "qel_CMenu.h"
#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"
#include "vl_FakeNumberFormatDialog.h"
#include "vl_SummaryTestSupport.h"
#include "../formulaeditor/views/vl_ScriptedFormulaEditor.h"

#include <memory>
#include <string>

namespace {

// Axis numbers are not selection kinds: in these tests a selected column attribute goes with
// selection kind 1 and a selected row attribute with 2, one more than the axis.
constexpr int32_t kColumns = 0;
constexpr int32_t kRows = 1;
constexpr int32_t kNoPosition = vl_CInternalizeAttForTblCmd::kNoPosition;
const bdl_CStorageSpec kDocumentRead(1, bdl_CStorageSpec::kDocumentKind);

// The history's next undo text.
std::string UndoText(const qel_CUndoHistory& history)
{
    // The history gives both texts in one call. The redo text is not needed here.
    qel_CString undo, redo;
    history.GetUndoRedoTexts(undo, redo);
    return undo;
}

// Reads the bytes as a drop's data.
struct SDropped {
    explicit SDropped(std::string data)
        : bytes(std::move(data)), sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size())),
          stream(sink, true)
    {
    }
    // The order of these members matters. The sink is built on the address of the string's data
    // and the stream on the sink, so the string has to be constructed first and destroyed last.
    // The object is used where it is made, since a copy's sink would still point at the old
    // string.
    std::string bytes;
    qel_CMemorySink sink;
    qel_CReadStream stream;
};

// A component that offers the test source's cases, as a collection does.
class CSourceContent : public vl_CContent {
public:
    // The source does not derive anything from its cases, so the same node serves as the data it
    // reads and the data it offers.
    explicit CSourceContent(vl_CCaseDataNode* node) : mNode(node) {}
    vl_CCaseDataNode* GetCaseDataNode() const override { return mNode; }
    vl_CCaseDataNode* GetOutputNode() const override { return mNode; }

private:
    // Borrowed: this class never deletes the node.
    vl_CCaseDataNode* mNode;
};

class CSourceComponent : public vl_CComponent {
public:
    CSourceComponent(bdl_MComponentOwner* owner, vl_CCaseDataNode* node) : vl_CComponent(owner), mNode(node) {}
    qel_FourCC GetArchiveID() const override { return qel_FourChar("tSrc"); }
    qel_FourCC GetFrameClassID() const override { return qel_FourChar("tSrF"); }
    vl_CCaseDataNode* GetOutputNode() const override { return mNode; }

protected:
    // Component and content share one node pointer, so asking either of them for the output gives
    // the same cases.
    std::unique_ptr<bdl_CContent> MakeContent() override { return std::make_unique<CSourceContent>(mNode); }

private:
    vl_CCaseDataNode* mNode;
};

// Holds the modifier keys the test presses.
class CKeys : public qel_MKeyboardState {
public:
    // The bits are read when the question is asked, so a test can change the held keys at any time
    // after the fixture is built.
    uint32_t GetCurrentKeyModifiers() const override { return bits; }
    uint32_t bits = 0;

private:
    qel_StInstalled<qel_MKeyboardState> mInstalled{this};
};

// A document with the source component and one summary table.
class VlMeasuresTable : public vl_CSummaryTest {
protected:
    // The base is set up first, then the source component, then the table. The container interface
    // is global and outlives a single test, so it is installed only when none is there yet.
    void SetUp() override
    {
        vl_CSummaryTest::SetUp();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        // The three attributes are parallel over five cases: case 0 is F, no, 160 and case 1 is M,
        // yes, 180. The counts expected further down follow from these rows. Texts lead to a
        // categorical axis and numbers to a numeric one unless a key says otherwise.
        sex = cases.AddTexts("Sex", {"F", "M", "F", "M", "F"});
        smoker = cases.AddTexts("Smoker", {"no", "yes", "yes", "no", "no"});
        height = cases.AddNumbers("Height", {160, 180, 165, 175, 170});
        auto made = std::make_unique<CSourceComponent>(&document, &cases);
        made->Initialize();
        // The document takes over the component, and the fixture keeps only a plain pointer to it
        // for making drags.
        source = static_cast<CSourceComponent*>(document.AddNewComponent(std::move(made)));
        table = MakeTable();
    }
    // Adds one more table to the same document at each call. All of them share its undo history,
    // so a test that makes several tables compares record counts or texts with those before the
    // step.
    vl_CMeasuresTableComponent* MakeTable()
    {
        auto made = std::make_unique<vl_CMeasuresTableComponent>(&document);
        made->Initialize();
        return static_cast<vl_CMeasuresTableComponent*>(document.AddNewComponent(std::move(made)));
    }
    // Follows the table pointer. A test that assigns a new table also redirects Drop, Names and
    // this method, but not a menu handler made earlier.
    vl_CMTModel& Model() const { return table->GetMeasuresContent()->GetModel(); }
    // The bytes of a drag of the attributes, from the component.
    static std::string Dragged(const bdl_CComponent& from, std::initializer_list<vl_CAttributeReference> attributes)
    {
        // Pairs each attribute with a reference to the component the drag comes from. An empty
        // list still writes a valid format, with no entries.
        vl_CAttributeFormat format;
        bdl_CComponentReference reference;
        from.GetReference(reference);
        for (const vl_CAttributeReference& attribute : attributes)
            format.AddEntry(reference, attribute);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        format.Write(stream);
        return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
    }
    // Drops the attributes of the source on the axis at the position; answers whether
    // a step was recorded.
    bool Drop(std::initializer_list<vl_CAttributeReference> attributes, int32_t axis,
              int32_t position = kNoPosition)
    {
        // Must stay alive until the command has been made, since the stream below is a reference
        // into it.
        SDropped streamDrop(Dragged(*source, attributes));
        qel_CReadStream& stream = streamDrop.stream;
        std::unique_ptr<vl_CInternalizeAttForTblCmd> command =
            vl_CInternalizeAttForTblCmd::Make(&document, *table, nullptr, stream, axis, position);
        if (command == nullptr)
            return false;
        // With false the command stays with the unique_ptr, which is what allows DidChange to be
        // asked afterwards. The commands made with a bare new are run with true instead.
        command->Do(false);
        return command->DidChange();
    }
    std::vector<std::string> Names(int32_t axis) const
    {
        std::vector<std::string> names;
        // The count is asked for in each round and the names are taken in axis order, so comparing
        // the vectors checks positions too.
        for (int32_t i = 0; i < Model().GetAnalysis()->GetAttributeCount(axis); ++i) {
            qel_CString name;
            Model().GetAnalysis()->GetAttributeName(axis, i, name);
            names.push_back(name);
        }
        return names;
    }

    bdl_MDocument document{bdl_CComponentContainer::AllocateOwnerID()};
    vl_CSummarySource cases{std::vector<double>{1, 2, 3, 4, 5}};
    vl_CAttributeReference sex, smoker, height;
    // Both components belong to the document. These pointers are for access only.
    CSourceComponent* source = nullptr;
    vl_CMeasuresTableComponent* table = nullptr;
    CKeys keys;
};

}  // namespace

TEST_F(VlMeasuresTable, DroppedAttributesArePlacedAsOneStepEach)
{
    // A new table: no source, the drop prompt, one empty cell.
    EXPECT_FALSE(Model().HasCaseSource());
    EXPECT_EQ(Model().GetCellTable().GetColumnCount(), 1);
    // The first drop does two things in one step: it gives the table its source and places the
    // attribute.
    ASSERT_TRUE(Drop({sex}, kRows));
    EXPECT_TRUE(Model().HasCaseSource());
    EXPECT_EQ(table->GetMeasuresContent()->GetSourceComponent().GetComponentID(), source->GetID());
    EXPECT_EQ(Names(kRows), (std::vector<std::string>{"Sex"}));
    EXPECT_EQ(UndoText(document.GetUndoHistory()), "&Undo Add Attribute");
    // Two attributes onto the columns: both appended; the drop of the same again records
    // nothing.
    ASSERT_TRUE(Drop({smoker, height}, kColumns));
    // Height is numeric data, but it joins Smoker on the columns in the same drop and keeps the
    // dropped order.
    EXPECT_EQ(Names(kColumns), (std::vector<std::string>{"Smoker", "Height"}));
    const int32_t records = document.GetUndoHistory().CountRecords();
    EXPECT_FALSE(Drop({smoker}, kColumns));
    EXPECT_EQ(document.GetUndoHistory().CountRecords(), records);
    // Onto a position: the first dropped replaces the attribute there.
    ASSERT_TRUE(Drop({sex}, kColumns, 1));
    // Position 1 held Height, which Sex replaces. That Sex is also on the rows does not stop it,
    // as a repeated drop is refused only on the axis that already has the attribute.
    EXPECT_EQ(Names(kColumns), (std::vector<std::string>{"Smoker", "Sex"}));

    // One undo per drop; the first one's also takes the source away.
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Names(kColumns), (std::vector<std::string>{"Smoker", "Height"}));
    document.GetUndoHistory().Undo();
    EXPECT_TRUE(Names(kColumns).empty());
    document.GetUndoHistory().Undo();
    EXPECT_TRUE(Names(kRows).empty());
    EXPECT_FALSE(Model().HasCaseSource());
    // A single redo brings back only the first drop, and with it the source that the last undo had
    // removed.
    document.GetUndoHistory().Redo();
    EXPECT_EQ(Names(kRows), (std::vector<std::string>{"Sex"}));
    EXPECT_TRUE(Model().HasCaseSource());
}

TEST_F(VlMeasuresTable, TheKindComesFromTheKeysThenTheData)
{
    // Table: keys held, attribute, the kind chosen and the axis kind it gives.
    struct SRow {
        const char* name;
        uint32_t keys;
        const vl_CAttributeReference& attribute;
        // 0 is numeric and 1 is categorical. The command's choice and the axis kind of the
        // finished table use the same numbers.
        int32_t choice;
    };
    const SRow rows[] = {{"numbers: numeric", 0, height, 0},
                         {"texts: categorical", 0, sex, 1},
                         {"Shift: categorical numbers", kShiftKeyBit, height, 1},
                         {"Option: numeric texts", kOptionKeyBit, sex, 0},
                         {"Shift wins over Option", kShiftKeyBit | kOptionKeyBit, height, 1}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The choice is compared before Do runs, so the keys have to be set before the command is
        // made.
        keys.bits = row.keys;
        SDropped streamDrop(Dragged(*source, {row.attribute}));
        qel_CReadStream& stream = streamDrop.stream;
        // A new table for each row keeps the axis empty, so its kind comes from this drop and not
        // from an attribute placed by an earlier row.
        vl_CMeasuresTableComponent* fresh = MakeTable();
        std::unique_ptr<vl_CInternalizeAttForTblCmd> command =
            vl_CInternalizeAttForTblCmd::Make(&document, *fresh, nullptr, stream, kColumns, kNoPosition);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetKindChoice(), row.choice);
        command->Do(false);
        EXPECT_EQ(fresh->GetMeasuresContent()->GetModel().GetAxisKind(kColumns), row.choice);
    }
}

TEST_F(VlMeasuresTable, RefusesEmptyDropsAndItsOwnDerivatives)
{
    // No attribute at all.
    SDropped streamDrop(Dragged(*source, {}));
    qel_CReadStream& stream = streamDrop.stream;
    EXPECT_EQ(vl_CInternalizeAttForTblCmd::Make(&document, *table, nullptr, stream, kRows, kNoPosition), nullptr);
    // The table itself as a source would read from itself.
    ASSERT_TRUE(Drop({sex}, kRows));
    // The drag names the table as its origin, although the attribute itself belongs to the
    // source's cases. Make accepts it, so the refusal shows only in DidChange after Do.
    SDropped ownStreamDrop(Dragged(*table, {sex}));
    qel_CReadStream& ownStream = ownStreamDrop.stream;
    // An attribute dragged out of the table stands for the source's: already placed.
    std::unique_ptr<vl_CInternalizeAttForTblCmd> command =
        vl_CInternalizeAttForTblCmd::Make(&document, *table, nullptr, ownStream, kRows, kNoPosition);
    ASSERT_NE(command, nullptr);
    command->Do(false);
    EXPECT_FALSE(command->DidChange());
}

TEST_F(VlMeasuresTable, RemovingTheSelectedAttributeUndoesToItsPlaceAndKind)
{
    // Both attributes arrive in one step. Sex is first, so undoing its removal has to insert it
    // before Smoker and not append it.
    ASSERT_TRUE(Drop({sex, smoker}, kRows));
    vl_CMTSharedLayout& shared = Model().GetSharedLayout();
    // A selected attribute is described by two settings: the kind, 2 for the rows, and a flag for
    // its index and axis.
    shared.SetSelectionKind(2);
    shared.SetAttributeFlag(0, kRows, true);
    (new vl_CRemoveSelAttrCmd(&document, Model()))->Do(true);
    EXPECT_EQ(Names(kRows), (std::vector<std::string>{"Smoker"}));
    EXPECT_EQ(UndoText(document.GetUndoHistory()), "&Undo Remove Attribute");
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Names(kRows), (std::vector<std::string>{"Sex", "Smoker"}));
    // The kind is checked as well as the names, since the restored axis has to be categorical (1)
    // again.
    EXPECT_EQ(Model().GetAxisKind(kRows), 1);
    document.GetUndoHistory().Redo();
    EXPECT_EQ(Names(kRows), (std::vector<std::string>{"Smoker"}));
    // Nothing selected: nothing removed.
    (new vl_CRemoveSelAttrCmd(&document, Model()))->Do(true);
    EXPECT_EQ(Names(kRows), (std::vector<std::string>{"Smoker"}));
}

TEST_F(VlMeasuresTable, ASelectedHeaderAttributeIsOfferedAsADragAndAsText)
{
    const bdl_CStorageSpec drag(0, vl_CAnalysisTableContent::kAttributeKind);
    const bdl_CStorageSpec text(0, vl_CAnalysisTableContent::kTextKind);
    vl_CMeasuresTableContent& content = *table->GetMeasuresContent();
    // Asked for before any attribute is dropped, so this covers the case of an empty table.
    EXPECT_EQ(content.GetSizeForStorage(drag), 0) << "nothing selected, nothing written";
    ASSERT_TRUE(Drop({sex}, kColumns));
    Model().GetSharedLayout().SetSelectionKind(1);
    Model().GetSharedLayout().SetAttributeFlag(0, kColumns, true);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    // Written with the selection in place. The same selection then serves for the text form below,
    // which is just the attribute's name.
    content.WriteForStorage(stream, drag);
    const std::string bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    SDropped written(bytes);
    qel_CReadStream& read = written.stream;
    vl_CAttributeFormat format;
    format.Read(read);
    ASSERT_EQ(format.GetCount(), 1);
    bdl_CComponentReference from;
    vl_CAttributeReference attribute;
    format.GetEntry(0, from, attribute);
    // The drag names the component that owns the cases, not the table it was dragged from, so a
    // drop elsewhere reads from the source itself.
    EXPECT_EQ(from.GetComponentID(), source->GetID()) << "named with the table's source";
    EXPECT_EQ(attribute.GetName(), "Sex");
    qel_CDequeSink textSink;
    qel_CWriteStream textStream(textSink, true);
    content.WriteForStorage(textStream, text);
    EXPECT_EQ(std::string(textSink.GetBytes().begin(), textSink.GetBytes().end()), "Sex");
}

TEST_F(VlMeasuresTable, TheContentStreamsItsNodeAndModelAndComesBackAttached)
{
    ASSERT_TRUE(Drop({sex}, kRows));
    ASSERT_TRUE(Drop({smoker}, kColumns));
    vl_CMeasuresTableContent& content = *table->GetMeasuresContent();
    const qel_Bytes bytes = qel_WrittenBytes(content);
    // Four layers, base first: 'QCnt', 'VlCn', 'ATCn' (the node), 'MTcn' (the model).
    ASSERT_GT(bytes.size(), 28u);
    // The stream opens with a four-byte layer count. Then comes one header of six bytes per layer,
    // a four-character id and a two-byte length, so four layers take 4 + 4 * 6 = 28 bytes.
    EXPECT_EQ(qel_Bytes(bytes.begin(), bytes.begin() + 4), qel_HexBytes("0000 0004"));
    const char* ids[] = {"QCnt", "VlCn", "ATCn", "MTcn"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(ids[i]);
        const auto at = bytes.begin() + 4 + 6 * i;
        EXPECT_EQ(std::string(at, at + 4), ids[i]);
    }
    // The first header starts at byte 4 and its id takes four bytes, so its length stands at bytes
    // 8 and 9.
    EXPECT_EQ(qel_Bytes(bytes.begin() + 8, bytes.begin() + 10), qel_HexBytes("0000")) << "'QCnt' is empty";

    vl_CMeasuresTableComponent* read = MakeTable();
    vl_CMeasuresTableContent& again = *read->GetMeasuresContent();
    qel_ReadObject(again, bytes);
    // Reading restores the layers, and attaching with the document-read purpose follows it. The
    // source, the cell table and the cell text are all checked after this step.
    again.AttachToDocument(kDocumentRead);
    EXPECT_TRUE(again.GetModel().HasCaseSource());
    EXPECT_EQ(again.GetModel().GetCellTable().GetColumnCount(), 2);
    EXPECT_EQ(again.GetModel().GetCellTable().GetRowCount(), 2);
    qel_CString text;
    again.GetModel().GetAnalysis()->GetCellText(qel_STableCell(0, 0), 0, text);
    // Cell (0, 0) is F by "no". Cases 0 and 4 match, so count() shows 2. A wrong source or a lost
    // column attribute would give another number.
    EXPECT_EQ(text, "2");
    // Attaching must not change what is stored, so writing the attached content gives the bytes it
    // was read from.
    EXPECT_EQ(qel_WrittenBytes(again), bytes);
    vl_ExpectEveryCutRefused<vl_CMeasuresTableContent>(bytes, [] {
        return std::make_unique<vl_CMeasuresTableContent>(nullptr);
    });
}

namespace {

// Answers text entries with the next scripted answer (none left: cancelled) and records
// prompts and alerts.
class CScriptedAlerts : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind, const qel_CString& text) override { alerts.push_back(text); }
    bool AskForText(const qel_CString& prompt, qel_CString& text, int32_t) override
    {
        // The prompt is recorded before the answers are looked at, so a cancelled question is
        // recorded too. In that case the text is left as the caller passed it.
        prompts.push_back(prompt);
        if (answers.empty())
            return false;
        text = answers.front();
        // Each answer is used once, in the order the test listed them.
        answers.erase(answers.begin());
        return true;
    }
    std::vector<std::string> answers, prompts, alerts;

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

// The stored form of a typed formula.
std::string Stored(const std::string& text)
{
    // The typed text goes through the formula's own parser. Tests can then write formulas as a
    // user would and compare them with what the analysis stores.
    vl_CFormula formula;
    formula.TypeTextClassic(text);
    return formula.GetText();
}

// The stored forms of the typed formulas.
std::vector<std::string> StoredAll(std::initializer_list<const char*> texts)
{
    std::vector<std::string> out;
    for (const char* text : texts)
        out.push_back(Stored(text));
    return out;
}

class VlMeasuresMenu : public VlMeasuresTable {
protected:
    void SetUp() override
    {
        // The table has to exist first, because the handler is tied to that one table. A test that
        // switches to another table has to make a new handler too.
        VlMeasuresTable::SetUp();
        handler = std::make_unique<vl_CMeasuresMenuHandler>(&document, frame, *table);
    }
    std::vector<std::string> Formulas() const
    {
        std::vector<std::string> texts;
        for (int16_t i = 0; i < Model().GetAnalysis()->GetFormulaCount(); ++i)
            texts.push_back(Model().GetAnalysis()->GetFormula(i)->GetText());
        return texts;
    }
    std::string Enabled() const
    {
        // One digit per command in the order of the list, so a single comparison shows the whole
        // state. "1001" means that the first and the last command are enabled.
        std::string out;
        for (const int32_t command : {10216, 10217, 10218, 10221})
            out += handler->IsCommandEnabled(command) ? "1" : "0";
        return out;
    }

    vl_CMeasuresTableFrame frame{nullptr};
    std::unique_ptr<vl_CMeasuresMenuHandler> handler;
    CScriptedAlerts alerts;
    CScriptedFormulaEditor editor;
    // The table's texts with the formula editor's and the names users type for functions.
    vl_CProgramListsScope editorTexts{{768, 769, 772, 773, 774, 775, 1155, 1156, 1169, 1170, 1171, 1408},
                                      {21506, 21580}};
};

}  // namespace

TEST_F(VlMeasuresMenu, EnablesItsCommandsForTheTableAsItIs)
{
    // Add Formula, Remove Attribute, Add Basic Statistics, Add Five-Number Summary.
    EXPECT_EQ(Enabled(), "1000") << "no numeric attribute for the statistics";
    // A disabled command answers false when it is run, so the caller can tell it did nothing.
    EXPECT_FALSE(handler->DoCommand(vl_CMeasuresMenuHandler::kAddBasicStatistics));
    EXPECT_FALSE(handler->IsCommandEnabled(10219)) << "no categories to sort yet";
    EXPECT_FALSE(handler->IsCommandEnabled(vl_CMeasuresMenuHandler::kCollectCells)) << "no collection yet";
    ASSERT_TRUE(Drop({sex}, kRows));
    Model().GetSharedLayout().SetSelectionKind(2);
    Model().GetSharedLayout().SetAttributeFlag(0, kRows, true);
    EXPECT_EQ(Enabled(), "1100") << "the cells count Sex: still nothing for the statistics";
    ASSERT_TRUE(Drop({height}, kColumns));
    // The selection is set again because the drop rebuilt the table and cleared it. Without this,
    // Remove Attribute would show as disabled below.
    Model().GetSharedLayout().SetSelectionKind(2);
    Model().GetSharedLayout().SetAttributeFlag(0, kRows, true);
    EXPECT_EQ(Enabled(), "1111") << "Height by Sex";
    ASSERT_TRUE(handler->DoCommand(vl_CMeasuresMenuHandler::kAddBasicStatistics));
    EXPECT_EQ(Enabled(), "1001") << "the selection went with the rebuild, the statistics are all there";
    // Smoker holds texts and turns the columns categorical although Height is there too. Neither
    // axis is numeric any more, so both statistics commands go off.
    ASSERT_TRUE(Drop({smoker}, kColumns));
    EXPECT_EQ(Enabled(), "1000") << "both axes hold categorical attributes";
    EXPECT_FALSE(handler->DoCommand(vl_CMeasuresMenuHandler::kAddFiveNumberSummary));
}

TEST_F(VlMeasuresMenu, AddsAFormulaFromTheEditorAndUndoesIt)
{
    using Step = CScriptedFormulaEditor::Step;
    ASSERT_TRUE(Drop({sex}, kRows));
    ASSERT_EQ(Formulas(), StoredAll({"count()"}));
    // The editor plays these steps in order: the formula is typed, then accepted.
    editor.script = {Step::Type("mean(Height)"), Step::OK()};
    ASSERT_TRUE(handler->DoCommand(vl_CMeasuresMenuHandler::kAddFormula));
    ASSERT_EQ(editor.runs.size(), 1u);
    EXPECT_EQ(editor.runs[0].title, "Create Summary Formula");
    // The prompt numbers the formula that is about to be made. count() is the first one, so this
    // is S2.
    EXPECT_EQ(editor.runs[0].prompt, "S2 =");
    EXPECT_EQ(editor.runs[0].openedText, "");
    EXPECT_EQ(Formulas(), StoredAll({"count()", "mean(Height)"}));
    EXPECT_EQ(UndoText(document.GetUndoHistory()), "&Undo Formula Change");

    // Edits that end without a formula record nothing and leave no formula behind: the
    // editor cancelled, accepted empty, a refused formula (the window stays open and says
    // why), and a formula applied, then emptied and accepted. Apply, then Cancel, keeps it.
    const std::string caseFree = "Case attributes here must occur inside \nfunctions such as max or mean.";
    const std::string unknown = "Summary table formulas may only use case\n attributes inside summary functions.";
    struct SRow {
        const char* name;
        // The steps to play. A refused formula leaves the window open, so those rows need a Cancel
        // at the end to close it.
        std::deque<Step> script;
        std::vector<std::string> refusals;
        bool adds;
    };
    // The last two rows differ only after Apply. Emptying the text and accepting takes the applied
    // max back out, while Cancel ends the editing and keeps the applied min as one recorded step.
    const SRow rows[] = {
        {"cancelled", {Step::Cancel()}, {}, false},
        {"accepted empty", {Step::OK()}, {}, false},
        {"a bare case attribute", {Step::Type("Height"), Step::OK(), Step::Cancel()}, {caseFree}, false},
        {"an unknown name", {Step::Type("mean(Weight)"), Step::Apply(), Step::Cancel()}, {unknown}, false},
        {"applied, then emptied", {Step::Type("max(Height)"), Step::Apply(), Step::Type(""), Step::OK()}, {}, false},
        {"applied, then cancelled", {Step::Type("min(Height)"), Step::Apply(), Step::Cancel()}, {}, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The history carries over from row to row, so the expected count is relative to the one
        // before the command.
        const int32_t records = document.GetUndoHistory().CountRecords();
        editor.script = row.script;
        // Refusals pile up in the editor and are cleared for each row. The runs are not cleared,
        // which is why the prompt is read from the last one.
        editor.refusals.clear();
        ASSERT_TRUE(handler->DoCommand(vl_CMeasuresMenuHandler::kAddFormula));
        // An empty script shows that the editor stayed open for all the steps. One that closed
        // early would leave some unplayed.
        EXPECT_TRUE(editor.script.empty());
        // S3 in each row, because a row that adds a formula is undone before the next one starts
        // with two formulas again.
        EXPECT_EQ(editor.runs.back().prompt, "S3 =");
        EXPECT_EQ(editor.refusals, row.refusals);
        EXPECT_EQ(Formulas().size(), row.adds ? 3u : 2u);
        EXPECT_EQ(document.GetUndoHistory().CountRecords(), records + (row.adds ? 1 : 0));
        if (row.adds)
            document.GetUndoHistory().Undo();
        EXPECT_EQ(Formulas(), StoredAll({"count()", "mean(Height)"}));
    }
    EXPECT_TRUE(alerts.alerts.empty()) << "refusals stay in the editor";

    // The row that added a formula has already undone it, so the next step back is the
    // mean(Height) added at the start.
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Formulas(), StoredAll({"count()"}));
    document.GetUndoHistory().Redo();
    EXPECT_EQ(Formulas(), StoredAll({"count()", "mean(Height)"}));
}

TEST_F(VlMeasuresMenu, AddsTheFiveNumberSummaryAndRemovesAnAttributeAsOneStepEach)
{
    ASSERT_TRUE(Drop({height}, kColumns));
    // A numeric attribute alone starts the table with mean(), where a categorical one starts it
    // with count().
    ASSERT_EQ(Formulas(), StoredAll({"mean()"}));
    ASSERT_TRUE(handler->DoCommand(vl_CMeasuresMenuHandler::kAddFiveNumberSummary));
    // The five statistics go after the formula that was there, and a single undo takes them all
    // out again.
    EXPECT_EQ(Formulas(), StoredAll({"mean()", "min()", "Q1()", "median()", "Q3()", "max()"}));
    EXPECT_EQ(UndoText(document.GetUndoHistory()), "&Undo Add Five-Number Summary");
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Formulas(), StoredAll({"mean()"}));

    Model().GetSharedLayout().SetSelectionKind(1);
    Model().GetSharedLayout().SetAttributeFlag(0, kColumns, true);
    ASSERT_TRUE(handler->DoCommand(vl_CMeasuresMenuHandler::kRemoveAttribute));
    EXPECT_FALSE(Model().IsAxisOccupied(kColumns));
    EXPECT_EQ(UndoText(document.GetUndoHistory()), "&Undo Remove Attribute");
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Names(kColumns), (std::vector<std::string>{"Height"}));
}

TEST_F(VlMeasuresTable, ACellsOriginReadFromADocumentFindsItsTableByComponentId)
{
    ASSERT_TRUE(Drop({sex}, kRows));
    // Table: the origin's table id, the attach purpose, whether it binds the table's
    // analysis.
    struct SRow {
        const char* name;
        uint32_t table;
        int16_t purpose;
        // Binding needs both a document read, purpose 1, and an id that leads to a summary table.
        // Each of the other rows breaks just one of these.
        bool binds;
    };
    const SRow rows[] = {{"the summary table", table->GetID(), 1, true},
                         {"not for a document read", table->GetID(), 0, false},
                         {"a component that is not a summary table", source->GetID(), 1, false},
                         {"a component that is gone", 999, 1, false}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Read from a stream, the reference has no owner.
        vl_CCellAnalysisOrigin origin(nullptr, bdl_CComponentReference(0, row.table), nullptr);
        // The owner comes in with the attach call: the reference was made with owner 0 and cannot
        // find a component in the document before that.
        origin.AttachToDocument(document.GetOwnerID(), row.purpose);
        EXPECT_EQ(origin.GetAnalysis(), row.binds ? Model().GetAnalysis() : nullptr);
        // The owner is filled in for purpose 1 even when the id finds no table, so a failed search
        // still leaves the reference tied to this document.
        EXPECT_EQ(origin.GetSourceTable().GetOwnerID(), row.purpose == 1 ? document.GetOwnerID() : 0u);
        EXPECT_EQ(origin.GetItemCount(), 0);
    }
    vl_CCellAnalysisOrigin origin;
    EXPECT_EQ(origin.GetIconID(), 309);
    EXPECT_EQ(origin.GetFullIconID(), 308);
    EXPECT_EQ(origin.GetEmptyIconID(), 310);
}

TEST_F(VlMeasuresTable, TheComponentStreamsEmptyLayersOfItsOwnAfterTheEngineComponent)
{
    const qel_Bytes bytes = qel_WrittenBytes(*table);
    // The layer headers, base first: 'QCmp', 'DCmp' (the name), 'ATcm' and 'StTb', both
    // empty.
    ASSERT_GT(bytes.size(), 28u);
    EXPECT_EQ(qel_Bytes(bytes.begin(), bytes.begin() + 4), qel_HexBytes("0000 0004"));
    const char* ids[] = {"QCmp", "DCmp", "ATcm", "StTb"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(ids[i]);
        const auto at = bytes.begin() + 4 + 6 * i;
        EXPECT_EQ(std::string(at, at + 4), ids[i]);
    }
    // Headers start at byte 4 and take six bytes, so 'ATcm' starts at 4 + 2 * 6 = 16 and its
    // length stands at 20. For 'StTb' the two places are 22 and 26.
    EXPECT_EQ(qel_Bytes(bytes.begin() + 20, bytes.begin() + 22), qel_HexBytes("0000"));
    EXPECT_EQ(qel_Bytes(bytes.begin() + 26, bytes.begin() + 28), qel_HexBytes("0000"));
    vl_CMeasuresTableComponent* read = MakeTable();
    qel_ReadObject(*read, bytes);
    // The second table starts with an id and state of its own. Equal bytes show that reading
    // brought back what this component stores.
    EXPECT_EQ(qel_WrittenBytes(*read), bytes);
    EXPECT_EQ(table->GetFrameClassID(), qel_FourChar("MeTF"));
    qel_CString name;
    table->GetDisplayName(name, 0);
    EXPECT_EQ(name, "Summary Table");
}

namespace {

// The category names the header shows along the axis, in order.
std::vector<std::string> Categories(const vl_CMTModel& model, int32_t axis)
{
    std::vector<std::string> names;
    const vl_CMeasuresAnalysis& analysis = *model.GetAnalysis();
    for (int32_t i = 0; i < analysis.GetCategoryCount(axis); ++i) {
        qel_CString name;
        // The category index is the second coordinate of a row header and the first of a column
        // header. The other coordinate is 1 in both cases.
        analysis.GetHeaderText(axis, axis == kRows ? qel_STableCell(1, i) : qel_STableCell(i, 1), name);
        names.push_back(name);
    }
    return names;
}

}  // namespace

TEST_F(VlMeasuresMenu, SortsOnlyATableWithOneCategoricalAxisToChoose)
{
    // Each shape of the table against the sort target (axis, attribute, attribute across)
    // and the formula: no attributes; one categorical axis alone and beside a numeric
    // one; two categorical axes without and with a selection; a selected numeric
    // attribute (the other axis is sorted); two attributes on one axis; two formulas
    // with none and with one selected.
    struct SRow {
        const char* name;
        // Dropped one at a time in this order, because each attribute has its own axis.
        std::vector<std::pair<vl_CAttributeReference, int32_t>> drops;
        int32_t selectedAxis;  // -1: nothing selected
        int32_t extraFormulas;
        int32_t selectedFormula;  // -1: none
        vl_CSortCategoriesCommand::STarget target;
        int16_t formula;
    };
    // A target of -1 in all parts means that no single axis can be chosen. With Sex on the rows
    // and Height across, the target is rows, index 0, across 0. The formula is a separate
    // question: that table has count() and mean(), so it stays -1 until one is selected, while a
    // lone formula is taken without selection.
    const SRow rows[] = {
        {"empty table, no formula", {}, -1, 0, -1, {-1, -1, -1}, -1},
        {"rows only", {{sex, kRows}}, -1, 0, -1, {kRows, 0, -1}, 0},
        {"rows by a numeric column, count() and mean()", {{sex, kRows}, {height, kColumns}}, -1, 0, -1,
         {kRows, 0, 0}, -1},
        {"rows by a numeric column, mean() selected", {{sex, kRows}, {height, kColumns}}, -1, 0, 1, {kRows, 0, 0},
         1},
        {"two categorical axes", {{sex, kRows}, {smoker, kColumns}}, -1, 0, -1, {-1, -1, -1}, 0},
        {"two categorical axes, columns selected", {{sex, kRows}, {smoker, kColumns}}, kColumns, 0, -1,
         {kColumns, 0, -1}, 0},
        {"numeric columns selected", {{sex, kRows}, {height, kColumns}}, kColumns, 0, 0, {kRows, 0, 0}, 0},
        {"two attributes on the rows", {{sex, kRows}, {smoker, kRows}}, -1, 0, -1, {-1, -1, -1}, 0},
        {"two formulas, none selected", {{sex, kRows}}, -1, 1, -1, {kRows, 0, -1}, -1},
        {"two formulas, the second selected", {{sex, kRows}}, -1, 1, 1, {kRows, 0, -1}, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        table = MakeTable();
        // The handler of the previous row still points at the previous table, so it is replaced
        // together with the table.
        handler = std::make_unique<vl_CMeasuresMenuHandler>(&document, frame, *table);
        for (const auto& [attribute, axis] : row.drops)
            ASSERT_TRUE(Drop({attribute}, axis));
        for (int32_t i = 0; i < row.extraFormulas; ++i)
            Model().GetAnalysis()->AddFormulaFromList(vl_CMeasuresAnalysis::kTextsList, 10);  // mean()
        // Formulas are selected only after the drops and additions, since index 1 does not exist
        // before them.
        if (row.selectedFormula != -1)
            Model().GetAnalysis()->SelectFormula(static_cast<int16_t>(row.selectedFormula));
        // The attribute is selected last because a drop rebuilds the table and loses the
        // selection.
        if (row.selectedAxis != -1) {
            Model().GetSharedLayout().SetSelectionKind(row.selectedAxis == kRows ? 2 : 1);
            Model().GetSharedLayout().SetAttributeFlag(0, row.selectedAxis, true);
        }
        const vl_CSortCategoriesCommand::STarget target = vl_CSortCategoriesCommand::FindSortTarget(Model());
        // Compared as one vector, so a failure prints all three parts of the target together.
        EXPECT_EQ((std::vector<int32_t>{target.axis, target.index, target.second}),
                  (std::vector<int32_t>{row.target.axis, row.target.index, row.target.second}));
        EXPECT_EQ(vl_CSortCategoriesCommand::FindSortFormula(Model()), row.formula);
        // The command needs both an axis and a formula. Two categorical axes with a single formula
        // still leave it disabled.
        EXPECT_EQ(handler->IsCommandEnabled(vl_CMeasuresMenuHandler::kSortCategories),
                  row.target.axis != -1 && row.formula != -1);
    }
}

TEST_F(VlMeasuresMenu, SortsCategoriesByTheFormulaAsOneUndoableStep)
{
    // count(): F 3, M 2 on the rows; no 3, yes 2 on the columns.
    ASSERT_TRUE(Drop({sex}, kRows));
    ASSERT_EQ(Categories(Model(), kRows), (std::vector<std::string>{"F", "M"}));
    ASSERT_TRUE(handler->DoCommand(vl_CMeasuresMenuHandler::kSortCategories));
    // The order is ascending by value: M with 2 comes before F with 3.
    EXPECT_EQ(Categories(Model(), kRows), (std::vector<std::string>{"M", "F"}));
    qel_CString count;
    // The first cell belongs to the first category shown. It reads 3 for F before the sort and has
    // to read 2 for M now.
    Model().GetAnalysis()->GetCellText(qel_STableCell(0, 0), 0, count);
    EXPECT_EQ(count, "2") << "the cells follow their categories";
    EXPECT_EQ(UndoText(document.GetUndoHistory()), "&Undo Sort Categories By Formula Value");
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Categories(Model(), kRows), (std::vector<std::string>{"F", "M"}));
    Model().GetAnalysis()->GetCellText(qel_STableCell(0, 0), 0, count);
    EXPECT_EQ(count, "3");
    document.GetUndoHistory().Redo();
    EXPECT_EQ(Categories(Model(), kRows), (std::vector<std::string>{"M", "F"}));

    // The selected column attribute is sorted; the rows keep their order.
    ASSERT_TRUE(Drop({smoker}, kColumns));
    ASSERT_EQ(Categories(Model(), kColumns), (std::vector<std::string>{"no", "yes"}));
    EXPECT_FALSE(handler->DoCommand(vl_CMeasuresMenuHandler::kSortCategories)) << "two axes, nothing selected";
    Model().GetSharedLayout().SetSelectionKind(1);
    Model().GetSharedLayout().SetAttributeFlag(0, kColumns, true);
    ASSERT_TRUE(handler->DoCommand(vl_CMeasuresMenuHandler::kSortCategories));
    // count() gives 3 for "no" and 2 for "yes", so ascending order swaps the columns.
    EXPECT_EQ(Categories(Model(), kColumns), (std::vector<std::string>{"yes", "no"}));
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Categories(Model(), kColumns), (std::vector<std::string>{"no", "yes"}));
}

TEST_F(VlMeasuresMenu, FormatNumbersChangesTheSelectedFormulaOrTheWholeTable)
{
    ASSERT_TRUE(handler->IsCommandEnabled(vl_CMeasuresMenuHandler::kFormatNumbers)) << "even on an empty table";
    // Collects three numbers: the digits of formula 0, of formula 1, and of the table's own
    // format. Comparing them together shows whether a change reached more than it should.
    const auto digits = [this] {
        const vl_CMeasuresAnalysis& analysis = *Model().GetAnalysis();
        return std::vector<int32_t>{
            qel_UFormatProperties::GetFormatDigits(analysis.GetCellFormat(qel_STableCell(), 0)),
            qel_UFormatProperties::GetFormatDigits(analysis.GetCellFormat(qel_STableCell(), 1)),
            qel_UFormatProperties::GetFormatDigits(analysis.GetFormatList())};
    };

    // Table: the selected formula (-1 none), the dialog's choice, the digits of formula 0,
    // formula 1 and the whole table afterwards, and whether a step was recorded.
    struct SRow {
        const char* name;
        int32_t formula;
        qel_FourCC notation;
        int32_t digits;
        std::vector<int32_t> after;
        bool recorded;
    };
    // The table starts with 6 digits throughout. Without a selection the change reaches both
    // formulas and the table's format, {2, 2, 2}. With formula 1 selected only the middle number
    // moves, {6, 0, 6}. Choosing the format already in use, dynamic with 6 digits, records no
    // step.
    const SRow rows[] = {
        {"the whole table", -1, qel_UFormatProperties::kNotationFixed, 2, {2, 2, 2}, true},
        {"the second formula", 1, qel_UFormatProperties::kNotationFixed, 0, {6, 0, 6}, true},
        {"the same format", 0, qel_UFormatProperties::kNotationDynamic, 6, {6, 6, 6}, false},
        {"scientific", 0, qel_UFormatProperties::kNotationScientific, 15, {15, 6, 6}, true},
    };
    vl_CFakeNumberFormatDialog dialog;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        table = MakeTable();
        handler = std::make_unique<vl_CMeasuresMenuHandler>(&document, frame, *table);
        // Height brings mean() as formula 0, so the count() added next is formula 1. The rows'
        // indexes depend on this order.
        ASSERT_TRUE(Drop({height}, kColumns));
        Model().GetAnalysis()->AddFormulaFromList(vl_CMeasuresAnalysis::kTextsList, 9);  // count()
        ASSERT_EQ(digits(), (std::vector<int32_t>{6, 6, 6}));
        // -1 leaves no formula selected, which makes the command act on the whole table.
        Model().GetAnalysis()->SelectFormula(static_cast<int16_t>(row.formula));
        const std::string undoBefore = UndoText(document.GetUndoHistory());
        dialog.shown.clear();
        // The answer has to be set before the command runs, since the dialog opens and closes
        // within that call.
        dialog.Choose(row.notation, row.digits);
        // True means that the command was carried out, not that anything changed. The row with the
        // same format expects true as well.
        ASSERT_TRUE(handler->DoCommand(vl_CMeasuresMenuHandler::kFormatNumbers));
        EXPECT_EQ(dialog.shown.size(), 1u);
        EXPECT_EQ(digits(), row.after);
        if (!row.recorded) {
            EXPECT_EQ(UndoText(document.GetUndoHistory()), undoBefore) << "nothing recorded";
            // Nothing was recorded for this row, so an undo here would take back an earlier step.
            continue;
        }
        EXPECT_EQ(UndoText(document.GetUndoHistory()), "&Undo Format Change");
        document.GetUndoHistory().Undo();
        EXPECT_EQ(digits(), (std::vector<int32_t>{6, 6, 6}));
        document.GetUndoHistory().Redo();
        EXPECT_EQ(digits(), row.after);
    }
}

TEST_F(VlMeasuresMenu, FormatNumbersCancelledChangesNothing)
{
    ASSERT_TRUE(Drop({height}, kColumns));
    vl_CFakeNumberFormatDialog dialog;
    dialog.Cancel();
    const int32_t records = document.GetUndoHistory().CountRecords();
    // A cancelled dialog still counts as a handled command. That nothing changed shows in the
    // record count and in the digits.
    ASSERT_TRUE(handler->DoCommand(vl_CMeasuresMenuHandler::kFormatNumbers));
    EXPECT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(document.GetUndoHistory().CountRecords(), records);
    EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(Model().GetAnalysis()->GetFormatList()), 6);
}

TEST_F(VlMeasuresMenu, TheFrameMakesItsSummaryMenu)
{
    // The frame is made without a window, which is enough for it to build its menu.
    vl_CMeasuresTableFrame tableFrame(table, nullptr, qel_CRect(0, 0, 300, 245));
    ASSERT_NE(tableFrame.GetTableMenu(), nullptr);
    // The title "S&ummary" of the menu bar, its mnemonic marker dropped.
    EXPECT_EQ(tableFrame.GetTableMenu()->GetTitle(), "Summary");
    // Without a window there is no menu bar: selecting keeps the menu with the frame.
    tableFrame.SelectHook();
    tableFrame.DeselectHook();
    EXPECT_NE(tableFrame.GetTableMenu(), nullptr);
}

TEST_F(VlMeasuresMenu, UndoingASortAfterTheCasesChangedFindsTheCategoriesAgain)
{
    ASSERT_TRUE(Drop({sex}, kRows));
    ASSERT_TRUE(handler->DoCommand(vl_CMeasuresMenuHandler::kSortCategories));
    ASSERT_EQ(Categories(Model(), kRows), (std::vector<std::string>{"M", "F"}));
    // F 2 and M 3 now: the cells are counted anew, in the sorted order.
    cases.SetText(0, sex, "M");
    // The changed case reaches the table through a deferred call, so the cells are recounted only
    // once the queue has run.
    RunDeferredCallbacks();
    // A new ascending sort would now give F 2 before M 3. The order stays M, F, so changed cases
    // update the numbers but do not sort again.
    EXPECT_EQ(Categories(Model(), kRows), (std::vector<std::string>{"M", "F"}));
    qel_CString count;
    Model().GetAnalysis()->GetCellText(qel_STableCell(0, 0), 0, count);
    EXPECT_EQ(count, "3");
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Categories(Model(), kRows), (std::vector<std::string>{"F", "M"}));
    Model().GetAnalysis()->GetCellText(qel_STableCell(0, 0), 0, count);
    // Undo puts F first but does not bring back its old count. The cell shows 2, counted from the
    // cases as they are now, not the 3 from before the change.
    EXPECT_EQ(count, "2");
    // Redo restores the order the sort produced at the time. Sorting by the present counts would
    // give F, M instead.
    document.GetUndoHistory().Redo();
    EXPECT_EQ(Categories(Model(), kRows), (std::vector<std::string>{"M", "F"}));
}

#include "qel_ExpectThrow.h"
#include "vl_CCollectionForTblCmd.h"
#include "vl_CDataSourceFormat.h"

namespace {

// The 'DCrf' bytes of a drag of the component.
std::string DroppedSource(const bdl_CComponent& component)
{
    bdl_CComponentReference reference;
    component.GetReference(reference);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    vl_CDataSourceFormat::ForWriting(reference, nullptr).Write(stream);
    return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
}

} // namespace

// A collection dropped on the table becomes its source in one step, "&Undo Source Change";
// undo gives back the old source and the table's state, redo the new ones. Dropping the
// source it has again records nothing.
TEST_F(VlMeasuresTable, ADroppedCollectionBecomesTheSourceInOneUndoableStep)
{
    ASSERT_TRUE(Drop({sex}, kRows));
    ASSERT_EQ(Names(kRows), (std::vector<std::string>{"Sex"}));
    // The second source has other cases and no Sex attribute, so it cannot be mistaken for the
    // first.
    vl_CSummarySource otherCases{std::vector<double>{7, 8}};
    otherCases.AddNumbers("Weight", {60, 70});
    auto made = std::make_unique<CSourceComponent>(&document, &otherCases);
    made->Initialize();
    auto* other = static_cast<CSourceComponent*>(document.AddNewComponent(std::move(made)));
    bdl_CComponentReference sourceRef, otherRef;
    source->GetReference(sourceRef);
    other->GetReference(otherRef);
    // False stands for two outcomes: no command was made, or it ran and changed nothing. The
    // caller does not need to tell them apart.
    const auto drop = [&](const bdl_CComponent& component) {
        SDropped dropped(DroppedSource(component));
        std::unique_ptr<vl_CCollectionForTblCmd> command =
            vl_CCollectionForTblCmd::Make(&document, *table, dropped.stream);
        if (command == nullptr)
            return false;
        command->Do(false);
        return command->DidChange();
    };

    EXPECT_FALSE(drop(*source)) << "already the source";
    ASSERT_TRUE(drop(*other));
    vl_CMeasuresTableContent& content = *table->GetMeasuresContent();
    // Checked from both sides, since the new source has to replace the old one and not join it.
    EXPECT_TRUE(content.IsSource(otherRef));
    EXPECT_FALSE(content.IsSource(sourceRef));
    // The node is compared by address, which shows that the table reads the new component's cases
    // and not just that it holds its reference.
    EXPECT_EQ(content.GetSourceNode(), &otherCases);
    qel_CString undo, redo;
    document.GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, qel_CString("&Undo Source Change"));

    document.GetUndoHistory().Undo();
    EXPECT_TRUE(content.IsSource(sourceRef));
    EXPECT_EQ(content.GetSourceNode(), &cases);
    // The table's own state returns with the source: Sex is on the rows again.
    EXPECT_EQ(Names(kRows), (std::vector<std::string>{"Sex"}));
    document.GetUndoHistory().Redo();
    EXPECT_TRUE(content.IsSource(otherRef));
}

// Bytes cut short throw the format error; nothing is made of them.
TEST_F(VlMeasuresTable, ACutDataSourceDropThrows)
{
    // Five bytes hold the four-byte layer count and one byte of the first id, so the header cannot
    // be completed and the error names its start, byte 0.
    SDropped cut(DroppedSource(*source).substr(0, 5));
    QEL_EXPECT_THROW_MSG(vl_CCollectionForTblCmd::Make(&document, *table, cut.stream), qel_XFormatError,
                         "qel_MStreamable: the object header that starts at byte 0 is cut short");
}
