// The drop arrow of a summary table in a window in memory: which dragged items it takes
// by their formats and where they come from, and what a drop asks of the table.
#include "vl_CDropArrowView.h"

#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "qel_CFrameView.h"
#include "qel_CIcon.h"
#include "qel_CReadStream.h"
#include "qel_HistoryOwner.h"
#include "qel_SDragSourceRecord.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const qel_FourCC kAttributes = qel_FourChar("DCar");
const qel_FourCC kCollection = qel_FourChar("DCrf");
const qel_FourCC kText = qel_FourChar("TEXT");
constexpr uint32_t kComponent = 77;

// Records what it makes; its commands record that they were done.
class CTable : public vl_MDropArrowTarget {
public:
    class CCommand : public qel_CCommand {
    public:
        CCommand(qel_MCommandOwner* owner, std::vector<std::string>& log, std::string name)
            : qel_CCommand(owner, 1, true, true), mLog(log), mName(std::move(name))
        {
        }
        void DoIt() override { mLog.push_back("done " + mName); }

    private:
        std::vector<std::string>& mLog;
        std::string mName;
    };

    bool DrawsFromCollection() const override { return hasCollection; }
    uint32_t GetComponentID() const override { return kComponent; }
    qel_CCommand* MakeAttributeDropCommand(qel_MCommandOwner* owner, qel_CView&, qel_CReadStream& stream,
                                           int32_t axis) override
    {
        const std::string name = "attributes " + ReadAll(stream) + " to axis " + std::to_string(axis);
        log.push_back("made " + name);
        return new CCommand(owner, log, name);
    }
    qel_CCommand* MakeCollectionDropCommand(qel_MCommandOwner* owner, qel_CReadStream& stream) override
    {
        const std::string name = "collection " + ReadAll(stream);
        log.push_back("made " + name);
        return new CCommand(owner, log, name);
    }

    bool hasCollection = false;
    std::vector<std::string> log;

private:
    static std::string ReadAll(qel_CReadStream& stream)
    {
        std::string text;
        while (stream.GetBytesLeft() > 0)
            text.push_back(static_cast<char>(stream.ReadUInt8()));
        return text;
    }
};

// A super view whose commands go to a history of their own.
class COwnerView : public qel_CSuperView {
public:
    explicit COwnerView(qel_CSuperView* super) : qel_CSuperView(super, qel_CRect(0, 0, 100, 60), 0) {}
    qel_MCommandOwner* GetCommandOwner() const override { return &owner; }
    mutable CHistoryOwner owner;
};

// Icon 377 in solid red; no other icon.
class CRedIconSource : public qel_MIconSource {
public:
    class CRed : public qel_MPlatformIcon {
    public:
        std::vector<uint32_t> Render(int32_t width, int32_t height) const override
        {
            return std::vector<uint32_t>(static_cast<size_t>(width * height), 0xFFFF0000u);
        }
    };
    std::shared_ptr<const qel_MPlatformIcon> LoadIcon(int32_t id) override
    {
        return id == vl_CDropArrowView::kRowArrowIcon ? std::make_shared<CRed>() : nullptr;
    }

private:
    qel_StInstalled<qel_MIconSource> mInstalled{this};
};

enum class EFrom { kNothing, kThisArrow, kSameComponent, kOtherComponent };

class VlDropArrowView : public ::testing::Test {
protected:
    VlDropArrowView()
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 100, 60)));
        holder = new COwnerView(window.GetFrameView());
        arrow = new vl_CDropArrowView(holder, qel_CRect(10, 10, 30, 30), table, vl_CDropArrowView::kRowArrowIcon, 1);
    }
    // A drag of the items, each a list of formats carrying the format's name as bytes,
    // with a record from where the row says.
    CItemsDrag Drag(const std::vector<std::vector<qel_FourCC>>& items, EFrom from)
    {
        std::vector<CItemsDrag::Item> made;
        for (const auto& formats : items) {
            CItemsDrag::Item item;
            for (const qel_FourCC code : formats)
                item[code] = code == kAttributes ? "A" : code == kCollection ? "C" : "T";
            made.push_back(item);
        }
        if (from != EFrom::kNothing && !made.empty()) {
            qel_SDragSourceRecord record;
            if (from == EFrom::kThisArrow) {
                arrow->GetTargetRecord(record);
            } else {
                InitDragSourceRecord(record, 1);
                record.component = from == EFrom::kSameComponent ? kComponent : kComponent + 1;
            }
            const auto bytes = record.ToBytes();
            made[0][qel_FourChar("Qdrg")] = std::string(bytes.begin(), bytes.end());
        }
        return CItemsDrag(made);
    }

    vl_CMemoryPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    CTable table;
    CTestWindow window{100, 60};
    COwnerView* holder = nullptr;
    vl_CDropArrowView* arrow = nullptr;
};

} // namespace

