// The appearances of a collection's cases by case index: placing new cases on the grid with
// the default icon and caption, the default case icon, caption formulas, the finders and
// indices outside the collection, and deleted cases given back with their captions.
#include "vl_CCollectionAppearances.h"
#include "qel_CFormatRegistry.h"
#include "vl_CVisibleCaseAppearances.h"

#include "vl_CFormula.h"
#include "vl_CNamespace.h"

#include "ViewTestSupport.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"
#include "qel_UServices.h"
#include "qel_IconTestSupport.h"
#include "vl_CAppearanceComposite.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseCommands.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "qel_HistoryOwner.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CIconPtrHandler.h"
#include "vl_CExtPtrHandlerRegistry.h"
#include "vl_CIconRegistry.h"
#include "vl_UNamedIcons.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UBuiltInAttributes.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using XY = std::pair<double, double>;
XY Pt(const qel_CPoint& p)
{
    return {p.x, p.y};
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Memory surfaces, on which text measures 6 pixels a character.
class CMemoryPorts : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t /*depth*/) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};

// The default icon's art and one other resource icon, installed before the appearances
// take their default icon.
struct CKnownIcons : CInstalledIconSource {
    CKnownIcons() { source.known = {{381, 0xFFD700}, {300, 0x00FF00}}; }
};

class VlCollectionAppearances : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        vl_CIconPtrHandler::Register();
        vl_CollectionTest::RegisterFunctions();
        texts.emplace(std::initializer_list<int16_t>{519, 577});
        collection.AddAttribute(name, "name", 0);
    }
    void AddCases(int32_t count, const qel_CPoint& start = qel_CPoint(kNaN, kNaN))
    {
        const int32_t first = collection.GetCaseCount();
        collection.InsertCases(first, count, 0);
        for (int32_t i = first; i < first + count; ++i)
            collection.SetValue(i, name, Text("case" + std::to_string(i)));
        appearances.PlaceNewCases(first, count, start);
    }
    static vl_CDataElement Text(const std::string& text)
    {
        vl_CDataElement value;
        value.SetString(text);
        return value;
    }
    // A holder of count cases of its own for a collection to take as a second source: a text
    // column of that name ("more" and the row) and a number column "x".
    static std::unique_ptr<vl_CCaseDataNode> TextAndNumberHolder(const char* textName, int32_t count,
                                                                 const std::function<double(int32_t)>& number)
    {
        auto block = std::make_unique<vl_CHomoCaseArray>();
        vl_CAttributeReference text;
        vl_CAttributeReference x;
        block->AddAttribute(text, textName, 0);
        block->AddAttribute(x, "x", 0);
        block->InsertCases(0, count, 0);
        for (int32_t k = 0; k < count; ++k) {
            block->SetValue(k, text, Text("more" + std::to_string(k)));
            block->SetNumber(k, x, number(k));
        }
        return block;
    }
    std::vector<XY> Origins()
    {
        std::vector<XY> points;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            points.push_back(Pt(appearances.GetOrigin(i)));
        return points;
    }

    std::optional<vl_CStringListsScope> texts;
    CMemoryPorts ports;
    CKnownIcons icons;
    vl_CCollection collection;
    vl_CCollectionAppearances appearances{collection};
    vl_CAttributeReference name;
};

TEST_F(VlCollectionAppearances, NewCasesFillTheGridRowByRow)
{
    AddCases(7);
    EXPECT_EQ(Origins(), (std::vector<XY>{{32, 24}, {88, 24}, {144, 24}, {200, 24}, {256, 24}, {32, 68}, {88, 68}}));
    const int32_t defaultId = vl_CIconRegistry::Instance().GetDefaultIcon().GetResourceID();
    for (int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(appearances.GetCaptionText(i), qel_CString("a case"));
        EXPECT_EQ(appearances.GetIcon(i).GetResourceID(), defaultId);
        EXPECT_EQ(Pt(appearances.GetIconPosition(i)), XY(0, 0));
    }
}

// While icon values have no handler (a program part that registers none), a value cannot
// hold an icon: placing cases and setting an icon store none, and the copies made for the
// values are freed (they were lost, as leak checking showed). Each test starts with the
// handlers of a new process (the test support takes out what earlier tests registered).
class VlCollectionAppearancesWithoutIconValues : public VlCollectionAppearances {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        vl_CollectionTest::RegisterFunctions();
        texts.emplace(std::initializer_list<int16_t>{519, 577});
        collection.AddAttribute(name, "name", 0);
    }
};

