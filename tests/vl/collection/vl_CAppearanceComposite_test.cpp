// The appearance composites of case holders: the parts a new "Display" composite holds,
// the per-case accessors and their formula rule, refreshing computed values, the layers they
// stream and reading files that lack parts.
#include "vl_CAppearanceComposite.h"

#include "qel_CDequeSink.h"
#include "qel_CStdFonts.h"
#include "qel_CTextStyle.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_IconTestSupport.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseIterator.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CIconPtrHandler.h"
#include "vl_CIconRegistry.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UBuiltInAttributes.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using XY = std::pair<double, double>;
// Turns a point into a pair so that one EXPECT_EQ compares both coordinates and a failure prints
// them.
XY Pt(const qel_CPoint& p)
{
    return {p.x, p.y};
}

// Names in list order, so comparing the result also checks the order of the parts. The internal
// name can differ from the display name: the icon part is "Picture" internally and "_Image" on
// display.
std::vector<std::string> ListNames(const vl_CAttributeList& list, bool internal)
{
    std::vector<std::string> names;
    for (auto it = list.Begin(); it != list.End(); ++it)
        names.push_back(internal ? std::string((*it)->GetInternalName()) : std::string((*it)->GetName()));
    return names;
}

// Returns the first part whose lookup name matches, or null. The parent must have a list of
// sub-attributes, since it is dereferenced unchecked. The list keeps ownership of the result.
vl_CAttribute* Child(const vl_CAttribute& parent, const char* internalName)
{
    const vl_CAttributeList& list = *parent.GetSubAttributes();
    for (auto it = list.Begin(); it != list.End(); ++it)
        if ((*it)->GetLookupName() == qel_CString(internalName))
            return *it;
    return nullptr;
}

// A pasted icon of one colour, 16 pixels.
qel_CIcon Pasted(int32_t id)
{
    return qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(0xFF2040FF), id, 1);
}

// A holder of five cases whose "Display" composite is the one the program gives holders.
class VlAppearanceComposite : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        vl_CIconPtrHandler::Register();
        vl_CollectionTest::RegisterFunctions();
        texts.emplace(std::initializer_list<int16_t>{519});
        icons.source.known = {{381, 0xFFD700}};
        // The cases go in before the composite is made, so its columns start with five rows.
        holder.InsertCases(0, 5, 0);
        auto made = vl_CStdAppearanceComposite::MakeDisplay(&holder);
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. From then
        // on the holder's list owns the display and its parts.
        display = made.get();
        holder.GetAttributeList()->Append(std::move(made));
        origin = display->GetOrigin();
        picture = dynamic_cast<vl_CIconGeometry*>(Child(*display, "Picture"));
        caption = dynamic_cast<vl_CCaptionGeometry*>(Child(*display, "_Caption"));
        // A fatal failure in SetUp keeps the test body from running, so the tests use these three
        // pointers without checking them again.
        ASSERT_NE(origin, nullptr);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(caption, nullptr);
    }

    // Gives the part's value sub-attribute a formula over the holder.
    void GiveFormula(vl_CAttribute& part, const char* child, const std::string& typed)
    {
        // The formula resolves its names against the holder, which is how a test can use caseIndex
        // in it.
        auto formula = std::make_unique<vl_CFormula>(std::make_unique<vl_CCaseDataNamespace>(&holder, &holder));
        formula->TypeTextClassic(typed);
        vl_CAttribute* attribute = Child(part, child);
        // A failed ASSERT leaves only this helper. The calling test goes on, but is marked as
        // failed.
        ASSERT_NE(attribute, nullptr);
        attribute->SetFormula(std::move(formula));
        ASSERT_TRUE(attribute->HasFormula());
    }

    // Optional so that SetUp can build it after the classes are registered. Members are destroyed
    // in reverse order, so the holder and its attributes go before the icons and these texts.
    std::optional<vl_CStringListsScope> texts;
    CInstalledIconSource icons;
    vl_CHomoCaseArray holder;
    // These four pointers own nothing. They point into the holder's attribute list and are valid
    // only as long as the display stays in it.
    vl_CStdAppearanceComposite* display = nullptr;
    vl_COriginGeometry* origin = nullptr;
    vl_CIconGeometry* picture = nullptr;
    vl_CCaptionGeometry* caption = nullptr;
};

