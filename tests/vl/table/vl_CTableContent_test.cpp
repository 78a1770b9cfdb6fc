/*
 * Tests a table's content from stored bytes to live connections: how it writes its model, filter,
 * sorter and source reference, reads them back, links them into a chain and derives its status
 * line, menu and text from them. Most tests fill the fixture's collection, wrap it in a source
 * component and bind a table to it, all within one shared document. Reading bytes restores only a
 * reference to the source, so the tests that read call AttachToDocument before they look at the
 * source node. Binding with SetSourceDirect connects the chain at once.
 */
#include "vl_CTableContent.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "ViewTestSupport.h"
#include "qel_CUndoHistory.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CTableComponent.h"
#include "vl_TableComponentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// Compared word for word, both with the refusal text of CanUseSource and with the note shown after
// a refused drop.
constexpr const char* kCircular = "Circular references among objects are not allowed.";
// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class VlTableContent : public CTableDocumentFixture {};

// A reference object (18 bytes): header, the 'CmRf' entry, owner, id.
std::string ReferenceHex(uint32_t owner, uint32_t id)
{
    // The text takes 40 characters and its terminator. It starts with a space so that it can
    // follow other hex text. The 0008 is the length of the two four-byte numbers after it, and 2 +
    // 2 + 4 + 2 + 8 makes the 18 bytes.
    char text[64];
    std::snprintf(text, sizeof text, " 0000 0001 'CmRf' 0008 %08X %08X", owner, id);
    return text;
}