TEST_F(VlCollectionAppearancesWithoutIconValues, PlacingAndSettingIconsStoreNoIcon)
{
    ASSERT_FALSE(vl_CExtPtrHandlerRegistry::Get().IsRegistered(vl_UNamedIcons::kIconHandlerCode));
    AddCases(3);
    appearances.SetIcon(1, qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(0xFF2040FF), 65537, 0));
    EXPECT_EQ(Origins(), (std::vector<XY>{{32, 24}, {88, 24}, {144, 24}}));
    vl_CAttributeReference image;
    ASSERT_TRUE(appearances.FindImage(image));
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(appearances.GetCaptionText(i), qel_CString("a case"));
        vl_CDataElement value;
        collection.GetValue(i, image, value, kUnitModeAsStored);
        EXPECT_FALSE(value.IsExternalObject());
    }
}

TEST_F(VlCollectionAppearances, NewCasesFollowTheLastOccupiedCell)
{
    // A case dragged to (100, 30) occupies cell (88, 24); cases at (0, 0) or at negative
    // places occupy none.
    AddCases(3);
    appearances.SetOrigin(0, qel_CPoint(100, 30));
    appearances.SetOrigin(1, qel_CPoint(0, 0));
    appearances.SetOrigin(2, qel_CPoint(-50, -10));
    EXPECT_EQ(Pt(appearances.GetLastGridCell()), XY(88, 24));
    AddCases(2);
    EXPECT_EQ(Origins().at(3), XY(144, 24));
    EXPECT_EQ(Origins().at(4), XY(200, 24));
}

TEST_F(VlCollectionAppearances, IconSetsTheSizeAndDefaultIconSparesPastedIcons)
{
    AddCases(3);
    const qel_CIcon pasted = qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(0xFF2040FF), 65537, 0);
    appearances.SetIcon(1, pasted);
    qel_CRect bounds;
    appearances.GetBounds(1, bounds);
    // A 32-pixel icon centred on the case's origin (88, 24); the caption lies below it.
    EXPECT_EQ(bounds.left, 88 - 16);
    EXPECT_EQ(bounds.top, 24 - 16);

    const qel_CIcon other(300, 1, true);
    appearances.SetDefaultIcon(other);
    EXPECT_EQ(appearances.GetIcon(0).GetResourceID(), 300);
    EXPECT_EQ(appearances.GetIcon(1).GetResourceID(), 65537);
    EXPECT_EQ(appearances.GetIcon(2).GetResourceID(), 300);
}

TEST_F(VlCollectionAppearances, FirstAttributeBecomesTheCaptionFormula)
{
    AddCases(3);
    appearances.UseFirstAttributeAsCaption();
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(appearances.GetCaptionText(i), qel_CString("case" + std::to_string(i))) << i;
    // New cases keep the computed caption.
    AddCases(1);
    EXPECT_EQ(appearances.GetCaptionText(3), qel_CString("case3"));
}

// Cases arriving in a holder of their own (a second import into a captioned box) are
// captioned by the collection's formula too, not "a case" nor an empty text.
TEST_F(VlCollectionAppearances, CasesInANewHolderTakeTheCaptionFormula)
{
    AddCases(3);
    appearances.UseFirstAttributeAsCaption();
    auto block = std::make_unique<vl_CHomoCaseArray>();
    vl_CAttributeReference blockName;
    block->AddAttribute(blockName, "name", 0);
    block->InsertCases(0, 2, 0);
    block->SetValue(0, blockName, Text("case3"));
    block->SetValue(1, blockName, Text("case4"));
    std::unique_ptr<vl_CCaseDataNode> node = std::move(block);
    collection.AddSourceNode(node, false, 0);
    ASSERT_EQ(collection.GetCaseCount(), 5);
    ASSERT_EQ(collection.GetCases().GetArrayCount(), 2) << "the cases came in a holder of their own";
    appearances.PlaceNewCases(3, 2, qel_CPoint(kNaN, kNaN));
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(appearances.GetCaptionText(i), qel_CString("case" + std::to_string(i))) << i;
    // A value changed in the second holder shows in its caption.
    collection.SetValue(4, name, Text("renamed"));
    EXPECT_EQ(appearances.GetCaptionText(4), qel_CString("renamed"));
}

// The caption formula read back: none at first; once set, a copy that, set again after an
// empty formula replaced it, computes the same captions.
TEST_F(VlCollectionAppearances, CaptionFormulaReadsBackWhatWasSet)
{
    AddCases(2);
    EXPECT_EQ(appearances.GetCaptionFormula(), nullptr);
    appearances.UseFirstAttributeAsCaption();
    std::unique_ptr<vl_CFormula> formula = appearances.GetCaptionFormula();
    ASSERT_NE(formula, nullptr);
    appearances.SetCaptionFormula(std::make_unique<vl_CFormula>());
    EXPECT_EQ(appearances.GetCaptionFormula(), nullptr);
    EXPECT_NE(appearances.GetCaptionText(1), qel_CString("case1"));
    appearances.SetCaptionFormula(std::move(formula));
    EXPECT_EQ(appearances.GetCaptionText(0), qel_CString("case0"));
    EXPECT_EQ(appearances.GetCaptionText(1), qel_CString("case1"));
}