TEST_F(VlAppearanceComposite, NewDisplayHoldsItsPartsInOrder)
{
    EXPECT_EQ(display->GetName(), qel_CString("_Display"));
    EXPECT_EQ(display->GetInternalName(), qel_CString("Display"));
    EXPECT_EQ(display->GetFlags(), 0x0Bu);
    EXPECT_EQ(display->GetTag(), 2);
    EXPECT_EQ(ListNames(*display->GetSubAttributes(), false),
              (std::vector<std::string>{"_Origin", "_Image", "_Caption"}));
    EXPECT_EQ(ListNames(*display->GetSubAttributes(), true),
              (std::vector<std::string>{"Origin", "Picture", "_Caption"}));

    // Each part: its flags and its value sub-attributes (display names), each a column of
    // one row per case with flags 3.
    struct SRow {
        const char* name;
        const vl_CAttribute* part;
        uint32_t flags;
        std::vector<std::string> children;
    };
    const SRow rows[] = {
        {"origin", origin, 7, {"x", "y"}},
        {"picture", picture, 2, {"image", "x", "y", "width", "height"}},
        {"caption", caption, 2, {"caption", "x", "y"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.part->GetFlags(), row.flags);
        EXPECT_EQ(ListNames(*row.part->GetSubAttributes(), false), row.children);
        const vl_CAttributeList& list = *row.part->GetSubAttributes();
        for (auto it = list.Begin(); it != list.End(); ++it) {
            // AsCaseAttribute gives null for an attribute that is not a per-case column, so this
            // also checks the kind of each value.
            const vl_CCaseAttribute* column = (*it)->AsCaseAttribute();
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(column->GetCaseCount(), 5);
            EXPECT_EQ((*it)->GetFlags(), 3u);
        }
    }
}

TEST_F(VlAppearanceComposite, DisplayStaysBehindOrdinaryAttributes)
{
    vl_CAttributeReference ignored;
    // The new attribute is added when the display is already in the list, yet it must end up in
    // front: "height", then "_Display".
    holder.AddAttribute(ignored, "height", 0);
    const std::vector<std::string> names = ListNames(*holder.GetAttributeList(), false);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.back(), "_Display");
}

TEST_F(VlAppearanceComposite, AccessorsReadWhatWasWrittenPerRow)
{
    // All rows are written before any is read, so a setter that spilled into another row would
    // show up in the second loop. Row 3, for example, holds origin (13, 23), position (3, -3) and
    // offset (0, 11).
    for (int32_t row = 0; row < 5; ++row) {
        origin->SetOrigin(row, qel_CPoint(10 + row, 20 + row), false);
        picture->SetPosition(row, qel_CPoint(row, -row));
        picture->SetSize(row, qel_CPoint(16, 32));
        caption->SetCaptionText(row, qel_CString("case " + std::to_string(row)), false);
        caption->SetOffset(row, qel_CPoint(0, 8 + row), false);
    }
    for (int32_t row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Pt(origin->GetOrigin(row)), XY(10 + row, 20 + row));
        EXPECT_EQ(Pt(picture->GetPosition(row)), XY(row, -row));
        EXPECT_EQ(Pt(picture->GetSize(row)), XY(16, 32));
        EXPECT_EQ(caption->GetCaptionText(row), qel_CString("case " + std::to_string(row)));
        EXPECT_EQ(Pt(caption->GetOffset(row)), XY(0, 8 + row));
    }
}

TEST_F(VlAppearanceComposite, IconSizeReadsBadValuesAsZero)
{
    // Width values and what GetSize answers for them.
    const std::pair<double, double> rows[] = {{-5, 0}, {kNaN, 0}, {kInf, 0}, {-kInf, 0}, {0, 0}, {24, 24}};
    // Only the width is bad. The height must come back as 12 each time, which shows that each
    // coordinate is judged by itself.
    for (const auto& [stored, expected] : rows) {
        SCOPED_TRACE(stored);
        picture->SetSize(1, qel_CPoint(stored, 12));
        EXPECT_EQ(Pt(picture->GetSize(1)), XY(expected, 12));
    }
}

TEST_F(VlAppearanceComposite, IconValueRoundTripsAndNonIconsGiveTheDefault)
{
    const int32_t defaultId = vl_CIconRegistry::Instance().GetDefaultIcon().GetResourceID();
    ASSERT_EQ(defaultId, 381);
    // Nothing has been stored for this case yet, and an unset cell gives the default icon too.
    EXPECT_EQ(picture->GetIcon(0).GetResourceID(), defaultId);
    picture->SetIcon(2, Pasted(65537));
    EXPECT_EQ(picture->GetIcon(2).GetResourceID(), 65537);

    // A number or a text in the image column is not an icon.
    auto* image = Child(*picture, "image")->AsCaseAttribute();
    // Rows 3 and 4 are used because row 2 holds a real icon by now.
    image->SetReal(3, 5);
    image->SetString(4, "icon");
    EXPECT_EQ(picture->GetIcon(3).GetResourceID(), defaultId);
    EXPECT_EQ(picture->GetIcon(4).GetResourceID(), defaultId);
}