// Joins the parts in the order given, with no padding or separators, so the result can be compared
// byte for byte.
qel_Bytes Concat(std::initializer_list<qel_Bytes> parts)
{
    qel_Bytes all;
    for (const qel_Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
}  // namespace

// The component's own layer is empty, and the content's 'TbCn' layer holds the model, the
// filter, the sorter and the source reference, in that order and each whole.
TEST_F(VlTableContent, WritesTheModelTheNodesAndTheSourceReference)
{
    Fill({"a", "b"}, 3);
    CSourceComponent& source = AddSource();
    vl_CTableComponent& table = AddTable();
    const qel_Bytes componentBytes = qel_WrittenBytes(table);
    const qel_Bytes tail = qel_HexBytes("'TblC' 0000");
    // Searched for rather than compared whole, so the test doesn't depend on the bytes that other
    // layers of the component write around this entry.
    EXPECT_NE(std::search(componentBytes.begin(), componentBytes.end(), tail.begin(), tail.end()), componentBytes.end())
        << "an empty 'TblC' layer entry";

    vl_CTableContent& content = table.GetTableContent();
    content.SetSourceComponent(Ref(source));
    const uint32_t owner = document.GetOwnerID();
    // The parts are written by their own classes, so this test fixes their order and framing but
    // not their inner formats. They are taken after the source is set, to match the state in which
    // the content is written.
    const qel_Bytes model = qel_WrittenBytes(content.GetModel());
    const qel_Bytes filter = qel_WrittenBytes(content.GetFilterNode());
    const qel_Bytes sorter = qel_WrittenBytes(content.GetSorterNode());
    // The last 18 bytes are the source reference that closes the 'TbCn' layer.
    const size_t layer = model.size() + filter.size() + sorter.size() + 18;
    char header[96];
    // Three entries, each a tag and a length. 'QCnt' is empty, and 'VlCn' has 0x15 = 21 bytes: an
    // 18-byte reference and three zero bytes. The 'TbCn' length is printed as four hex digits, so
    // the layer has to stay below 65536 bytes for the header to keep its shape.
    std::snprintf(header, sizeof header, "0000 0003 'QCnt' 0000 'VlCn' 0015 'TbCn' %04zX", layer);
    // The layers' data follows the whole header in the order of its entries. The source is
    // therefore stored twice, once in 'VlCn' and once at the end of 'TbCn'.
    const qel_Bytes expected =
        Concat({qel_HexBytes(header),
                qel_HexBytes(ReferenceHex(owner, source.GetID()) + " 00 0000"),  // 'VlCn': source, no state, no more
                model, filter, sorter, qel_HexBytes(ReferenceHex(owner, source.GetID()))});
    EXPECT_EQ(qel_WrittenBytes(content), expected);

    // Only document storage carries the content.
    for (const auto& [kind, size] : {std::pair{bdl_CStorageSpec::kDocumentKind, expected.size()},
                                     std::pair{qel_FourChar("DCar"), size_t{0}},
                                     std::pair{qel_FourChar("Qtxt"), size_t{0}}}) {  // nothing selected
        SCOPED_TRACE(std::to_string(kind));
        const bdl_CStorageSpec spec(4, kind);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        content.WriteForStorage(stream, spec);
        EXPECT_EQ(sink.GetBytes().size(), size);
        // The announced size has to match the bytes really written for each kind, including the
        // kinds that write nothing.
        EXPECT_EQ(content.GetSizeForStorage(spec), static_cast<int32_t>(size));
    }
}

// A document's table comes back bound to its source, with its hidden column, its units
// row and its own case order; the component itself is made by the archiver from 'TblC'.
TEST_F(VlTableContent, RoundTripsThroughTheArchiverAndReconnectsItsSource)
{
    Fill({"a", "b", "c"}, 4);
    CSourceComponent& source = AddSource();
    vl_CTableComponent& table = AddTable();
    table.SetSourceDirect(Ref(source));
    vl_CCaseTableModel& model = table.GetTableContent().GetModel();
    // Both settings differ from a plain table's, so the checks after reading show that they came
    // from the stored bytes.
    model.HideAttribute(1);
    model.ChooseUnitsRowShown(true);

    const bdl_CStorageSpec spec(1, bdl_CStorageSpec::kDocumentKind, &document);
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    bdl_CComponentArchiver::Get().Write(out, spec, table);
    EXPECT_EQ(bdl_CComponentArchiver::Get().GetSize(spec, table), static_cast<int32_t>(sink.GetBytes().size()));

    // The memory sink takes a pointer and a length, so the bytes are first copied into contiguous
    // storage.
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        std::unique_ptr<bdl_CComponent> read;
        // Each variant feeds the same bytes through a different sink, one of them a byte at a
        // time, so reading can't depend on how much arrives at once. Sink and stream end with
        // their branch, so the component has to be complete by then.
        if (variant == EReadVariant::kMemory) {
            qel_CInterchangeDataSink in(bytes.data(), static_cast<int32_t>(bytes.size()));
            qel_CReadStream stream(in, true);
            read = bdl_CComponentArchiver::Get().Read(stream, spec);
        } else {
            qel_CTestReadSink in(bytes, false, variant == EReadVariant::kByteAtATime);
            qel_CReadStream stream(in, true);
            read = bdl_CComponentArchiver::Get().Read(stream, spec);
        }
        // Checks the type the archiver chose while read still owns the component. The static_cast
        // below relies on this check, and read is empty once the document has taken the component.
        auto* copy = dynamic_cast<vl_CTableComponent*>(read.get());
        ASSERT_NE(copy, nullptr);
        auto& placed = static_cast<vl_CTableComponent&>(*document.AddNewComponent(std::move(read)));
        // Needed before the checks: it resolves the stored reference in the document, which then
        // leads to the live collection and not to a copy.
        placed.GetTableContent().AttachToDocument(kDocumentRead);
        EXPECT_EQ(placed.GetSourceNode(), &collection);
        EXPECT_EQ(placed.GetTableContent().GetSourceComponent(), Ref(source));
        const vl_CCaseTableSharedLayout& layout = placed.GetTableContent().GetModel().GetSharedLayout();
        // Three attributes with the one at index 1 hidden leave two visible.
        EXPECT_EQ(layout.GetVisibleCount(), 2);
        EXPECT_EQ(layout.GetHiddenCount(), 1);
        EXPECT_TRUE(layout.IsEntryHidden(1));
        EXPECT_TRUE(placed.GetTableContent().GetModel().IsUnitsRowShown());
        EXPECT_EQ(placed.GetOutputNode()->GetCaseCount(), 4);
    }
}