TEST_F(VlCollectionAppearances, FindersReachTheAppearanceAttributes)
{
    AddCases(1);
    struct SRow {
        const char* name;
        bool (vl_CCollectionAppearances::*find)(vl_CAttributeReference&) const;
        const char* internal;
    };
    const SRow rows[] = {
        {"origin", &vl_CCollectionAppearances::FindOriginPart, "Origin"},
        {"origin x", &vl_CCollectionAppearances::FindOriginX, "x"},
        {"origin y", &vl_CCollectionAppearances::FindOriginY, "y"},
        {"picture", &vl_CCollectionAppearances::FindPicturePart, "Picture"},
        {"image", &vl_CCollectionAppearances::FindImage, "image"},
        {"width", &vl_CCollectionAppearances::FindWidth, "width"},
        {"height", &vl_CCollectionAppearances::FindHeight, "height"},
        {"caption part", &vl_CCollectionAppearances::FindCaptionPart, "_Caption"},
        {"caption", &vl_CCollectionAppearances::FindCaption, "caption"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAttributeReference ref;
        ASSERT_TRUE((appearances.*row.find)(ref));
        EXPECT_EQ(ref.GetAttribute()->GetLookupName(), qel_CString(row.internal));
    }
}

TEST_F(VlCollectionAppearances, IndicesOutsideTheCollection)
{
    AddCases(2);
    EXPECT_EQ(Pt(appearances.GetOrigin(2)), XY(0, 0));
    EXPECT_EQ(Pt(appearances.GetOrigin(-1)), XY(0, 0));
    EXPECT_FALSE(appearances.Intersects(5, qel_CRect(-1000, -1000, 1000, 1000)));
    EXPECT_TRUE(appearances.Intersects(1, qel_CRect(-1000, -1000, 1000, 1000)));
    QEL_EXPECT_THROW_MSG(appearances.GetIcon(2), std::out_of_range,
                         "vl_CCollectionAppearances: case 2 is not one of the 2 cases of the collection");
}

TEST_F(VlCollectionAppearances, UseFirstAttributeWithoutAttributesChangesNothing)
{
    vl_CCollection empty;
    vl_CCollectionAppearances bare(empty);
    empty.InsertCases(0, 1, 0);
    bare.PlaceNewCases(0, 1, qel_CPoint(kNaN, kNaN));
    bare.UseFirstAttributeAsCaption();
    EXPECT_EQ(bare.GetCaptionText(0), qel_CString("a case"));
}

} // namespace

namespace {

TEST_F(VlCollectionAppearances, CollectionRoundTripsItsAppearances)
{
    AddCases(6);
    appearances.SetOrigin(2, qel_CPoint(150, 90));
    appearances.SetCaptionText(4, qel_CString("fourth"));
    const qel_Bytes bytes = qel_WrittenBytes(collection);

    vl_CCollection copy;
    qel_ReadObject(copy, bytes);
    vl_CCollectionAppearances read(copy);
    ASSERT_EQ(copy.GetCaseCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Pt(read.GetOrigin(i)), Pt(appearances.GetOrigin(i)));
        EXPECT_EQ(read.GetCaptionText(i), appearances.GetCaptionText(i));
        EXPECT_EQ(Pt(read.GetIconPosition(i)), XY(0, 0));
    }
    // The store lists the Display structure of its holders, so reading adds nothing.
    EXPECT_EQ(copy.GetCases().GetAttributeCount(), 2);
    EXPECT_EQ(qel_WrittenBytes(copy), bytes);
}