// Each row is one dragged item: attributes come from the same component only; a
// collection from the same component but not this arrow, while the table has none; an
// item with neither format is left to the framework's test.
TEST_F(VlDropArrowView, TakesItemsByFormatAndOrigin)
{
    struct SRow {
        const char* name;
        std::vector<qel_FourCC> formats;
        EFrom from;
        bool hasCollection;
        bool accepted;
        qel_FourCC code;
    };
    const SRow rows[] = {
        {"attributes of the component", {kAttributes}, EFrom::kSameComponent, false, true, kAttributes},
        {"attributes from this arrow", {kAttributes}, EFrom::kThisArrow, false, true, kAttributes},
        {"attributes of another component", {kAttributes}, EFrom::kOtherComponent, false, false, 0},
        {"attributes without a record", {kAttributes}, EFrom::kNothing, false, false, 0},
        {"a collection of the component", {kCollection}, EFrom::kSameComponent, false, true, kCollection},
        {"a collection from this arrow", {kCollection}, EFrom::kThisArrow, false, false, 0},
        {"a collection of another component", {kCollection}, EFrom::kOtherComponent, false, false, 0},
        {"a collection while the table has one", {kCollection}, EFrom::kSameComponent, true, false, 0},
        {"attributes and collection: attributes first", {kCollection, kAttributes}, EFrom::kSameComponent, false,
         true, kAttributes},
        {"text only", {kText}, EFrom::kSameComponent, false, false, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        table.hasCollection = row.hasCollection;
        CItemsDrag drag = Drag({row.formats}, row.from);
        qel_FourCC code = qel_FourChar("????");
        EXPECT_EQ(arrow->FindAcceptableFormat(drag, 0, code), row.accepted);
        EXPECT_EQ(code, row.code);
    }
}

// A dropped item becomes the table's command for the arrow's placement, done as one step
// of the arrow's command owner; the command's bytes are the item's.
TEST_F(VlDropArrowView, DropsAttributesOnItsPlacementAndCollections)
{
    CItemsDrag attributes = Drag({{kAttributes}}, EFrom::kSameComponent);
    const qel_CPoint centre = arrow->GetFrameInCanvas().GetCenter();
    arrow->DragEnter(attributes, centre);
    ASSERT_TRUE(arrow->IsAccepting());
    EXPECT_TRUE(arrow->ReceiveDrag(attributes, centre));
    EXPECT_EQ(table.log, (std::vector<std::string>{"made attributes A to axis 1", "done attributes A to axis 1"}));
    EXPECT_TRUE(holder->owner.history.CanUndo());

    table.log.clear();
    CItemsDrag collection = Drag({{kCollection}}, EFrom::kSameComponent);
    arrow->DragEnter(collection, centre);
    ASSERT_TRUE(arrow->IsAccepting());
    EXPECT_TRUE(arrow->ReceiveDrag(collection, centre));
    EXPECT_EQ(table.log, (std::vector<std::string>{"made collection C", "done collection C"}));

    table.log.clear();
    table.hasCollection = true;
    CItemsDrag again = Drag({{kCollection}}, EFrom::kSameComponent);
    arrow->DragEnter(again, centre);
    EXPECT_FALSE(arrow->IsAccepting()) << "the table has its collection";
    arrow->DragLeave(again);
    CItemsDrag foreign = Drag({{kAttributes}}, EFrom::kOtherComponent);
    arrow->DragEnter(foreign, centre);
    EXPECT_FALSE(arrow->IsAccepting()) << "attributes of another component";
    arrow->DragLeave(foreign);
    EXPECT_TRUE(table.log.empty());
}

// The icon, 16 pixels square, sits centred in the arrow's frame; an arrow whose icon the
// program lacks draws nothing.
TEST_F(VlDropArrowView, DrawsItsIconCentred)
{
    CRedIconSource icons;
    auto* wide = new vl_CDropArrowView(holder, qel_CRect(40, 10, 80, 40), table, vl_CDropArrowView::kRowArrowIcon, 1);
    new vl_CDropArrowView(holder, qel_CRect(40, 42, 80, 58), table, vl_CDropArrowView::kColumnArrowIcon, 0);
    window.GetFrameView()->Invalidate();
    window.UpdateNow();
    const qel_CColor red = qel_CColor::From8Bit(255, 0, 0);
    // The frame's centre is (60, 25): the icon covers 52..67 by 17..32.
    const qel_CRect frame = wide->GetFrameInCanvas();
    ASSERT_EQ(frame.left, 40);
    for (int y = 10; y < 40; ++y)
        for (int x = 40; x < 80; ++x) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_EQ(window.Port().GetPixel(x, y) == red, x >= 52 && x < 68 && y >= 17 && y < 33);
        }
    for (int y = 42; y < 58; ++y)
        for (int x = 40; x < 80; ++x)
            EXPECT_NE(window.Port().GetPixel(x, y), red);
}