// Older documents name the source only in the table's own layer; a source that the
// content's base layer already names wins over the one in the table's layer.
TEST_F(VlTableContent, TakesTheLayersSourceOnlyWhenTheContentHasNone)
{
    Fill({"a"}, 2);
    // Both sources wrap the same collection, so the source node can't tell which one was chosen;
    // only the component id can.
    CSourceComponent& first = AddSource();
    CSourceComponent& second = AddSource();
    // This content is given no source and only supplies the model, filter and sorter bytes that
    // all rows share.
    vl_CTableContent writer;
    writer.SetComponentReference(bdl_CComponentReference(document.GetOwnerID(), 90));
    const qel_Bytes model = qel_WrittenBytes(writer.GetModel());
    const qel_Bytes filter = qel_WrittenBytes(writer.GetFilterNode());
    const qel_Bytes sorter = qel_WrittenBytes(writer.GetSorterNode());
    // Builds a stored content in which the two places for the source can differ. A content written
    // by this code names the same source in both, so these cases have to be put together by hand.
    const auto stored = [&](uint32_t baseSource, uint32_t layerSource) {
        char header[96];
        std::snprintf(header, sizeof header, "0000 0003 'QCnt' 0000 'VlCn' 0015 'TbCn' %04zX",
                      model.size() + filter.size() + sorter.size() + 18);
        return Concat({qel_HexBytes(header), qel_HexBytes(ReferenceHex(0x5EED, baseSource) + " 00 0000"), model,
                       filter, sorter, qel_HexBytes(ReferenceHex(0x5EED, layerSource))});
    };
    struct SRow {
        const char* name;
        uint32_t baseSource;
        uint32_t layerSource;
        uint32_t bound;
    };
    // An id of 0 names no source. When both layers name one, the first source is expected although
    // the second is read later.
    const SRow rows[] = {
        {"only the table's layer names it", 0, second.GetID(), second.GetID()},
        {"the base layer's source stays", first.GetID(), second.GetID(), first.GetID()},
        {"neither names one", 0, 0, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new table for each row, so no source from the row before can count as one the content
        // already has.
        vl_CTableComponent& table = AddTable();
        qel_ReadObject(table.GetTableContent(), stored(row.baseSource, row.layerSource));
        table.GetTableContent().AttachToDocument(kDocumentRead);
        EXPECT_EQ(table.GetTableContent().GetSourceComponent().GetComponentID(), row.bound);
        EXPECT_EQ(table.GetSourceNode(), row.bound == 0 ? nullptr : &collection);
    }
}

// Every cut of a stored content throws: the underflow of a missing object inside its
// first two bytes, after them the format error of a layer longer than the bytes left.
TEST_F(VlTableContent, RefusesAContentCutShortAtEveryLength)
{
    Fill({"a", "b"}, 2);
    CSourceComponent& source = AddSource();
    vl_CTableComponent& table = AddTable();
    table.SetSourceDirect(Ref(source));
    const qel_Bytes bytes = qel_WrittenBytes(table.GetTableContent());
    // The loop stops one byte short of the full length, so each part tried is incomplete; cut 0 is
    // empty input.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        // A new reader for each cut keeps a failed read from affecting the next one.
        vl_CTableContent reader;
        const qel_Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        // Cuts 0 and 1 end inside the first header word and underflow. From cut 2 on the first
        // word is whole, and a format error is expected right up to the last missing byte.
        if (cut < 2)
            EXPECT_THROW(qel_ReadObject(reader, part), qel_XUnderflowError);
        else
            EXPECT_THROW(qel_ReadObject(reader, part), qel_XFormatError);
    }
}