// A holder without a display (read from a file without one) gets one with the standard
// parts. A store whose display lacks one of them by its stored name (a damaged file renamed
// the picture, or the picture's image) lists it too, as reading the holder back would:
// saved and read again, the collection saves the same bytes.
TEST_F(VlCollectionAppearances, AStoreDisplayWithARenamedPartListsItsHoldersParts)
{
    using namespace vl_UBuiltInAttributes;
    const struct {
        const char* what;
        std::vector<int32_t> path;
        const char* name;
    } rows[] = {
        {"the picture renamed", {kPicture}, "Pict6re"},
        {"the picture's image renamed", {kPicture, kImage}, "imag3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        vl_CCollection damaged;
        vl_CAttributeReference label;
        damaged.AddAttribute(label, "label", 0);
        damaged.InsertCases(0, 3, 0);
        vl_CCollectionCases& store = damaged.GetCases();
        std::unique_ptr<vl_CStdAppearanceComposite> display = vl_CStdAppearanceComposite::MakeDisplay(&store);
        vl_CAttributeReference part;
        const vl_CAttributeList* list = display->GetSubAttributes();
        for (const int32_t kind : row.path) {
            ASSERT_TRUE(FindBuiltInAttribute(*list, kind, part));
            list = part.GetAttribute()->GetSubAttributes();
        }
        part.GetAttribute()->SetName(qel_CString(row.name));
        part.GetAttribute()->SetInternalName(qel_CString(row.name));
        store.GetAttributeList()->Append(std::move(display));

        vl_CCollectionAppearances shown(damaged);
        shown.PlaceNewCases(0, 3, qel_CPoint(kNaN, kNaN));
        shown.SetOrigin(1, qel_CPoint(150, 90));
        std::vector<XY> origins;
        for (int32_t i = 0; i < 3; ++i)
            origins.push_back(Pt(shown.GetOrigin(i)));
        const qel_Bytes saved = qel_WrittenBytes(damaged);

        vl_CCollection reopened;
        qel_ReadObject(reopened, saved);
        vl_CCollectionAppearances read(reopened);
        EXPECT_EQ(origins[1], XY(150, 90));
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(Pt(read.GetOrigin(i)), origins[static_cast<size_t>(i)]);
        EXPECT_EQ(qel_WrittenBytes(reopened), saved);
    }
}

// A store display read from a damaged file whose origin lost its parts, beside a holder
// whose display was made anew (its built-in parts named for showing already: "_Origin"):
// the store's origin takes the holder's parts as reading the save back gives them, not a
// second origin beside it.
TEST_F(VlCollectionAppearances, AHolderWithNamedPartsMeetsTheStoresPartsReadUnnamed)
{
    using namespace vl_UBuiltInAttributes;
    vl_CCollection damaged;
    vl_CAttributeReference label;
    damaged.AddAttribute(label, "label", 0);
    vl_CCollectionCases& store = damaged.GetCases();
    std::unique_ptr<vl_CStdAppearanceComposite> display = vl_CStdAppearanceComposite::MakeDisplay(&store);
    vl_CAttributeReference origin;
    ASSERT_TRUE(FindBuiltInAttribute(*display->GetSubAttributes(), kOrigin, origin));
    // As read, before the program gives the built-in parts their display names.
    origin.GetAttribute()->SetName(GetBuiltInInternalName(kOrigin));
    vl_CAttributeList& originParts = *origin.GetAttribute()->GetSubAttributes();
    while (originParts.Begin() != originParts.End())
        originParts.RemoveAndDelete(vl_CAttributeReference(&originParts, *originParts.Begin()));
    store.GetAttributeList()->Append(std::move(display));

    auto holder = std::make_unique<vl_CHomoCaseArray>();
    vl_CAttributeReference holderLabel;
    holder->AddAttribute(holderLabel, "label", 0);
    holder->InsertCases(0, 2, 0);
    holder->GetAttributeList()->Append(vl_CStdAppearanceComposite::MakeDisplay(holder.get()));
    std::unique_ptr<vl_CCaseDataNode> node = std::move(holder);
    damaged.AddSourceNode(node, false, 0);

    vl_CAttributeReference storeDisplay;
    ASSERT_TRUE(FindBuiltInAttribute(*store.GetAttributeList(), kDisplay, storeDisplay));
    int32_t origins = 0;
    const vl_CAttributeList& parts = *storeDisplay.GetAttribute()->GetSubAttributes();
    for (auto position = parts.Begin(); position != parts.End(); ++position)
        origins += (*position)->GetLookupName() == GetBuiltInInternalName(kOrigin) ? 1 : 0;
    EXPECT_EQ(origins, 1);
    vl_CAttributeReference x;
    EXPECT_TRUE(FindBuiltInAttribute(originParts, kX, x)) << "the holder's x joined the store's origin";

    const qel_Bytes saved = qel_WrittenBytes(damaged);
    vl_CCollection reopened;
    qel_ReadObject(reopened, saved);
    EXPECT_EQ(qel_WrittenBytes(reopened), saved);
}

} // namespace

