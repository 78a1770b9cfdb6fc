// The collection drop handlers: which collections a handler takes drops onto (their origin
// and whether they have cases), what Examine says of an item, and the registry that keeps
// one handler per format and hands a drop to the handler of its format.
#include "vl_CCollectionDropHandler.h"

#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_CComponent.h"
#include "qel_CInterchangeClient.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "vl_CCollectionOrigin.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr qel_FourCC kSampleOrigin = qel_FourChar("SIsa");
constexpr qel_FourCC kScrambleOrigin = qel_FourChar("SIsc");
constexpr qel_FourCC kMeter = qel_FourChar("Metr");
constexpr qel_FourCC kSource = qel_FourChar("DCrf");

// Makes a command that appends the dropped bytes to the frame's model.
class CAppendingHandler : public vl_CCollectionDropHandler {
public:
    CAppendingHandler(qel_FourCC format, CDropFrame& frame) : vl_CCollectionDropHandler(format, false, true, 0), mFrame(frame)
    {
    }
    qel_CCommand* MakeCommand(qel_MDroppableView& /*view*/, qel_MCommandOwner* /*owner*/, qel_CView* /*container*/,
                              const bdl_CComponentReference& target, qel_CReadStream& stream) override
    {
        std::string bytes(static_cast<size_t>(stream.GetBytesLeft()), '\0');
        stream.ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        return new CAppendCommand(mFrame, bytes + " for " + std::to_string(target.GetComponentID()));
    }

private:
    CDropFrame& mFrame;
};

class VlCollectionDropHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        vl_CCollectionDropHandler::ClearRegistry();
    }
    void TearDown() override { vl_CCollectionDropHandler::ClearRegistry(); }

    CTestWindow window{200, 100};
    CDropFrame* frame = [this] {
        auto made = std::make_unique<CDropFrame>(&window, qel_CRect(0, 0, 200, 100));
        CDropFrame* raw = made.get();
        window.AdoptFrameView(std::move(made));
        return raw;
    }();
    std::vector<std::string> log;
    CDropView* view = new CDropView(frame, qel_CRect(0, 0, 100, 100), "box", {}, log);
};

} // namespace

// A handler that checks the target's origin takes an ordinary collection (its default
// origin is replaceable) or one of its own origin class, nothing else; one that does not
// check takes any. Without acceptsNonEmpty only a collection without cases takes the drop.
TEST_F(VlCollectionDropHandler, AcceptsByTheTargetsOriginAndCases)
{
    struct Row {
        const char* name;
        bool acceptsNonEmpty;
        bool checksOrigin;
        qel_FourCC targetOrigin;
        bool targetEmpty;
        bool accepted;
    };
    const Row rows[] = {
        {"ordinary empty collection", false, true, vl_CDefaultCollectionOrigin::kClassID, true, true},
        {"ordinary collection with cases", false, true, vl_CDefaultCollectionOrigin::kClassID, false, false},
        {"a collection of the handler's own origin", false, true, kSampleOrigin, true, true},
        {"a scrambled collection", false, true, kScrambleOrigin, true, false},
        {"any origin when not checked", false, false, kScrambleOrigin, true, true},
        {"cases allowed", true, true, vl_CDefaultCollectionOrigin::kClassID, false, true},
        {"cases allowed, origin still checked", true, true, kScrambleOrigin, false, false},
    };
    CItemsDrag drag({{{kSource, "ref"}}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollectionDropHandler handler(kSource, row.acceptsNonEmpty, row.checksOrigin, kSampleOrigin);
        EXPECT_EQ(handler.CanAccept(*view, row.targetOrigin, row.targetEmpty, drag, 0, kSource), row.accepted);
        EXPECT_FALSE(handler.CanAccept(*view, row.targetOrigin, row.targetEmpty, drag, 0, kMeter))
            << "another format";
        qel_FourCC format = 0;
        EXPECT_EQ(handler.Examine(*view, row.targetOrigin, row.targetEmpty, drag, 0, format), row.accepted ? 1 : -1);
        EXPECT_EQ(format, kSource);
    }
}

// Examine answers 0, and leaves the format alone, for an item without the handler's format.
TEST_F(VlCollectionDropHandler, ExaminesOnlyItemsOfItsFormat)
{
    vl_CCollectionDropHandler handler(kMeter, true, false, qel_FourChar("ExpM"));
    CItemsDrag drag({{{kSource, "ref"}}, {{kMeter, "meter"}}});
    qel_FourCC format = qel_FourChar("none");
    EXPECT_EQ(handler.Examine(*view, kScrambleOrigin, false, drag, 0, format), 0);
    EXPECT_EQ(format, qel_FourChar("none"));
    EXPECT_EQ(handler.Examine(*view, kScrambleOrigin, false, drag, 1, format), 1);
    EXPECT_EQ(format, kMeter);
}

// One handler per format, in the order registered; a drop goes to its format's handler,
// whose command carries it out; a format without a handler makes no command.
TEST_F(VlCollectionDropHandler, RegistryHandsEachFormatToItsHandler)
{
    EXPECT_TRUE(vl_CCollectionDropHandler::Register(std::make_shared<CAppendingHandler>(kSource, *frame)));
    EXPECT_TRUE(vl_CCollectionDropHandler::Register(
        std::make_shared<vl_CCollectionDropHandler>(kMeter, true, true, qel_FourChar("ExpM"))));
    EXPECT_FALSE(vl_CCollectionDropHandler::Register(std::make_shared<CAppendingHandler>(kSource, *frame)))
        << "a second handler of a format";
    EXPECT_FALSE(vl_CCollectionDropHandler::Register(nullptr));
    std::vector<qel_FourCC> formats;
    vl_CCollectionDropHandler::CollectFormats(formats);
    EXPECT_EQ(formats, (std::vector<qel_FourCC>{kSource, kMeter}));
    EXPECT_TRUE(vl_CCollectionDropHandler::HasHandlerFor(kMeter));
    EXPECT_EQ(vl_CCollectionDropHandler::FindHandler(qel_FourChar("DCla")), nullptr);

    CItemsDrag drag({{{kSource, "ref"}, {kMeter, "meter"}}});
    const qel_FourCC ordinary = vl_CDefaultCollectionOrigin::kClassID;
    EXPECT_TRUE(vl_CCollectionDropHandler::AnyAccepts(*view, ordinary, true, drag, 0, kSource));
    EXPECT_FALSE(vl_CCollectionDropHandler::AnyAccepts(*view, ordinary, false, drag, 0, kSource));
    EXPECT_TRUE(vl_CCollectionDropHandler::AnyAccepts(*view, ordinary, false, drag, 0, kMeter));

    const std::string bytes = "dropped";
    const auto run = [&](qel_FourCC format) {
        qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, true);
        return vl_CCollectionDropHandler::MakeDropCommand(format, *view, frame, frame, bdl_CComponentReference(7, 9),
                                                          stream);
    };
    qel_CCommand* command = run(kSource);
    ASSERT_NE(command, nullptr);
    command->Do(true);
    EXPECT_EQ(frame->model, (std::vector<std::string>{"dropped for 9"}));
    EXPECT_EQ(run(kMeter), nullptr) << "the base handler makes no command";
    EXPECT_EQ(run(qel_FourChar("DCla")), nullptr) << "no handler";
}
