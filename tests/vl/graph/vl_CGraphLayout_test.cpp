#include "vl_CGraphLayout.h"

#include "bdl_UBitmapRecord.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPicture.h"
#include "qel_ExpectThrow.h"
#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CAttributePlacement.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CPlot.h"
#include "vl_CGraph.h"
#include "vl_CGraphSpec.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_COperandThing.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_ChainTestSupport.h"
#include "vl_GraphTestSupport.h"
#include "ViewTestSupport.h"
#include "qel_CGraphicsPort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Offscreen surfaces in memory, for the background bitmaps.
class CMemoryPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }
};

class VlGraphLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterGraphClasses();
        vl_InstallProgramTexts();
        source.AddAttribute(y, "y", 0);
        x = source.x;
        x.RefreshName();
        node.SetUpstream(&source);
        layout = std::make_unique<vl_CGraphLayout>(nullptr, &node);
        mPreviousPorts = qel_MPortFactory::Install(&mPorts);
    }
    void TearDown() override { qel_MPortFactory::Install(mPreviousPorts); }

    // A 2 by 2 bitmap.
    static std::unique_ptr<qel_COffscreenBitmap> SmallBitmap()
    {
        return std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, 2, 2), 32);
    }
    // Sets the layer length of a layout's bytes (a short length field).
    static void SetLayerLength(qel_Bytes& bytes)
    {
        const size_t length = bytes.size() - 10;
        ASSERT_LT(length, 0xFFFFu);
        bytes[8] = static_cast<uint8_t>(length >> 8);
        bytes[9] = static_cast<uint8_t>(length);
    }

    vl_CTestSource source{{1, 2, 3}};
    vl_CAttributeReference x, y;
    vl_CStackedAttributesNode node;
    std::unique_ptr<vl_CGraphLayout> layout;

private:
    CMemoryPortFactory mPorts;
    qel_MPortFactory* mPreviousPorts = nullptr;
};

TEST_F(VlGraphLayout, NewLayoutHasFourEnginesAndNoBackground)
{
    EXPECT_EQ(layout->GetEngines().size(), 4u);
    EXPECT_FALSE(layout->HasResidualGraph());
    EXPECT_FALSE(layout->HasBackground());
    EXPECT_FALSE(layout->IsBackgroundLocked());
    EXPECT_EQ(layout->GetGraph().GetGraphSpec(), &layout->GetGraphSpec());
    EXPECT_EQ(layout->GetGraph().GetExpressionList(), &layout->GetExpressionList());
}

// The graphs' named operands reach the inspector and case icons through the layout's
// operand thing: operands that come and go on the layout's list come and go as its
// attributes, and the thing follows the content's node.
TEST_F(VlGraphLayout, OperandThingShowsTheGraphsOperands)
{
    vl_COperandThing& thing = layout->GetOperandThing();
    EXPECT_EQ(thing.GetOperandList(), &layout->GetOperandList());
    EXPECT_EQ(thing.GetCaseDataNode(), &node);
    vl_COperand slope("slope", "slope", 2.5, 1, true);
    layout->GetOperandList().Add(slope);
    vl_CAttributeReference ref;
    ASSERT_TRUE(thing.FindAttribute("slope", ref, false));
    EXPECT_EQ(thing.FindOperandOf(ref), &slope);
    EXPECT_DOUBLE_EQ(thing.GetNumber(ref), 2.5);
    layout->GetOperandList().StopListeningAndRemove(slope);
    EXPECT_FALSE(thing.FindAttribute("slope", ref, false)) << "the operand went";
}

TEST_F(VlGraphLayout, ReadsBackWhatItWrote)
{
    layout->GetGraph().PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
    layout->GetGraphSpec().GetShowXGridlinesOperand().SetBooleanValue(true);
    std::unique_ptr<qel_COffscreenBitmap> image = SmallBitmap();
    layout->SwapBackgroundImage(image);
    layout->SetBackgroundBounds({1, 2, 3, 4});
    const qel_Bytes bytes = qel_WrittenBytes(*layout);
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CGraphLayout read(nullptr, &node);
        EXPECT_EQ(qel_ReadObject(read, bytes, variant), static_cast<int32_t>(bytes.size()));
        read.Refresh();
        EXPECT_EQ(read.GetEngines().size(), 4u);
        EXPECT_TRUE(read.GetGraphSpec().ShowXGridlines());
        ASSERT_NE(read.GetBackgroundImage(), nullptr);
        EXPECT_EQ(read.GetBackgroundImage()->GetRect().right, 2);
        EXPECT_EQ(read.GetBackgroundBounds().bottom, 4);
        vl_CAttributeReference first;
        read.GetGraph().GetFirstPlacedAttribute(0, first);
        EXPECT_EQ(first.GetName(), "x");
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
}