// The bounds of a range, read a holder's run at a time, are each case's own: across two
// holders, in a sorted order that interleaves them, with moved cases, a pasted icon and
// computed captions whose values changed since they were last read.
TEST_F(VlCollectionAppearances, BoundsOfARangeAreEachCasesOwn)
{
    AddCases(4);
    appearances.UseFirstAttributeAsCaption();
    auto block = std::make_unique<vl_CHomoCaseArray>();
    vl_CAttributeReference blockName;
    block->AddAttribute(blockName, "name", 0);
    block->InsertCases(0, 3, 0);
    for (int32_t k = 0; k < 3; ++k)
        block->SetValue(k, blockName, Text("b" + std::to_string(k)));
    std::unique_ptr<vl_CCaseDataNode> node = std::move(block);
    collection.AddSourceNode(node, false, 0);
    appearances.PlaceUnplacedCases(0, collection.GetCaseCount());
    appearances.SetOrigin(1, qel_CPoint(400, -30));
    appearances.SetIcon(5, qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(0xFF2040FF), 65537, 0));
    collection.SortCases(name, false);
    ASSERT_NE(collection.GetStorageCase(0).node, collection.GetStorageCase(6).node);
    // Stale captions: the bulk read must compute them as the case-by-case one does.
    collection.SetValue(2, name, Text("a much longer name"));
    collection.SetValue(5, name, Text("z"));

    const auto caseByCase = [&](int32_t first, int32_t count) {
        std::vector<std::pair<int32_t, XY>> corners;
        for (int32_t i = first; i < first + count; ++i) {
            qel_CRect bounds;
            appearances.GetBounds(i, bounds);
            corners.emplace_back(i, XY(bounds.left, bounds.right));
            corners.emplace_back(i, XY(bounds.top, bounds.bottom));
        }
        return corners;
    };
    struct SRange {
        int32_t first;
        int32_t count;
    };
    for (const SRange range : {SRange{0, 7}, SRange{2, 3}, SRange{5, 9}, SRange{-2, 4}}) {
        SCOPED_TRACE(range.first);
        std::vector<std::pair<int32_t, XY>> bulk;
        appearances.ForEachBounds(range.first, range.count, [&](int32_t i, const qel_CRect& bounds) {
            bulk.emplace_back(i, XY(bounds.left, bounds.right));
            bulk.emplace_back(i, XY(bounds.top, bounds.bottom));
        });
        const int32_t first = std::max(range.first, 0);
        const int32_t end = std::min(range.first + range.count, collection.GetCaseCount());
        EXPECT_EQ(bulk, caseByCase(first, end - first));
    }
    qel_CRect longer;
    appearances.GetBounds(2, longer);
    qel_CRect shorter;
    appearances.GetBounds(5, shorter);
    EXPECT_GT(longer.right - longer.left, shorter.right - shorter.left) << "the captions were computed afresh";
}

// A holder's run longer than the blocks the bulk read takes its rows in: each case's own
// bounds still, across the blocks' borders, with cases moved, captions of every length
// and a case without a caption text on either side of a border; with every icon at the
// default place and size, then with one icon moved.
TEST_F(VlCollectionAppearances, BoundsOfALongRunAreEachCasesOwn)
{
    AddCases(2600);
    appearances.UseFirstAttributeAsCaption();
    for (const int32_t i : {0, 1023, 1024, 2047, 2048, 2599})
        appearances.SetOrigin(i, qel_CPoint(3 * i, -i));
    for (const int32_t i : {1022, 1025})
        collection.SetValue(i, name, Text(std::string(static_cast<size_t>(i % 40), 'w')));
    collection.SetValue(2049, name, Text(""));
    struct SRange {
        int32_t first;
        int32_t count;
    };
    const auto corners = [](std::vector<std::pair<int32_t, XY>>& to, int32_t i, const qel_CRect& bounds) {
        to.emplace_back(i, XY(bounds.left, bounds.right));
        to.emplace_back(i, XY(bounds.top, bounds.bottom));
    };
    for (const bool moved : {false, true}) {
        if (moved) {
            appearances.SetIconPosition(1500, qel_CPoint(9, -4));
            appearances.SetCaptionOffset(1700, qel_CPoint(5, 20));
        }
        for (const SRange range : {SRange{0, 2600}, SRange{1000, 100}, SRange{1024, 1}, SRange{2040, 600}}) {
            SCOPED_TRACE(std::to_string(range.first) + (moved ? ", an icon and a caption moved" : ""));
            std::vector<std::pair<int32_t, XY>> bulk;
            appearances.ForEachBounds(range.first, range.count,
                                      [&](int32_t i, const qel_CRect& bounds) { corners(bulk, i, bounds); });
            std::vector<std::pair<int32_t, XY>> caseByCase;
            const int32_t end = std::min(range.first + range.count, collection.GetCaseCount());
            for (int32_t i = range.first; i < end; ++i) {
                qel_CRect bounds;
                appearances.GetBounds(i, bounds);
                corners(caseByCase, i, bounds);
            }
            EXPECT_EQ(bulk, caseByCase);
        }
    }
}

