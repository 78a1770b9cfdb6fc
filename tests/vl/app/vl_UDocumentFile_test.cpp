#include "vl_UDocumentFile.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CWriteStream.h"
#include "qel_CReadStream.h"
#include "qel_Exceptions.h"
#include "qel_UTextEncoding.h"
#include "vl_AppTestSupport.h"
#include "vl_CDataElement.h"
#include "vl_CEmptyPageContent.h"
#include "vl_CUnitRegistry.h"
#include "vl_DIBTestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
const std::vector<uint16_t> kOwnVersion{2, 4, 0, 15, 3, 1};

std::vector<uint8_t> Written(const vl_MDocumentContent& content, const vl_UDocumentFile::SBounds* bounds = nullptr)
{
    qel_CDequeSink sink;
    vl_UDocumentFile::WriteDocumentFile(sink, content, bounds);
    std::vector<uint8_t> bytes(static_cast<size_t>(sink.GetLength()));
    sink.SetPosition(0);
    sink.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

vl_UDocumentFile::SReadInfo Read(const std::vector<uint8_t>& bytes, vl_MDocumentContent& content)
{
    std::vector<uint8_t> copy = bytes;
    qel_CMemorySink sink(copy.data(), static_cast<int32_t>(copy.size()), static_cast<int32_t>(copy.size()));
    return vl_UDocumentFile::ReadDocumentFile(sink, content);
}

// A file of this build holding the given component records and frame records.
vl_CBytes FileWith(uint32_t nextID, const std::vector<vl_CBytes>& components, const std::vector<vl_CBytes>& frames)
{
    vl_CBytes file = vl_DocumentHeader("Qrlo", "VDoc", kOwnVersion).Add(vl_EmptyContentRoot());
    file.U32(nextID).U32(static_cast<uint32_t>(components.size()));
    for (const vl_CBytes& component : components)
        file.Add(component);
    return file.Add(vl_Frames(frames));
}

class VlDocumentFile : public ::testing::Test {
protected:
    void SetUp() override { vl_InstallProgramResources(); }
};

TEST_F(VlDocumentFile, WritesTheEmptyPageAsGolden)
{
    // 143 bytes: header (56), content root (63), next id and count (8), frames (16).
    const std::vector<uint8_t> golden{
        'Q', 'r', 'l', 'o', 'V', 'D', 'o', 'c',                   // creator, file type
        0x00, 0x00, 0x00, 0x01, 'q', 'D', 'F', 'H', 0x00, 0x26,   // header object, 38 bytes
        0x00, 0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x0F,           // version 2.4.0.15
        0x00, 0x03, 0x00, 0x01, 'M', 'V', 'T', ' ',               //   .3.1 'MVT '
        'M', 'W', 'i', 'n', 0x00, 0x00, 0x00, 0x00,               // platform, reserved
        0x00, 0x00, 0x00, 0x01, 'T', 'x', 'E', 'n', 0x00, 0x04,   // text encoding object
        0x05, 0x00, 0x00, 0x01,                                   //   Windows Latin 1, 1
        0x00, 0x00, 0x00, 0x02, 'b', 'd', 'D', 'C', 0x00, 0x29,   // content root: 'bdDC' 41
        'D', 'c', 'C', 'n', 0x00, 0x06,                           //   'DcCn' 6
        0x00, 0x00, 0x00, 0x02, 'b', 'd', 'C', 'C', 0x00, 0x00,   // coordinator: 'bdCC' 0
        'v', 'l', 'C', 'C', 0x00, 0x0E,                           //   'vlCC' 14
        0x00, 0x00, 0x00, 0x01, 'a', 'x', 'c', 'r', 0x00, 0x04,   // axis coordination
        0x00, 0x00, 0x00, 0x00,                                   //   no axis groups
        0x00, 0x00, 0x00, 0x01, 'F', 'n', 'T', 'b', 0x00, 0x01,   // font table
        0x00,                                                     //   no fonts
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                       // no icons, no units
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,           // next id 0, 0 components
        0x00, 0x00, 0x00, 0x01, 'S', 'F', 'm', 's', 0x00, 0x06,   // frames object
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                       //   no frames, mode 0
    };
    vl_CEmptyPageContent content;
    EXPECT_EQ(Written(content), golden);
    EXPECT_EQ(FileWith(0, {}, {}).Get(), golden);
}

// A unit in use elsewhere in the program (by another open document, or by a step undone and
// kept for its redo) is no unit of this document: the empty page is written as ever, with
// no units in its table, while a value holds a unit.
TEST_F(VlDocumentFile, WritesOnlyTheUnitsTheDocumentRefersTo)
{
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    vl_SUnitRecord record;
    record.identifier = "user:furlong";
    record.symbol = "fur";
    const uint16_t furlong = registry.AddUnit(record);
    ASSERT_NE(furlong, 0);
    vl_CDataElement held;
    held.SetReal(3.0);
    held.SetUnit(furlong);
    std::vector<uint16_t> used;
    registry.CollectUsedUnits(used);
    ASSERT_NE(std::find(used.begin(), used.end(), furlong), used.end());
    vl_CEmptyPageContent content;
    const std::vector<uint8_t> written = Written(content);
    EXPECT_EQ(written, FileWith(0, {}, {}).Get());
}

namespace {

// The empty page followed by a value in the unit given (which it holds, as a document's
// values do): a document that refers to a unit after its unit table, counting how often it
// is written.
class CUnitValuePage : public vl_CEmptyPageContent {
public:
    explicit CUnitValuePage(uint16_t unit)
    {
        mValue.SetReal(3.0);
        mValue.SetUnit(unit);
    }
    void WriteContent(qel_CWriteStream& stream) const override
    {
        ++writes;
        vl_CEmptyPageContent::WriteContent(stream);
        mValue.Write(stream);
    }
    mutable int writes = 0;

private:
    vl_CDataElement mValue;
};

} // namespace

// A document that refers to a unit is written once when its units are all the units in use,
// and again, with its own numbering, when a unit in use elsewhere would take a number; the
// bytes are the same either way: a table of the document's unit alone. Rows: the
// document's unit alone in use, another unit in use elsewhere made before it and after it.
TEST_F(VlDocumentFile, WritesADocumentWithUnitsOnceWhenItsUnitsAreAllInUse)
{
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    const auto unitNamed = [&](const std::string& name, const std::string& symbol) {
        vl_SUnitRecord record;
        record.identifier = name;
        record.symbol = symbol;
        return registry.AddUnit(record);
    };
    const auto holding = [](uint16_t unit) {
        vl_CDataElement held;
        held.SetReal(1.0);
        held.SetUnit(unit);
        return held;
    };
    const struct {
        const char* name;
        bool elsewhere;
        bool before;
        int writes;
    } rows[] = {
        {"its unit alone", false, false, 1},
        {"another made before it", true, true, 2},
        {"another made after it", true, false, 2},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string tag = std::to_string(++n);
        vl_CDataElement other;
        if (row.elsewhere && row.before)
            other = holding(unitNamed("user:league" + tag, "lea" + tag));
        const uint16_t furlong = unitNamed("user:furlong" + tag, "fur" + tag);
        ASSERT_NE(furlong, 0);
        if (row.elsewhere && !row.before)
            other = holding(unitNamed("user:league" + tag, "lea" + tag));
        CUnitValuePage page(furlong);
        const std::vector<uint8_t> written = Written(page);
        EXPECT_EQ(page.writes, row.writes);
        const std::string text(written.begin(), written.end());
        EXPECT_NE(text.find("fur" + tag), std::string::npos);
        EXPECT_EQ(text.find("lea" + tag), std::string::npos);

        // Alone in use, the unit is written as it was with the other one held.
        other = vl_CDataElement();
        page.writes = 0;
        EXPECT_EQ(Written(page), written);
        EXPECT_EQ(page.writes, 1);
    }
}

TEST_F(VlDocumentFile, WritesBoundsOnlyWhenNotEmpty)
{
    vl_CEmptyPageContent content;
    const std::vector<uint8_t> plain = Written(content);
    const vl_UDocumentFile::SBounds empty{10, 20, 10, 300};
    EXPECT_EQ(Written(content, &empty), plain);

    const vl_UDocumentFile::SBounds bounds{-4, 20, 700, 65600};
    std::vector<uint8_t> expected = plain;
    const vl_CBytes tail = vl_CBytes().U32(static_cast<uint32_t>(-4)).U32(20).U32(700).U32(65600);
    expected.insert(expected.end(), tail.Get().begin(), tail.Get().end());
    const std::vector<uint8_t> withBounds = Written(content, &bounds);
    EXPECT_EQ(withBounds, expected);

    vl_CEmptyPageContent back;
    const vl_UDocumentFile::SReadInfo info = Read(withBounds, back);
    ASSERT_TRUE(info.bounds.has_value());
    EXPECT_EQ(*info.bounds, bounds);
    EXPECT_FALSE(info.legacyByteOrder);
    EXPECT_EQ(info.header.GetPlatformCode(), qel_FourChar("MWin"));
}

TEST_F(VlDocumentFile, ReadsTheTailAfterTheFrames)
{
    // What follows the frames: four 32-bit bounds; exactly 8 bytes are the Windows
    // build's four 16-bit bounds; anything shorter is no bounds.
    struct SRow {
        const char* name;
        vl_CBytes tail;
        bool hasBounds;
        vl_UDocumentFile::SBounds bounds;
    };
    const std::vector<SRow> rows{
        {"none", vl_CBytes(), false, {}},
        {"32-bit", vl_CBytes().U32(5).U32(6).U32(800).U32(600), true, {5, 6, 800, 600}},
        {"16-bit", vl_CBytes().U16(0xFFFE).U16(6).U16(800).U16(600), true, {-2, 6, 800, 600}},
        {"cut", vl_CBytes().U16(1).U8(2), false, {}},
        {"12 bytes", vl_CBytes().U32(1).U32(2).U32(3), false, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CBytes file = FileWith(0, {}, {});
        file.Add(row.tail);
        vl_CEmptyPageContent content;
        const vl_UDocumentFile::SReadInfo info = Read(file.Get(), content);
        ASSERT_EQ(info.bounds.has_value(), row.hasBounds);
        if (row.hasBounds) {
            EXPECT_EQ(*info.bounds, row.bounds);
        }
    }
}

TEST_F(VlDocumentFile, RefusesFilesWithTheMessagesOfItsErrorTable)
{
    // Each kind of refusal, with and without placeholders for unknown classes.
    const std::string notValid = "This file is not a valid document.\nTry opening a different file.";
    const std::string tooOld = "This document is too old to be opened.\nTry opening a different file.";
    auto partial = [](int held, int count) {
        return "Part of the specified file could not be read.\n" + std::to_string(held) + " of " +
               std::to_string(count) + " objects were at least partially restored.";
    };
    vl_CBytes cutComponents = FileWith(2, {vl_UnknownComponent(1), vl_UnknownComponent(2)}, {});
    cutComponents.Get().resize(56 + 63 + 8 + vl_UnknownComponent(1).Size() + 9);
    const std::vector<uint8_t> whole = FileWith(0, {}, {}).Get();
    const std::vector<uint8_t> cutHeader(whole.begin(), whole.begin() + 40);
    vl_CBytes cutFrames = FileWith(1, {vl_UnknownComponent(1)}, {vl_UnknownFrame(1)});
    std::vector<uint8_t>& frameBytes = cutFrames.Get();
    frameBytes.erase(frameBytes.end() - 5, frameBytes.end());

    struct SRow {
        const char* name;
        std::vector<uint8_t> bytes;
        bool keepUnknown;
        std::string message;
    };
    const std::vector<SRow> rows{
        {"wrong type", vl_DocumentHeader("Qrlo", "Zdoc", kOwnVersion).Add(vl_EmptyContentRoot()).Get(), false,
         notValid},
        {"unknown creator", vl_DocumentHeader("Abcd", "VDoc", kOwnVersion).Get(), false, notValid},
        {"empty file", {}, false, notValid},
        {"cut header", cutHeader, false, notValid},
        {"too old", vl_DocumentHeader("Qrlo", "VDoc", {1, 0, 0, 5, 1, 4}).Get(), false, tooOld},
        {"sibling too old", vl_DocumentHeader("Zebu", "Zdoc", {0, 3, 4, 14, 0, 0}).Get(), false, tooOld},
        {"unknown class", FileWith(1, {vl_UnknownComponent(1)}, {vl_UnknownFrame(1)}).Get(), false, partial(0, 1)},
        {"unknown classes", FileWith(2, {vl_UnknownComponent(1), vl_UnknownComponent(2)}, {}).Get(), false,
         partial(0, 2)},
        {"fewer frames", FileWith(2, {vl_UnknownComponent(1), vl_UnknownComponent(2)}, {vl_UnknownFrame(1)}).Get(),
         true, partial(1, 2)},
        {"no frames object", FileWith(1, {vl_UnknownComponent(1)}, {}).Get(), true, partial(0, 1)},
        {"cut in a component", cutComponents.Get(), true, partial(1, 2)},
        {"cut in the frames", cutFrames.Get(), true, partial(0, 1)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CEmptyPageContent content;
        content.SetKeepUnknownObjects(row.keepUnknown);
        try {
            Read(row.bytes, content);
            ADD_FAILURE() << "read without error";
        } catch (const qel_XErrorReport& report) {
            EXPECT_EQ(report.what(), row.message);
        }
    }
}

TEST_F(VlDocumentFile, KeepsUnknownObjectsAsTheyWereWithTheFallback)
{
    // Ids 0 and above the next-id counter are renumbered after the counter.
    const vl_CBytes file =
        FileWith(5, {vl_UnknownComponent(0), vl_UnknownComponent(3), vl_UnknownComponent(9)},
                 {vl_UnknownFrame(1), vl_UnknownFrame(2), vl_UnknownFrame(3)});
    vl_CEmptyPageContent content;
    content.SetKeepUnknownObjects(true);
    Read(file.Get(), content);
    EXPECT_EQ(content.CountComponents(), 3);
    EXPECT_EQ(content.CountFrames(), 3);
    EXPECT_EQ(content.GetComponentIDs(), (std::vector<uint32_t>{6, 3, 7}));
    EXPECT_EQ(content.GetNextComponentID(), 7u);

    // Written back with the new ids and counter, every other byte as it was.
    std::vector<uint8_t> expected = file.Get();
    const size_t records = 56 + 63 + 8;
    expected[records - 5] = 7;
    expected[records + 3] = 6;
    expected[records + 2 * vl_UnknownComponent(0).Size() + 3] = 7;
    EXPECT_EQ(Written(content), expected);
}

TEST_F(VlDocumentFile, AcceptsOtherWritersHeaders)
{
    // The sibling program's oldest accepted version, the Mac build's header, and a
    // header of the newest version there could be.
    struct SRow {
        const char* name;
        vl_CBytes header;
    };
    const std::vector<SRow> rows{
        {"sibling 0.3.4", vl_DocumentHeader("Zebu", "Zdoc", {0, 3, 4, 15, 0, 0})},
        {"Mac build", vl_DocumentHeader("Qrlo", "VDoc", kOwnVersion, "AMac")},
        {"oldest accepted", vl_DocumentHeader("Qrlo", "VDoc", {1, 0, 0, 5, 1, 5})},
        {"newer", vl_DocumentHeader("Qrlo", "VDoc", {65535, 65535, 65535, 65535, 65535, 65535})},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CBytes file = row.header;
        file.Add(vl_EmptyContentRoot()).U32(0).U32(0).Add(vl_Frames({}));
        vl_CEmptyPageContent content;
        const vl_UDocumentFile::SReadInfo info = Read(file.Get(), content);
        EXPECT_FALSE(info.legacyByteOrder);
        EXPECT_EQ(content.CountComponents(), 0);
    }
}

// A write stream that writes big-endian but tells every layer body to write
// little-endian, as the old writers did.
class CLegacyWriteStream : public qel_CWriteStream {
public:
    explicit CLegacyWriteStream(qel_CSink& sink) : qel_CWriteStream(sink, true) {}
    bool SwapsBytes() const override { return false; }
};

TEST_F(VlDocumentFile, ReadsLegacyByteOrderWithLittleEndianLayers)
{
    // Version 1.0.0.5.1.5 written little-endian reads 256.0.0.1280.256.1280.
    vl_CBytes header = vl_DocumentHeader("Qrlo", "VDoc", {256, 0, 0, 1280, 256, 1280}, "AMac");
    qel_CDequeSink sink;
    {
        vl_CEmptyPageContent source;
        source.SetKeepUnknownObjects(true);
        CLegacyWriteStream stream(sink);
        source.WriteContent(stream);
        source.WriteFrames(stream);
    }
    std::vector<uint8_t> rest(static_cast<size_t>(sink.GetLength()));
    sink.SetPosition(0);
    sink.Read(rest.data(), static_cast<int32_t>(rest.size()));
    // The layer bodies differ from the big-endian form: the test writes what it means to.
    ASSERT_NE(rest, std::vector<uint8_t>(vl_CBytes().Add(vl_EmptyContentRoot()).U32(0).U32(0).Add(vl_Frames({})).Get()));
    header.Get().insert(header.Get().end(), rest.begin(), rest.end());

    vl_CEmptyPageContent content;
    const vl_UDocumentFile::SReadInfo info = Read(header.Get(), content);
    EXPECT_TRUE(info.legacyByteOrder);
    const qel_CVersion& version = info.header.GetVersion();
    EXPECT_EQ(version.GetMajor(), 1);
    EXPECT_EQ(version.GetMinor(), 0);
    EXPECT_EQ(version.GetDevelopmentRelease(), 5);
    EXPECT_EQ(version.GetStage(), 1);
    EXPECT_EQ(version.GetStageNumber(), 5);
    EXPECT_EQ(content.CountComponents(), 0);
}

TEST_F(VlDocumentFile, RefusesUnknownObjectsOfLegacyFilesEvenWithTheFallback)
{
    // An empty page written in the legacy order, with one component record put in.
    qel_CDequeSink sink;
    {
        vl_CEmptyPageContent source;
        CLegacyWriteStream stream(sink);
        source.WriteContent(stream);
    }
    std::vector<uint8_t> root(static_cast<size_t>(sink.GetLength()) - 8);
    sink.SetPosition(0);
    sink.Read(root.data(), static_cast<int32_t>(root.size()));
    vl_CBytes file = vl_DocumentHeader("Qrlo", "VDoc", {256, 0, 0, 1280, 256, 1280});
    file.Get().insert(file.Get().end(), root.begin(), root.end());
    file.U32(1).U32(1).Add(vl_UnknownComponent(1));
    vl_CEmptyPageContent content;
    content.SetKeepUnknownObjects(true);
    try {
        Read(file.Get(), content);
        ADD_FAILURE() << "read without error";
    } catch (const qel_XErrorReport& report) {
        EXPECT_EQ(std::string(report.what()),
                  "Part of the specified file could not be read.\n0 of 1 objects were at least partially restored.");
    }
}

// Notes which platform's text the content would convert from while it is read.
class CPlatformProbe : public vl_CEmptyPageContent {
public:
    void ReadContent(qel_CReadStream& stream) override
    {
        seen = qel_UTextEncoding::GetSourcePlatform();
        vl_CEmptyPageContent::ReadContent(stream);
    }
    qel_FourCC seen = 1;
};

TEST_F(VlDocumentFile, ConvertsTextFromTheWritersPlatform)
{
    // The header's platform; none from early Windows writers (before 1.1) means Windows.
    struct SRow {
        const char* name;
        const char* platform;
        std::vector<uint16_t> version;
        qel_FourCC expected;
    };
    const std::vector<SRow> rows{
        {"Mac build", "AMac", kOwnVersion, qel_FourChar("AMac")},
        {"Windows build", "MWin", kOwnVersion, qel_FourChar("MWin")},
        {"early writer without platform", "\0\0\0\0", {1, 0, 0, 15, 3, 1}, qel_FourChar("MWin")},
        {"later writer without platform", "\0\0\0\0", {1, 1, 0, 0, 0, 0}, 0},
    };
    const qel_FourCC before = qel_UTextEncoding::GetSourcePlatform();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CBytes file = vl_DocumentHeader("Qrlo", "VDoc", row.version, row.platform);
        file.Add(vl_EmptyContentRoot()).U32(0).U32(0).Add(vl_Frames({}));
        CPlatformProbe content;
        Read(file.Get(), content);
        EXPECT_EQ(content.seen, row.expected);
        EXPECT_EQ(qel_UTextEncoding::GetSourcePlatform(), before);
    }
}

TEST_F(VlDocumentFile, PassesFormatErrorsOfTheContentRootThrough)
{
    vl_CBytes file = vl_DocumentHeader("Qrlo", "VDoc", kOwnVersion);
    file.U16(0).U16(65);   // 65 layers: more than an object may have
    vl_CEmptyPageContent content;
    try {
        Read(file.Get(), content);
        ADD_FAILURE() << "read without error";
    } catch (const qel_XFormatError& error) {
        EXPECT_EQ(std::string(error.what()), "Error reading file!");
    }
}
} // namespace

namespace {
// A file of this build whose content root holds the given icon table and unit table
// bytes in its 'DcCn' layer, and no components.
vl_CBytes FileWithTables(const vl_CBytes& tables)
{
    const vl_CBytes axes = vl_CBytes().Object("axcr", vl_CBytes().U32(0));
    vl_CBytes container;
    container.U16(0).U16(2).Tag("bdCC").U16(0).Tag("vlCC").U16(static_cast<uint16_t>(axes.Size())).Add(axes);
    container.Add(vl_CBytes().Object("FnTb", vl_CBytes().U8(0)));
    vl_CBytes file = vl_DocumentHeader("Qrlo", "VDoc", kOwnVersion);
    file.U16(0).U16(2).Tag("bdDC").U16(static_cast<uint16_t>(container.Size()));
    file.Tag("DcCn").U16(static_cast<uint16_t>(tables.Size())).Add(container).Add(tables);
    return file.U32(0).U32(0).Add(vl_Frames({}));
}

// One icon of a 2 by 2 picture and mask.
vl_CBytes OneIcon()
{
    const std::vector<uint8_t> dib = vl_MakeDIB(2, 2, 24);
    vl_CBytes block = vl_CBytes().Tag(" DIB").U32(2).U32(static_cast<uint32_t>(dib.size()));
    block.Get().insert(block.Get().end(), dib.begin(), dib.end());
    // Size class 1, 16 pixels, format 2: as the icon registry writes an icon of class 1.
    return vl_CBytes().U32(1).U32(65537).U32(1).U32(16).U32(16).U32(2).Add(block).Add(block);
}
} // namespace

// The empty page reads its content root as the component pages do: the icons of a file
// are kept and written back as they were, and the unit table after them is read, so that
// one cut short is refused rather than passed over.
TEST_F(VlDocumentFile, EmptyPageKeepsIconsAndReadsTheUnitsAfterThem)
{
    const vl_CBytes file = FileWithTables(vl_CBytes().Add(OneIcon()).U16(0));
    vl_CEmptyPageContent content;
    Read(file.Get(), content);
    EXPECT_EQ(Written(content), file.Get());

    const vl_CBytes cut = FileWithTables(vl_CBytes().Add(OneIcon()).U16(1).U16(1));
    vl_CEmptyPageContent other;
    try {
        Read(cut.Get(), other);
        ADD_FAILURE() << "read without error";
    } catch (const qel_XFormatError& error) {
        EXPECT_EQ(std::string(error.what()), "unit table: 1 items of 4 bytes claimed at byte 275, but only 2 bytes remain");
    }
}