TEST_F(VlAppearanceComposite, SettersLeaveFormulaDrivenValuesAlone)
{
    // Only x gets a formula. SetOrigin must then skip x and still store y, so writing (50, 60)
    // reads back as (7, 60) once the formula has been evaluated.
    GiveFormula(*origin, "x", "7");
    origin->SetOrigin(0, qel_CPoint(50, 60), false);
    // RefreshCase takes a first and a last row and stores the formula's result in the column. The
    // origin is refreshed through the display, while the caption and the icon part below refresh
    // themselves.
    display->RefreshCase(0, 0);
    EXPECT_EQ(Pt(origin->GetOrigin(0)), XY(7, 60));
    // The same rule with the last argument true: y has no formula and is still written.
    origin->SetOrigin(1, qel_CPoint(50, 60), true);
    EXPECT_EQ(origin->GetOrigin(1).y, 60);

    // The inner quotes belong to the formula and make it a text constant rather than a name to
    // look up.
    GiveFormula(*caption, "caption", "\"computed\"");
    caption->SetCaptionText(0, qel_CString("typed"), false);
    caption->RefreshCase(0, 0);
    EXPECT_EQ(caption->GetCaptionText(0), qel_CString("computed"));

    GiveFormula(*picture, "height", "20");
    // The width of 32 is stored, but the height is left to its formula and reads 20.
    picture->SetSize(0, qel_CPoint(32, 32));
    picture->RefreshCase(0, 0);
    EXPECT_EQ(Pt(picture->GetSize(0)), XY(32, 20));
}

TEST_F(VlAppearanceComposite, RefreshBringsTheOriginOfTheDisplayUpToDate)
{
    // The origin is a plain composite: only the display's own refresh reaches it.
    GiveFormula(*origin, "y", "caseIndex*10");
    // Each pass refreshes a single row. caseIndex counts from one, so row 0 gives 10 and row 4
    // gives 50.
    for (int32_t row = 0; row < 5; ++row) {
        display->RefreshCase(row, row);
        EXPECT_EQ(origin->GetOrigin(row).y, 10.0 * (row + 1)) << row;
    }
}

TEST_F(VlAppearanceComposite, CaptionShowsNumbersAsText)
{
    // A number goes straight into the text column, past SetCaptionText. The getter has to format
    // it.
    Child(*caption, "caption")->AsCaseAttribute()->SetReal(0, 2.5);
    EXPECT_EQ(caption->GetCaptionText(0), qel_CString("2.5"));
}

// --- Streaming

// The layer table of a written object: each layer's id and length, base first.
std::vector<std::pair<std::string, int32_t>> LayerTable(const qel_Bytes& bytes)
{
    std::vector<std::pair<std::string, int32_t>> table;
    // The count is a big-endian word at bytes 2 and 3. The table starts at byte 4 with six bytes
    // per layer, so five layers end at byte 34, where the bodies begin.
    const int count = bytes.at(2) << 8 | bytes.at(3);
    size_t at = 4;
    for (int i = 0; i < count; ++i) {
        // An entry is a four-character id followed by a big-endian 16-bit length.
        std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        const int32_t length = bytes.at(at + 4) << 8 | bytes.at(at + 5);
        table.emplace_back(id, length);
        at += 6;
    }
    return table;
}

TEST_F(VlAppearanceComposite, WritesOneLayerPerClassWithOnlyTheCaptionCarryingData)
{
    struct SRow {
        const char* name;
        const vl_CAttribute* attribute;
        std::vector<std::string> layers;
    };
    const SRow rows[] = {
        {"display", display, {"Attr", "CmAt", "FxCA", "GmCm", "AppC", "SApC"}},
        {"caption", caption, {"Attr", "CmAt", "FxCA", "GmCm", "CpGe"}},
        {"picture", picture, {"Attr", "CmAt", "FxCA", "GmCm", "IcGe"}},
        {"origin", origin, {"Attr", "CmAt", "OrGe"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto table = LayerTable(qel_WrittenBytes(*row.attribute));
        // Has to be fatal, because the loop below indexes row.layers by the table's size.
        ASSERT_EQ(table.size(), row.layers.size());
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].first, row.layers[i]);
            // The lengths of the first two layers, "Attr" and "CmAt", are not checked here. Of the
            // layers after them, only "CpGe" may have a body.
            if (i >= 2 && table[i].first != "CpGe") {
                EXPECT_EQ(table[i].second, 0) << table[i].first;
            }
        }
    }
}