// Captions of numbers are written a block at a time, the caption column's format found once
// a block: their bounds stay each case's own, for numbers of every length, for blocks that
// hold a missing value or a text among the numbers, and for two holders whose caption
// columns show numbers in two formats.
TEST_F(VlCollectionAppearances, BoundsOfNumberCaptionsAreEachCasesOwn)
{
    AddCases(2200);
    vl_CAttributeReference x;
    collection.AddAttribute(x, "x", 0);
    for (int32_t i = 0; i < 2200; ++i)
        collection.SetNumber(i, x, i % 5 == 0 ? i * 1000.0 : (i - 700) * 0.37);
    std::unique_ptr<vl_CCaseDataNode> node =
        TextAndNumberHolder("name", 1500, [](int32_t k) { return k % 3 == 0 ? 1.5 * k : -k / 7.0; });
    collection.AddSourceNode(node, false, 0);
    ASSERT_EQ(collection.GetCases().GetArrayCount(), 2);
    appearances.PlaceNewCases(2200, 1500, qel_CPoint(kNaN, kNaN));
    appearances.SetCaptionFormula(vl_CollectionTest::TypedFormula("x"));
    vl_CAttributeReference caption;
    ASSERT_TRUE(appearances.FindCaption(caption));
    const auto sameBounds = [&](int32_t first, int32_t count) {
        std::vector<std::pair<int32_t, std::vector<double>>> bulk;
        appearances.ForEachBounds(first, count, [&](int32_t i, const qel_CRect& bounds) {
            bulk.emplace_back(i, std::vector<double>{bounds.left, bounds.top, bounds.right, bounds.bottom});
        });
        std::vector<std::pair<int32_t, std::vector<double>>> caseByCase;
        for (int32_t i = first; i < std::min(first + count, collection.GetCaseCount()); ++i) {
            qel_CRect bounds;
            appearances.GetBounds(i, bounds);
            caseByCase.emplace_back(i, std::vector<double>{bounds.left, bounds.top, bounds.right, bounds.bottom});
        }
        EXPECT_EQ(bulk, caseByCase);
    };
    struct SStep {
        const char* what;
        std::function<void()> make;
        const char* first;
        const char* last;
    };
    const SStep steps[] = {
        {"numbers of every length", [] {}, "0", "-0.142857"},
        {"the first holder's captions in 3 decimals, the second's in the general format",
         [&] {
             qel_CPropertyList& list = caption.GetAttribute()->GetProperties();
             qel_UFormatProperties::SetFormatBsFr(list, qel_UFormatProperties::kNotationFixed);
             qel_UFormatProperties::SetFormatDigits(list, 3);
             collection.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, collection.GetCaseCount());
         },
         "0.000", "-0.142857"},
        {"a missing value and a text among the numbers",
         [&] {
             collection.SetValue(1030, x, vl_CDataElement());
             collection.SetValue(2100, x, Text("a longer text than any number"));
         },
         "0.000", "-0.142857"},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.make();
        EXPECT_EQ(appearances.GetCaptionText(0), qel_CString(step.first));
        EXPECT_EQ(appearances.GetCaptionText(2201), qel_CString(step.last));
        for (const auto& [first, count] : std::vector<std::pair<int32_t, int32_t>>{{0, 3700}, {1000, 100}, {2100, 200}})
            sameBounds(first, count);
    }
}

// Captions that all read the one default cell ("a case") are measured once a block: their
// bounds stay each case's own next to a block whose column holds a text per case, one case
// captioned longer and one with no caption.
TEST_F(VlCollectionAppearances, BoundsOfDefaultCaptionsAreEachCasesOwn)
{
    AddCases(2500);
    appearances.SetOrigin(1030, qel_CPoint(500, -40));
    const auto sameBounds = [&] {
        std::vector<std::vector<double>> bulk;
        appearances.ForEachBounds(0, collection.GetCaseCount(), [&](int32_t, const qel_CRect& bounds) {
            bulk.push_back({bounds.left, bounds.top, bounds.right, bounds.bottom});
        });
        std::vector<std::vector<double>> caseByCase;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i) {
            qel_CRect bounds;
            appearances.GetBounds(i, bounds);
            caseByCase.push_back({bounds.left, bounds.top, bounds.right, bounds.bottom});
        }
        EXPECT_EQ(bulk, caseByCase);
        return caseByCase;
    };
    const std::vector<std::vector<double>> before = sameBounds();
    EXPECT_EQ(appearances.GetCaptionText(2400), qel_CString("a case"));
    {
        SCOPED_TRACE("one case captioned longer, one without a caption");
        appearances.SetCaptionText(2100, qel_CString("a caption longer than the others"));
        appearances.SetCaptionText(2200, qel_CString());
        const std::vector<std::vector<double>> after = sameBounds();
        EXPECT_GT(after.at(2100).at(2) - after.at(2100).at(0), before.at(2100).at(2) - before.at(2100).at(0));
        EXPECT_LT(after.at(2200).at(2) - after.at(2200).at(0), before.at(2200).at(2) - before.at(2200).at(0));
    }
}