TEST_F(VlGraphLayout, BitmapBlockCarriesTheLengthOfItsBytes)
{
    std::unique_ptr<qel_COffscreenBitmap> image = SmallBitmap();
    const std::vector<uint8_t> bmp = bdl_UBitmapRecord::EncodeBitmap(*image);
    layout->SwapBackgroundImage(image);
    EXPECT_EQ(image, nullptr) << "the layout had none to give back";
    const qel_Bytes bytes = qel_WrittenBytes(*layout);
    // The tail: no picture, one block 'BMP ' with the BMP file, unlocked, four bounds.
    const size_t tail = 1 + 2 + 8 + bmp.size() + 33;
    ASSERT_GT(bytes.size(), tail);
    const qel_Bytes head(bytes.end() - static_cast<long>(tail), bytes.end() - static_cast<long>(tail) + 11);
    const uint32_t n = static_cast<uint32_t>(bmp.size());
    EXPECT_EQ(head, qel_Bytes({0x00, 0x00, 0x01, 'B', 'M', 'P', ' ', static_cast<uint8_t>(n >> 24),
                               static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)}));
    EXPECT_TRUE(std::equal(bmp.begin(), bmp.end(), bytes.end() - static_cast<long>(tail) + 11));
}

TEST_F(VlGraphLayout, PictureWinsOverTheBitmapBlock)
{
    std::unique_ptr<qel_COffscreenBitmap> image = SmallBitmap();
    const size_t bmpSize = bdl_UBitmapRecord::EncodeBitmap(*image).size();
    layout->SwapBackgroundImage(image);
    qel_Bytes bytes = qel_WrittenBytes(*layout);
    // The same layout with a picture record this build cannot draw before the block.
    const size_t flagAt = bytes.size() - (1 + 2 + 8 + bmpSize + 33);
    ASSERT_EQ(bytes[flagAt], 0);
    bytes[flagAt] = 1;
    const qel_Bytes picture = qel_HexBytes("'PICT' 00000002 00000004 00010203");
    bytes.insert(bytes.begin() + static_cast<long>(flagAt) + 1, picture.begin(), picture.end());
    SetLayerLength(bytes);

    vl_CGraphLayout read(nullptr, &node);
    qel_ReadObject(read, bytes);
    read.Refresh();
    ASSERT_NE(read.GetBackgroundPicture(), nullptr);
    EXPECT_TRUE(read.GetBackgroundPicture()->HasPicture());
    EXPECT_EQ(read.GetBackgroundImage(), nullptr) << "the block was skipped";
    EXPECT_TRUE(read.HasBackground());
    EXPECT_EQ(qel_WrittenBytes(read), bytes) << "the picture goes back with the block it came with";
}

TEST_F(VlGraphLayout, UnknownBlockIsSkippedByItsLength)
{
    qel_Bytes bytes = qel_WrittenBytes(*layout);
    // No picture, no block: put in one block of another tag.
    const size_t countAt = bytes.size() - 33 - 2;
    ASSERT_EQ(bytes[countAt + 1], 0);
    bytes[countAt + 1] = 1;
    const qel_Bytes block = qel_HexBytes("'JUNK' 00000003 AABBCC");
    bytes.insert(bytes.begin() + static_cast<long>(countAt) + 2, block.begin(), block.end());
    bytes[bytes.size() - 33] = 1; // locked
    SetLayerLength(bytes);
    vl_CGraphLayout read(nullptr, &node);
    EXPECT_EQ(qel_ReadObject(read, bytes), static_cast<int32_t>(bytes.size()));
    EXPECT_FALSE(read.HasBackground());
    EXPECT_TRUE(read.IsBackgroundLocked()) << "what follows the block was read";
}

TEST_F(VlGraphLayout, LayerWithoutEnginesGivesFourEngines)
{
    qel_Bytes bytes = qel_WrittenBytes(*layout);
    // Keep the main graph and the residual byte only.
    const size_t keep = 10 + static_cast<size_t>(layout->GetGraph().GetStreamedSize()) + 1;
    bytes.resize(keep);
    SetLayerLength(bytes);
    vl_CGraphLayout read(nullptr, &node);
    read.GetGraphSpec().GetPointSizeOperand().SetNumericValue(9.0);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetEngines().size(), 4u);
    for (const auto* engine : read.GetEngines())
        EXPECT_NE(engine, nullptr);
    EXPECT_DOUBLE_EQ(read.GetGraphSpec().GetPointSizeOperand().GetNumericValue(), 5.0)
        << "the point size went back to the default before reading";
}