TEST_F(VlAppearanceComposite, CaptionLayerHoldsTheDefaultFontAtElevenAndItsAlignment)
{
    const qel_Bytes bytes = qel_WrittenBytes(*caption);
    const auto table = LayerTable(bytes);
    ASSERT_EQ(table.back().first, "CpGe");

    qel_CTextStyle font = GetDefaultTextFont();
    // The expected bytes come from the font's own writer, so the test depends on the size of 11
    // and on the order of the fields, not on how a font is encoded.
    font.SetSize(11);
    qel_CDequeSink sink;
    qel_CWriteStream expected(sink, true);
    font.Write(expected);
    const qel_Bytes tail = qel_HexBytes("00000020" // version word 32
                                        "0002"     // horizontal: centred
                                        "0000");   // vertical: top
    // The layer is the font followed by eight fixed bytes: four for the version and two for each
    // alignment.
    qel_Bytes layer(sink.GetBytes().begin(), sink.GetBytes().end());
    layer.insert(layer.end(), tail.begin(), tail.end());
    // Fatal, since the comparison below steps back from the end of the object by this length.
    ASSERT_EQ(table.back().second, static_cast<int32_t>(layer.size()));
    // The caption's layer is the last body of the object.
    EXPECT_EQ(qel_Bytes(bytes.end() - static_cast<std::ptrdiff_t>(layer.size()), bytes.end()), layer);
}

TEST_F(VlAppearanceComposite, HolderRoundTripsItsDisplay)
{
    for (int32_t row = 0; row < 5; ++row) {
        // Each row gets its own x, from 32 in row 0 to 256 in row 4, so values that landed in the
        // wrong case would be noticed.
        origin->SetOrigin(row, qel_CPoint(32 + 56 * row, 24), false);
        picture->SetIcon(row, vl_CIconRegistry::Instance().GetDefaultIcon());
        picture->SetSize(row, qel_CPoint(32, 32));
        caption->SetCaptionText(row, qel_CString("a case"), false);
        caption->SetOffset(row, qel_CPoint(0, 8), false);
    }
    const qel_Bytes bytes = qel_WrittenBytes(*holder.GetAttributeList());
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CHomoCaseArray copy;
        // The copy gets the same number of cases before reading, so the columns read fit their
        // holder.
        copy.InsertCases(0, 5, 0);
        qel_ReadObject(*copy.GetAttributeList(), bytes, variant);
        const vl_CAttributeList& list = *copy.GetAttributeList();
        // Fatal, because Begin is dereferenced next and an empty list has no first element.
        ASSERT_EQ(list.GetCount(), 1);
        auto* got = dynamic_cast<vl_CStdAppearanceComposite*>(*list.Begin());
        ASSERT_NE(got, nullptr);
        ASSERT_NE(got->GetOrigin(), nullptr);
        auto* gotPicture = dynamic_cast<vl_CIconGeometry*>(Child(*got, "Picture"));
        auto* gotCaption = dynamic_cast<vl_CCaptionGeometry*>(Child(*got, "_Caption"));
        ASSERT_NE(gotPicture, nullptr);
        ASSERT_NE(gotCaption, nullptr);
        EXPECT_EQ(got->GetFlags(), 0x0Bu);
        EXPECT_EQ(gotCaption->GetFlags(), 2u);
        EXPECT_EQ(gotCaption->GetAlignment().GetHorizontal(), 2);
        for (int32_t row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(Pt(got->GetOrigin()->GetOrigin(row)), XY(32 + 56 * row, 24));
            EXPECT_EQ(Pt(gotPicture->GetSize(row)), XY(32, 32));
            EXPECT_EQ(gotCaption->GetCaptionText(row), qel_CString("a case"));
            EXPECT_EQ(Pt(gotCaption->GetOffset(row)), XY(0, 8));
        }
        // Writing the copy again must give the same bytes. This also covers what the accessors
        // above don't look at, such as the caption's font.
        EXPECT_EQ(qel_WrittenBytes(list), bytes);
    }
}

} // namespace