namespace {

// Writes a number as its whole part and counts the numbers it was given: what the captions
// of a collection cost, a case at a time.
class CCountingFormat : public qel_CNumericFormat {
public:
    void Format(const qel_CPropertyList& /*list*/, double value, std::string& out) const override
    {
        ++count;
        out = std::to_string(static_cast<long long>(value));
    }
    bool AreEquivalent(const qel_CPropertyList& /*first*/, const qel_CPropertyList& /*second*/) const override
    {
        return true;
    }
    mutable int64_t count = 0;
};

constexpr uint32_t kCountingFormatID = qel_FourChar("cnt#");

} // namespace

// The boxes made for one collection in turn (as its page is read, shown and put away) take
// the extent its appearances worked out: not one caption is written again until a change
// that can move, size or caption a case, after which the extent is the union of every
// case's bounds as they are then.
TEST_F(VlCollectionAppearances, BoxesMadeInTurnShareTheExtentUntilACaseChanges)
{
    GetFormatRegistry().RegisterFormatter(kCountingFormatID, std::make_unique<CCountingFormat>());
    const auto& counting = dynamic_cast<const CCountingFormat&>(*GetFormatRegistry().FindFormatter(kCountingFormatID));
    AddCases(1500);
    vl_CAttributeReference x;
    collection.AddAttribute(x, "x", 0);
    for (int32_t i = 0; i < 1500; ++i)
        collection.SetNumber(i, x, i * 7.0);
    appearances.SetCaptionFormula(vl_CollectionTest::TypedFormula("x"));
    vl_CAttributeReference caption;
    ASSERT_TRUE(appearances.FindCaption(caption));
    caption.GetAttribute()->GetProperties().SetPropertyValue<qel_CInt0Property>(
        qel_UFormatProperties::kFormatterIDKey, static_cast<int32_t>(kCountingFormatID));
    collection.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, collection.GetCaseCount());
    const auto caseByCase = [&] {
        qel_CRect all;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i) {
            qel_CRect bounds;
            appearances.GetBounds(i, bounds);
            all.Union(bounds);
        }
        return std::vector<double>{all.left, all.top, all.right, all.bottom};
    };
    struct SStep {
        const char* what;
        std::function<void()> change;
        bool written;
    };
    const SStep steps[] = {
        {"the first box", [] {}, true},
        {"a second box, nothing changed", [] {}, false},
        {"a caption's value changed", [&] { collection.SetNumber(40, x, 123456789012.0); }, true},
        {"a box after that", [] {}, false},
        {"a case moved", [&] { appearances.SetOrigin(3, qel_CPoint(2000, 900)); }, true},
        {"cases added", [&] { AddCases(3); }, true},
        {"cases removed", [&] { collection.RemoveCases(0, 50); }, true},
        {"the caption's format told as changed",
         [&] { collection.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, collection.GetCaseCount()); }, true},
        {"the caption formula set again", [&] { appearances.SetCaptionFormula(vl_CollectionTest::TypedFormula("x")); },
         true},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        vl_CVisibleCaseAppearances box(collection, nullptr, appearances);
        const int64_t before = counting.count;
        qel_CRect content;
        box.GetContentBounds(content);
        const int64_t written = counting.count - before;
        if (step.written)
            EXPECT_GT(written, 0);
        else
            EXPECT_EQ(written, 0);
        EXPECT_EQ((std::vector<double>{content.left, content.top, content.right, content.bottom}), caseByCase());
    }
}

// Unplaced cases among placed ones take the cells after the last occupied one, run by run
// in case order; the placed ones keep theirs.
TEST_F(VlCollectionAppearances, UnplacedCasesTakeTheNextCellsInOrder)
{
    AddCases(6);
    for (const int32_t i : {1, 2, 4})
        appearances.SetOrigin(i, qel_CPoint(kNaN, kNaN));
    appearances.PlaceUnplacedCases(0, 6);
    const std::vector<XY> origins = Origins();
    // Cases 0, 3, 5 stay; 1 and 2 follow the last occupied cell (case 5's (32, 68)), 4 the
    // cell after them.
    EXPECT_EQ(origins.at(0), XY(32, 24));
    EXPECT_EQ(origins.at(3), XY(200, 24));
    EXPECT_EQ(origins.at(5), XY(32, 68));
    EXPECT_EQ(origins.at(1), XY(88, 68));
    EXPECT_EQ(origins.at(2), XY(144, 68));
    EXPECT_EQ(origins.at(4), XY(200, 68));
    for (const int32_t i : {1, 2, 4}) {
        EXPECT_EQ(appearances.GetCaptionText(i), qel_CString("a case")) << i;
        EXPECT_EQ(Pt(appearances.GetIconPosition(i)), XY(0, 0)) << i;
    }
}

