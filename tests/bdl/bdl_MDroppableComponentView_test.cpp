#include "bdl_MDroppableComponentView.h"

#include "BdlTestSupport.h"

#include "bdl_CContainerInterface.h"
#include "bdl_MDraggableComponentView.h"

#include "DropTestSupport.h"

#include "qel_CSystemEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view inside a component frame that is both a drag source (offering its component's
// content as 'tcnt') and a drop target for 'TEST'; it records, as each dropped format is
// read, whether its window was in front and its frame the target.
class CComponentView : public qel_CView, public bdl_MDraggableComponentView, public bdl_MDroppableComponentView {
public:
    CComponentView(qel_CSuperView* superView, const qel_CRect& frame) : qel_CView(superView, frame, qel_FourChar("cvew"))
    {
    }
    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override { codes = {CTestContent::kClassID}; }
    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override { codes = {kDragTestFormat}; }
    qel_MCommandOwner* GetCommandOwner() const override { return qel_CView::GetCommandOwner(); }
    void ReadDroppedData(qel_CReadStream&, qel_FourCC code) override
    {
        auto* frame = FindEnclosingComponentFrame(*this);
        reads.push_back(qel_FourCharText(code) + (GetPlatformWindow()->IsFront() ? " front" : " behind") +
                        (frame != nullptr && bdl_CContainerInterface::Get()->IsTargetFrame(frame) ? " target" : ""));
    }

    std::vector<std::string> reads;
};

struct SPlacedView {
    bdl_CComponent* component;
    bdl_CComponentFrame* frame;
    CComponentView* view;
};

SPlacedView PlaceView(STestDocument& doc, int32_t value, const qel_CRect& rect)
{
    CTestComponent* component = doc.AddComponent(value);
    component->Content()->value = value;
    bdl_CComponentFrame* frame = doc.AddFrame(component, rect);
    auto* view = new CComponentView(frame, qel_CRect(0, 0, 20, 20));
    return {component, frame, view};
}

qel_SDragSourceRecord RecordOf(STestDocument& doc, CComponentView& view)
{
    const qel_CMouseEvent press(kEventMouseDown, MouseRecord(5, 5), &doc.window, 1);
    qel_SDragSourceRecord record;
    view.GetDragSourceRecord(press, record);
    return record;
}

CItemsDrag DragOf(const qel_SDragSourceRecord& record)
{
    const auto bytes = record.ToBytes();
    return CItemsDrag({{{qel_UInterchangeFormats::kDragSourceFormat, std::string(bytes.begin(), bytes.end())},
                        {kDragTestFormat, "x"}}});
}

} // namespace

// Views in two components of one document are one owner; a view of another document, or
// a view in no component, is not. The records name the document, not the component.
TEST(BdlComponentViewDragDrop, ViewsOfOneDocumentAreTheSameOwner)
{
    STestDocument doc;
    STestDocument other;
    const SPlacedView first = PlaceView(doc, 1, qel_CRect(10, 10, 60, 60));
    const SPlacedView second = PlaceView(doc, 2, qel_CRect(100, 10, 150, 60));
    const SPlacedView foreign = PlaceView(other, 3, qel_CRect(10, 10, 60, 60));
    auto* loose = new CComponentView(doc.view, qel_CRect(200, 200, 220, 220));
    ASSERT_NE(doc.document->GetOwnerID(), other.document->GetOwnerID());
    EXPECT_EQ(RecordOf(doc, *first.view).component, doc.document->GetOwnerID());
    EXPECT_EQ(RecordOf(doc, *loose).component, 0u);

    struct SRow {
        const char* name;
        CComponentView* source;
        STestDocument* sourceDoc;
        CComponentView* target;
        bool sameOwner;
        bool sameSource;
    };
    const SRow rows[] = {
        {"another component of the document", first.view, &doc, second.view, true, false},
        {"the same view", first.view, &doc, first.view, true, true},
        {"a component of another document", foreign.view, &other, first.view, false, false},
        {"a view in no component", loose, &doc, first.view, false, false},
        {"onto a view in no component", first.view, &doc, loose, false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CItemsDrag drag = DragOf(RecordOf(*row.sourceDoc, *row.source));
        EXPECT_EQ(row.target->IsDragFromSameOwner(drag), row.sameOwner);
        EXPECT_EQ(row.target->IsDragFromSameSource(drag), row.sameSource);
    }
}

// A drop on a view of a window behind brings the window to the front and makes the view's
// frame the target frame before the dropped data is read; a window in front is not
// selected again.
TEST(BdlComponentViewDragDrop, DropActivatesTheWindowAndFrameFirst)
{
    STestDocument doc;
    const SPlacedView first = PlaceView(doc, 1, qel_CRect(10, 10, 60, 60));
    const SPlacedView second = PlaceView(doc, 2, qel_CRect(100, 10, 150, 60));
    bdl_CContainerInterface::Get()->SetTargetFrame(first.frame);
    ASSERT_FALSE(bdl_CContainerInterface::Get()->IsTargetFrame(second.frame));
    struct SRow {
        const char* name;
        bool front;
        int selections;
    };
    const SRow rows[] = {{"window behind", false, 1}, {"window in front", true, 0}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        doc.window.front = row.front;
        doc.window.selected = 0;
        second.view->reads.clear();
        CItemsDrag drag = DragOf(RecordOf(doc, *first.view));
        EXPECT_TRUE(second.view->ReceiveDrag(drag, qel_CPoint(105, 15)));
        EXPECT_EQ(doc.window.selected, row.selections);
        EXPECT_EQ(second.view->reads, (std::vector<std::string>{"TEST front target"}));
        EXPECT_TRUE(bdl_CContainerInterface::Get()->IsTargetFrame(second.frame));
        bdl_CContainerInterface::Get()->SetTargetFrame(first.frame);
    }
}

// A drag out of a component view carries its component's content, written for a drag of
// that format: the content's layered object, the same bytes every time.
TEST(BdlComponentViewDragDrop, DragWritesTheComponentsContent)
{
    STestDocument doc;
    const SPlacedView placed = PlaceView(doc, 77, qel_CRect(10, 10, 60, 60));
    const Bytes written = WriteBytes([&](qel_CWriteStream& s) { placed.view->WriteFormat(s, CTestContent::kClassID); });
    const Bytes expected = WriteBytes([&](qel_CWriteStream& s) {
        placed.component->GetContent()->WriteForStorage(
            s, bdl_CStorageSpec(bdl_MDraggableComponentView::kDragStorage, CTestContent::kClassID));
    });
    EXPECT_EQ(Hex(written), Hex(expected));
    EXPECT_NE(Hex(written).find(Hex(CBytes().U32(77).Get())), std::string::npos);
    EXPECT_EQ(placed.view->GetFormatSize(CTestContent::kClassID), static_cast<int32_t>(written.size()));

    auto* loose = new CComponentView(doc.view, qel_CRect(200, 200, 220, 220));
    EXPECT_TRUE(WriteBytes([&](qel_CWriteStream& s) { loose->WriteFormat(s, CTestContent::kClassID); }).empty());
}