// The chain: source output -> filter -> sorter -> model. A table used as a source gives
// its sorter node; a source that reads from the table is refused as circular.
TEST_F(VlTableContent, ChainsFilterAndSorterAndOffersTheSorterDownstream)
{
    Fill({"a", "b"}, 3);
    CSourceComponent& source = AddSource();
    vl_CTableComponent& first = AddTable();
    vl_CTableComponent& second = AddTable();
    EXPECT_EQ(first.GetSourceNode(), nullptr);
    EXPECT_FALSE(first.GetTableContent().GetModel().GetSharedLayout().HasSelectableSource());
    first.SetSourceDirect(Ref(source));
    vl_CTableContent& content = first.GetTableContent();
    // Checked link by link from the collection down. The filter stands before the sorter, so only
    // cases that pass the filter get sorted, and the model sees the result of both.
    EXPECT_EQ(content.GetFilterNode().GetUpstream(), &collection);
    EXPECT_EQ(content.GetSorterNode().GetUpstream(), &content.GetFilterNode());
    EXPECT_EQ(content.GetModel().GetCaseDataNode(), &content.GetSorterNode());
    EXPECT_EQ(content.GetModel().GetSharedLayout().GetVisibleCount(), 2);
    // What the table offers to others is the node its own model reads, so a reader downstream gets
    // the cases filtered and sorted as shown here.
    EXPECT_EQ(first.GetOutputNode(), &content.GetSorterNode());
    EXPECT_EQ(vl_CContent::GetReferencedCaseDataNode(Ref(first)), &content.GetSorterNode());

    second.SetSourceDirect(Ref(first));
    EXPECT_EQ(second.GetSourceNode(), &content.GetSorterNode());
    EXPECT_EQ(second.GetOutputNode()->GetCaseCount(), 3);
    qel_CString refusal;
    // The second table already reads from the first, so taking it as the first one's source would
    // close a loop. CanUseSource only answers and fills in the reason; it is asked about the
    // content without connecting anything.
    EXPECT_FALSE(content.CanUseSource(Ref(second), &refusal));
    EXPECT_EQ(std::string(refusal), kCircular);

    // An empty reference disconnects the table: the source node becomes null and no columns are
    // left.
    second.SetSourceDirect(bdl_CComponentReference());
    EXPECT_EQ(second.GetSourceNode(), nullptr);
    EXPECT_EQ(second.GetTableContent().GetModel().GetSharedLayout().GetVisibleCount(), 0);
}

// The status line and the pop-up menu follow the counts and the selection mode.
TEST_F(VlTableContent, StatusLineAndContextMenuFollowTheSelection)
{
    Fill({"a", "b", "c", "d"}, 5);
    CSourceComponent& source = AddSource();
    vl_CTableComponent& table = AddTable();
    vl_CTableContent& content = table.GetTableContent();
    EXPECT_EQ(std::string(content.GetStatusLineText()),
              "Cases: 0    Selected: 0    Attributes: 0    Selected: 0    Hidden: 0")
        << "a table without a source";
    EXPECT_EQ(content.GetContextMenuID(), 2817);

    table.SetSourceDirect(Ref(source));
    vl_CCaseTableSharedLayout& layout = content.GetModel().GetSharedLayout();
    // Hiding one of four columns gives "Attributes: 3" and "Hidden: 1", so the attribute count
    // covers visible columns only.
    content.GetModel().HideAttribute(3);
    EXPECT_EQ(std::string(content.GetStatusLineText()),
              "Cases: 5    Selected: 0    Attributes: 3    Selected: 0    Hidden: 1");

    // Selecting attributes switches the selection mode by itself, as the check of the mode below
    // shows.
    layout.SetAttributeSelected(0, true);
    layout.SetAttributeSelected(2, true);
    EXPECT_EQ(layout.GetSelectionMode(), vl_CCaseTableSharedLayout::kSelectAttributes);
    EXPECT_EQ(std::string(content.GetStatusLineText()),
              "Cases: 5    Selected: 0    Attributes: 3    Selected: 2    Hidden: 1");
    EXPECT_EQ(content.GetContextMenuID(), 2818);

    // The attribute selection is cleared first, so that its count returns to 0 before cases are
    // selected.
    layout.ClearSelection();
    // Selects three cases from row 1 on. This happens in the collection and not in the layout, so
    // the test sets the layout's mode itself, and the menu follows that mode.
    collection.SelectCases(1, true, 3);
    layout.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectCases);
    EXPECT_EQ(std::string(content.GetStatusLineText()),
              "Cases: 5    Selected: 3    Attributes: 3    Selected: 0    Hidden: 1");
    EXPECT_EQ(content.GetContextMenuID(), 2819);
}