// Deleting cases and undoing gives the collection back byte for byte, with every caption
// and computed value it showed; redoing gives the bytes right after the deletion; twice
// over. Rows: the collection's kind (plain, a caption formula, formulas of one case and of
// all cases, a categorical attribute, cases in two holders) by the cases deleted (first,
// last and between, a run, the first alone, the last alone, every case).
TEST_F(VlCollectionAppearances, DeletedCasesUndoToTheirBytesAndCaptions)
{
    struct SKind {
        const char* name;
        bool caption;
        const char* formula;
        bool categorized;
        bool twoHolders;
    };
    const SKind kinds[] = {
        {"plain", false, nullptr, false, false},
        {"a caption formula", true, nullptr, false, false},
        {"a formula of the case", true, "2*x", false, false},
        {"a formula of all cases", false, "x-mean(x)+caseIndex", false, false},
        {"a categorical attribute", true, nullptr, true, false},
        {"two holders", true, nullptr, false, true},
        {"two holders and a formula", true, "x*x", true, true},
    };
    const std::vector<std::vector<int32_t>> deletions = {
        {0, 3, 4, 9}, {5, 6, 7}, {0}, {9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    for (const SKind& kind : kinds) {
        for (const std::vector<int32_t>& deleted : deletions) {
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(deleted.size()) + " cases from " +
                         std::to_string(deleted.front()));
            vl_CCollection cases;
            vl_CCollectionAppearances shown(cases);
            vl_CAttributeReference label;
            vl_CAttributeReference x;
            vl_CAttributeReference size;
            cases.AddAttribute(label, "label", 0);
            cases.AddAttribute(x, "x", 0);
            cases.AddAttribute(size, "size", 0);
            const char* const sizes[] = {"S", "M", "L"};
            const int32_t first = kind.twoHolders ? 6 : 10;
            cases.InsertCases(0, first, 0);
            for (int32_t i = 0; i < first; ++i) {
                cases.SetValue(i, label, Text("case" + std::to_string(i)));
                cases.SetNumber(i, x, 3 * i - 4);
                cases.SetValue(i, size, Text(sizes[i % 3]));
            }
            if (kind.twoHolders) {
                std::unique_ptr<vl_CCaseDataNode> node =
                    TextAndNumberHolder("label", 4, [](int32_t k) { return 0.5 * k; });
                cases.AddSourceNode(node, false, 0);
                ASSERT_EQ(cases.GetCases().GetArrayCount(), 2);
            }
            shown.PlaceNewCases(0, cases.GetCaseCount(), qel_CPoint(kNaN, kNaN));
            if (kind.caption)
                shown.UseFirstAttributeAsCaption();
            if (kind.formula != nullptr)
                vl_CollectionTest::SetAttributeFormula(cases, "computed", kind.formula);
            if (kind.categorized) {
                cases.GetCategorizations().NewCategorization("Sizes")->SetCategoriesFromText("S, M, L", ',');
                cases.AssignCategorization(size, vl_CCategoryReference(&cases.GetCategorizations(), 0));
            }
            // A few cases moved round, so that the order is not the holders' own.
            cases.GetCases().GetOrder().Rotate(0, 2, cases.GetCaseCount());
            const auto shownValues = [&] {
                std::vector<std::string> texts;
                const vl_CAttributeReference computed = vl_CollectionTest::FindAttribute(cases, "computed");
                for (int32_t i = 0; i < cases.GetCaseCount(); ++i) {
                    std::string row = std::string(shown.GetCaptionText(i));
                    for (const vl_CAttributeReference* ref : std::vector<const vl_CAttributeReference*>{&label, &x, &size, &computed}) {
                        if (!ref->IsBound())
                            continue;
                        vl_CDataElement value;
                        cases.GetValue(i, *ref, value, 0);
                        qel_CString text;
                        value.GetString(text);
                        row += "|" + (value.IsNumeric() ? std::to_string(value.GetReal()) : std::string(text));
                    }
                    texts.push_back(row);
                }
                return texts;
            };
            const std::vector<std::string> values = shownValues();
            const qel_Bytes stored = qel_WrittenBytes(cases);
            qel_CIndexSet set;
            set.SetEndValue(-1);
            for (const int32_t i : deleted)
                set.Add(i);
            CHistoryOwner owner;
            ASSERT_TRUE((new vl_CDeleteCasesCommand(&owner, cases, set, 0))->Do(true));
            ASSERT_EQ(cases.GetCaseCount(), 10 - static_cast<int32_t>(deleted.size()));
            const qel_Bytes after = qel_WrittenBytes(cases);
            const std::vector<std::string> left = shownValues();
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                // The bytes first: nothing has read the captions of the cases put back.
                owner.history.Undo();
                EXPECT_EQ(qel_WrittenBytes(cases), stored);
                EXPECT_EQ(shownValues(), values);
                owner.history.Redo();
                EXPECT_EQ(qel_WrittenBytes(cases), after);
                EXPECT_EQ(shownValues(), left);
            }
        }
    }
}