namespace {

TEST_F(VlAppearanceComposite, ReadingAnIconPartWithoutSizeRecreatesItFromTheIcons)
{
    // Adds a second known icon, 300, so that the cases don't all share one size. 381 stays, as the
    // other four cases fall back on it.
    icons.source.known = {{381, 0xFFD700}, {300, 0x00FF00}};
    picture->SetIcon(0, qel_CIcon(300, 0, true));
    vl_CAttributeList& parts = *picture->GetSubAttributes();
    // Removes both size columns before writing, so the bytes look like a file that never had them.
    for (const char* name : {"width", "height"}) {
        vl_CAttributeReference ref(&parts, Child(*picture, name));
        parts.RemoveAndDelete(ref);
    }
    const qel_Bytes bytes = qel_WrittenBytes(*picture);

    vl_CAttributeList target(&holder);
    vl_CIconGeometry read(&holder, 2, 2);
    qel_ReadObject(read, bytes);
    // The missing columns are made again and stand in their usual places, after x and y.
    EXPECT_EQ(ListNames(*read.GetSubAttributes(), false),
              (std::vector<std::string>{"image", "x", "y", "width", "height"}));
    for (int32_t row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        // The width and height of each case both come from the edge of that case's own icon.
        const double edge = read.GetIcon(row).GetPixelSize();
        EXPECT_EQ(Pt(read.GetSize(row)), XY(edge, edge));
        EXPECT_EQ(Child(read, "width")->AsCaseAttribute()->GetCaseCount(), 5);
    }
    // The loop compares sizes only with what the icons report. These two lines fix the numbers: 32
    // for icon 300 in case 0, and 16 for the default icon in case 1.
    EXPECT_EQ(read.GetSize(0).x, 32);
    EXPECT_EQ(read.GetSize(1).x, 16);
}

TEST_F(VlAppearanceComposite, ReadingRenamesThePartsAfterTheCurrentStringList)
{
    // A file from a build in another language: the display names it stored are replaced.
    Child(*origin, "x")->SetName(qel_CString("abscisse"));
    // Changing the display name leaves the internal name "Origin" alone.
    origin->SetName(qel_CString("_Ursprung"));
    const qel_Bytes bytes = qel_WrittenBytes(*holder.GetAttributeList());
    vl_CHomoCaseArray copy;
    copy.InsertCases(0, 5, 0);
    qel_ReadObject(*copy.GetAttributeList(), bytes);
    const auto* got = dynamic_cast<vl_CStdAppearanceComposite*>(*copy.GetAttributeList()->Begin());
    ASSERT_NE(got, nullptr);
    // The origin must still be found although the file stored it under the display name
    // "_Ursprung".
    ASSERT_NE(got->GetOrigin(), nullptr);
    EXPECT_EQ(ListNames(*got->GetOrigin()->GetSubAttributes(), false), (std::vector<std::string>{"x", "y"}));
}

TEST_F(VlAppearanceComposite, CaptionLayerOfLengthZeroKeepsTheDefaultAlignment)
{
    qel_Bytes bytes = qel_WrittenBytes(*caption);
    const auto table = LayerTable(bytes);
    ASSERT_EQ(table.back().first, "CpGe");
    // Zero the caption layer's length in the table and drop its body.
    const size_t lengthAt = 4 + 6 * (table.size() - 1) + 4;
    // Both bytes of the length are cleared. The caption has five layers, so its last entry starts
    // at byte 28 and the length is at bytes 32 and 33.
    bytes[lengthAt] = 0;
    bytes[lengthAt + 1] = 0;
    // The caption's body is the last thing in the object, so shortening the buffer removes exactly
    // that body.
    bytes.resize(bytes.size() - static_cast<size_t>(table.back().second));
    vl_CCaptionGeometry read(&holder, 10, 2);
    qel_ReadObject(read, bytes);
    // 2 is centred and 0 is top, the same values a new caption writes.
    EXPECT_EQ(read.GetAlignment().GetHorizontal(), 2);
    EXPECT_EQ(read.GetAlignment().GetVertical(), 0);
    EXPECT_EQ(ListNames(*read.GetSubAttributes(), false), (std::vector<std::string>{"caption", "x", "y"}));
}

TEST_F(VlAppearanceComposite, TruncatedDisplayFailsWithAFormatError)
{
    // Cut inside the first word: nothing to read; inside the header: the header is short;
    // after it: the list's layer claims more than remains.
    const qel_Bytes bytes = qel_WrittenBytes(*holder.GetAttributeList());
    // The attribute list has a single layer, "AtLs", so the first entry is the one named in the
    // error.
    const int32_t listLength = LayerTable(bytes).front().second;
    // Tries every proper prefix. The full length is left out because that one reads without an
    // error.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A fresh holder for each cut, so that nothing left by a failed read reaches the next one.
        vl_CHomoCaseArray copy;
        copy.InsertCases(0, 5, 0);
        const qel_Bytes shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        if (cut < 2) {
            EXPECT_THROW(qel_ReadObject(*copy.GetAttributeList(), shorter), qel_XUnderflowError);
        } else if (cut < 10) {
            // The header is ten bytes: four up to the table and six for its one entry. Cuts from 2
            // to 9 therefore end inside it.
            QEL_EXPECT_THROW_MSG(qel_ReadObject(*copy.GetAttributeList(), shorter), qel_XFormatError,
                                 "qel_MStreamable: the object header that starts at byte 0 is cut short");
        } else {
            // The body starts at byte 10, so a cut at 25 reports 15 bytes remaining and a cut at
            // 10 reports none.
            QEL_EXPECT_THROW_MSG(qel_ReadObject(*copy.GetAttributeList(), shorter), qel_XFormatError,
                                 "qel_MStreamable: layer 'AtLs': " + std::to_string(listLength) +
                                     " bytes claimed at byte 10, but only " + std::to_string(cut - 10) +
                                     " bytes remain");
        }
    }
}