// An engine that cannot be read ends the layer with a format error; the layout keeps the
// engine read before it and four in all, and what it saves then reads back the same.
TEST_F(VlGraphLayout, DamagedEngineKeepsFourEnginesAndSavesWhatReadsBack)
{
    qel_Bytes bytes = qel_WrittenBytes(*layout);
    // After the main graph and the residual byte: the engine count, then each engine's
    // class id and object header; the second engine's header claims too many layers.
    const size_t firstEngine = 10 + static_cast<size_t>(layout->GetGraph().GetStreamedSize()) + 1 + 4;
    const size_t secondEngine = firstEngine + 4 + static_cast<size_t>(layout->GetEngines()[0]->GetStreamedSize());
    ASSERT_LT(secondEngine + 8, bytes.size());
    ASSERT_EQ(bytes[secondEngine + 6], 0);
    bytes[secondEngine + 7] = 65;

    vl_CGraphLayout read(nullptr, &node);
    QEL_EXPECT_THROW_MSG(qel_ReadObject(read, bytes), qel_XFormatError, "Error reading file!");
    ASSERT_EQ(read.GetEngines().size(), 4u);
    for (const auto* engine : read.GetEngines())
        EXPECT_NE(engine, nullptr);
    const qel_Bytes saved = qel_WrittenBytes(read);
    vl_CGraphLayout again(nullptr, &node);
    EXPECT_EQ(qel_ReadObject(again, saved), static_cast<int32_t>(saved.size()));
    EXPECT_EQ(again.GetEngines().size(), 4u);
    EXPECT_EQ(qel_WrittenBytes(again), saved);
}

TEST_F(VlGraphLayout, StreamCutAtAnyLengthThrowsTheFormatError)
{
    const qel_Bytes bytes = qel_WrittenBytes(*layout);
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        vl_CGraphLayout read(nullptr, &node);
        if (length < 2)
            QEL_EXPECT_THROW_MSG(qel_ReadObject(read, cut), qel_XUnderflowError, "");
        else
            QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(read, cut), qel_XFormatError, "qel_MStreamable: ");
        EXPECT_EQ(read.GetEngines().size(), 4u);
        EXPECT_NE(read.GetGraph().GetFirstPlot(), nullptr);
    }
}

TEST_F(VlGraphLayout, LockRecordsTheAxesAndUnlocksWhenTheAttributeChanges)
{
    // A dot plot of y split by x: x categorical across, y numeric up.
    layout->GetGraph().PlaceAttribute(y, 1, vl_CGraph::kModeNumeric, false, false);
    layout->GetGraph().PlaceAttribute(x, 0, vl_CGraph::kModeCategorical, false, false);
    ASSERT_EQ(layout->GetGraph().GetFirstPlot()->GetClassID(), kPlotKindDot);
    vl_CNotificationRecorder recorder(layout.get(), {"bkch"});
    layout->SetLockBackground(true);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"bkch"});
    // The categorical horizontal axis has no bounds to record; the vertical one has.
    const vl_SBackgroundBounds& bounds = layout->GetBackgroundBounds();
    EXPECT_TRUE(std::isnan(bounds.left) && std::isnan(bounds.right));
    const auto& vertical = dynamic_cast<const vl_CCellLinearAxis&>(*layout->GetGraph().GetCoordinateSpace().GetAxis(1));
    EXPECT_EQ(bounds.bottom, vertical.GetLowerBound());
    EXPECT_EQ(bounds.top, vertical.GetUpperBound());

    // The same attribute placed again keeps the lock; another one on an axis ends it.
    layout->GetGraph().PlaceAttribute(x, 0, vl_CGraph::kModeCategorical, false, false);
    EXPECT_TRUE(layout->IsBackgroundLocked());
    layout->GetGraph().PlaceAttribute(x, 1, vl_CGraph::kModeNumeric, false, false);
    EXPECT_FALSE(layout->IsBackgroundLocked());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"bkch", "bkch"}));
}

TEST_F(VlGraphLayout, ResidualThatCannotBeMadeIsDeleted)
{
    // The empty plot names no residual plot kind: the residual graph goes at once.
    vl_CNotificationRecorder recorder(layout.get(), {"gcrs", "Gsat", "gcsg"});
    layout->MakeResidualPlot(9462, 0, 0, 0);
    EXPECT_FALSE(layout->HasResidualGraph());
    EXPECT_FALSE(layout->GetGraph().HasResidualGraph());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"gcrs", "Gsat", "gcsg"}));
}

TEST_F(VlGraphLayout, PassesOnTheGraphsSelections)
{
    vl_CNotificationRecorder recorder(layout.get(), {"GObS", "GCsS", "Gsat"});
    layout->GetGraph().Notify(kNotifyGraphObjectSelected);
    layout->GetGraph().Notify(kNotifyGraphCasesSelected);
    layout->GetGraph().Notify(kNotifyGraphAdjustsItself);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"GObS", "GCsS", "Gsat"}));
}

} // namespace