// Copied as text, a table gives the names of its selected columns in column order, and
// nothing when cases rather than attributes are selected.
TEST_F(VlTableContent, WritesTheSelectedColumnsNamesAsText)
{
    Fill({"height", "weight", "age", "sex"}, 2);
    vl_CTableComponent& table = AddTable();
    table.SetSourceDirect(Ref(AddSource()));
    vl_CTableContent& content = table.GetTableContent();
    vl_CCaseTableSharedLayout& layout = content.GetModel().GetSharedLayout();
    // Writes the text afresh on each call and also checks that the announced size fits, even when
    // the text is empty.
    const auto text = [&] {
        const bdl_CStorageSpec spec(4, qel_FourChar("Qtxt"));
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        content.WriteForStorage(stream, spec);
        EXPECT_EQ(content.GetSizeForStorage(spec), static_cast<int32_t>(sink.GetBytes().size()));
        return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
    };
    // Selected out of order on purpose: columns 3, 0, 2 must still come out as 0, 2, 3, which
    // reads "height,age,sex".
    for (int32_t column : {3, 0, 2})
        layout.SetAttributeSelected(column, true);
    EXPECT_EQ(text(), "height,age,sex");
    layout.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectCases);
    EXPECT_EQ(text(), "");
}

// A dropped component becomes the source undoably; the table's own reader is refused with
// the circular-reference note, and a reference to nothing is refused without a word.
TEST_F(VlTableContent, DroppedSourceIsSetUndoablyOrRefused)
{
    Fill({"a"}, 2);
    CSourceComponent& source = AddSource();
    vl_CTableComponent& table = AddTable();
    vl_CTableComponent& reader = AddTable();
    // Makes the reader depend on the table before any drop, so that dropping the reader on the
    // table would be circular.
    reader.SetSourceDirect(Ref(table));
    vl_CTableContent& content = table.GetTableContent();
    // Has to exist before the drops, since it collects the alerts they raise.
    CAlertRecorder alerts;

    EXPECT_TRUE(content.DropDataSource(&table, Ref(source)));
    EXPECT_EQ(table.GetSourceNode(), &collection);
    // The drop is recorded in the document's history, and a single undo takes the table back to
    // having no source.
    document.GetUndoHistory().Undo();
    EXPECT_EQ(table.GetSourceNode(), nullptr);
    document.GetUndoHistory().Redo();
    EXPECT_EQ(table.GetSourceNode(), &collection);

    EXPECT_FALSE(content.DropDataSource(&table, Ref(reader)));
    // No component has the id 999, so the reference leads nowhere.
    EXPECT_FALSE(content.DropDataSource(&table, bdl_CComponentReference(document.GetOwnerID(), 999)));
    // The list holds exactly one note, which proves both halves: the circular drop gave it, and
    // the drop of the unknown component added none.
    EXPECT_EQ(alerts.alerts, std::vector<std::string>{std::string("note: ") + kCircular});
    // Neither refusal disturbed the source set earlier.
    EXPECT_EQ(table.GetSourceNode(), &collection);
}