TEST_F(VlAppearanceComposite, ShortCaptionLayerKeepsTheDefaults)
{
    caption->SetCaptionText(0, qel_CString("kept"), false);
    const qel_Bytes bytes = qel_WrittenBytes(*caption);
    const auto table = LayerTable(bytes);
    const size_t lengthAt = 4 + 6 * (table.size() - 1) + 4;
    const int32_t full = table.back().second;
    // Runs through every length below the full one, so the layer also ends in the middle of the
    // font, the version and the alignments.
    for (int32_t length = 0; length < full; ++length) {
        SCOPED_TRACE(length);
        // The body and the length in the table shrink together. The object stays well formed and
        // only the caption layer is short, unlike the truncated display above, where the length
        // claims too much.
        qel_Bytes shorter(bytes.begin(), bytes.end() - (full - length));
        // High byte first, as LayerTable reads it.
        shorter[lengthAt] = static_cast<uint8_t>(length >> 8);
        shorter[lengthAt + 1] = static_cast<uint8_t>(length);
        vl_CCaptionGeometry read(&holder, 10, 2);
        qel_ReadObject(read, shorter);
        EXPECT_EQ(read.GetAlignment().GetHorizontal(), 2);
        EXPECT_EQ(read.GetAlignment().GetVertical(), 0);
        // The text lives in the caption's value column, not in this layer, so it must survive
        // every cut.
        EXPECT_EQ(read.GetCaptionText(0), qel_CString("kept"));
    }
}

} // namespace

namespace {

TEST_F(VlAppearanceComposite, SingleValuePartsReadFromFilesUseTheHolderValue)
{
    // Kind 1 parts hold one value for the whole holder, whatever row is asked.
    vl_CIconGeometry icon(&holder, 1, 2);
    // The position, size and icon are each written through a different row (0, 4 and 2) and then
    // read through rows 0 and 3. Both must see the same values, because the row is ignored.
    icon.SetPosition(0, qel_CPoint(3, 4));
    // A negative height reads as zero here too, just as in a per-case part.
    icon.SetSize(4, qel_CPoint(16, -1));
    icon.SetIcon(2, Pasted(65537));
    for (int32_t row : {0, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Pt(icon.GetPosition(row)), XY(3, 4));
        EXPECT_EQ(Pt(icon.GetSize(row)), XY(16, 0));
        EXPECT_EQ(icon.GetIcon(row).GetResourceID(), 65537);
    }
    // For a caption the kind is the last argument, while the icon part above takes it right after
    // the holder.
    vl_CCaptionGeometry words(&holder, 2, 1);
    words.SetOffset(1, qel_CPoint(5, 6), false);
    EXPECT_EQ(Pt(words.GetOffset(3)), XY(5, 6));
    // The caption text works only per case: a single-value caption reads as empty.
    words.SetCaptionText(0, qel_CString("ignored"), false);
    EXPECT_EQ(words.GetCaptionText(0), qel_CString());
}

} // namespace
