/*
 * Checks how vl_CDocumentContent writes and reads its icon and unit tables, by comparing them with
 * bytes the tests build by hand. Block, Record and RootWithLayer assemble those bytes from the
 * inside out, while Icon builds the stored icon that a Record describes. The fixture installs a
 * store of its own, which a writer takes its document's icons from and a reader adds to under its
 * own owner id. Broken tables go straight to ReadIconTable. Round trips and cut layers go through
 * a whole content object, so the store shows what a failed read left behind.
 */
#include "vl_CDocumentContent.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UServices.h"
#include "vl_AppTestSupport.h"
#include "vl_DIBTestBytes.h"
#include "vl_MDocumentIconStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
// A store of the test's own, so that no test sees another's icons.
class CIconStore : public vl_MDocumentIconStore {
public:
    // Looks the owner up with find, so asking about an unknown owner gives an empty list and adds
    // no entry to the map.
    std::vector<vl_SStoredIcon> GetIcons(uint32_t ownerId) const override
    {
        const auto found = icons.find(ownerId);
        return found == icons.end() ? std::vector<vl_SStoredIcon>{} : found->second;
    }
    // Appends to what the owner already has, so reading twice for one owner would leave both sets.
    // An empty list makes no map entry, which lets tests check icons.empty() for "nothing stored".
    void AddIcons(uint32_t ownerId, std::vector<vl_SStoredIcon> added) override
    {
        for (vl_SStoredIcon& icon : added)
            icons[ownerId].push_back(std::move(icon));
    }
    void RemoveIcons(uint32_t ownerId) override { icons.erase(ownerId); }
    // Public so that tests can fill it before writing and look at it after reading.
    std::map<uint32_t, std::vector<vl_SStoredIcon>> icons;
};

// The tag, the version 2, the byte count and then the bytes themselves. The count is taken from
// dib, so a block with a wrong count has to be built by hand, as the refusal rows do.
vl_CBytes Block(const std::vector<uint8_t>& dib)
{
    vl_CBytes block = vl_CBytes().Tag(" DIB").U32(2).U32(static_cast<uint32_t>(dib.size()));
    for (const uint8_t byte : dib)
        block.U8(byte);
    return block;
}

// One icon record with the given blocks.
vl_CBytes Record(uint32_t id, const vl_CBytes& picture, const vl_CBytes& mask)
{
    // These fixed values must agree with those in Icon below, or the round trip compares different
    // icons. The 32 x 32 is stated whatever the size of the DIBs: a record with a 2 x 2 picture is
    // still read.
    return vl_CBytes().U32(id).U32(0x00010002).U32(32).U32(32).U32(2).Add(picture).Add(mask);
}

// The content root with its 'DcCn' layer only (the container's layer is read as empty).
vl_CBytes RootWithLayer(const vl_CBytes& layer)
{
    // The layer's length is stated in 16 bits, so it matches the bytes only for layers below 65536
    // bytes.
    return vl_CBytes().U16(0).U16(1).Tag("DcCn").U16(static_cast<uint16_t>(layer.Size())).Add(layer);
}

// The stored counterpart of Record: the same second value and size, with the DIBs held without
// their block prefix. An empty vector stands for an absent picture or mask.
vl_SStoredIcon Icon(uint32_t id, std::vector<uint8_t> picture, std::vector<uint8_t> mask)
{
    vl_SStoredIcon icon;
    icon.id = id;
    icon.secondValue = 0x00010002;
    icon.width = 32;
    icon.height = 32;
    icon.picture = std::move(picture);
    icon.mask = std::move(mask);
    return icon;
}

class VlDocumentContent : public ::testing::Test {
protected:
    void SetUp() override { vl_InstallProgramResources(); }
    CIconStore mStore;
    // Declared after mStore, so it is constructed later and destroyed earlier, and the store it
    // points to exists for its whole life.
    qel_StInstalled<vl_MDocumentIconStore> mInstalled{&mStore};
};
}  // namespace

// The layer: the icons of the document's owner in the store, then an empty unit table;
// reading it gives the store the same icons for the reading document, and writing those
// gives the same bytes.
TEST_F(VlDocumentContent, WritesAndReadsTheIconsOfItsDocument)
{
    const std::vector<uint8_t> picture = vl_MakeDIB(2, 2, 24);  // rows of 6 bytes padded to 8
    const std::vector<uint8_t> mask = vl_MakeDIB(32, -32, 1);
    ASSERT_EQ(picture.size(), 40u + 2 * 8);
    // The second icon has no mask. It is still written as a block, with a byte count of 0, and
    // reads back as an empty vector.
    mStore.icons[7] = {Icon(65537, picture, mask), Icon(65538, picture, {})};
    vl_CDocumentContent writer(7);
    const vl_CBytes layer = vl_CBytes()
                                .U32(2)
                                .Add(Record(65537, Block(picture), Block(mask)))
                                .Add(Record(65538, Block(picture), vl_CBytes().Tag(" DIB").U32(2).U32(0)))
                                .U16(0);  // no units
    // The layer size counts the two tables without the tag and length that precede them in the
    // file.
    EXPECT_EQ(writer.GetLayerSize(), static_cast<int32_t>(layer.Size()));
    const std::vector<uint8_t> written = qel_WrittenBytes(writer);
    ASSERT_GT(written.size(), layer.Size());
    // The layer comes last in the written bytes, so the tail is compared and whatever the
    // container writes before it is left out.
    EXPECT_EQ(std::vector<uint8_t>(written.end() - static_cast<std::ptrdiff_t>(layer.Size()), written.end()),
              layer.Get());

    // Each variant reads under a fresh owner id, from 10 upwards. With a shared id the store would
    // append, and the second variant would find 4 icons instead of 2.
    uint32_t owner = 9;
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CDocumentContent reader(++owner);
        qel_ReadObject(reader, written, variant);
        ASSERT_EQ(mStore.icons[owner].size(), 2u);
        EXPECT_EQ(mStore.icons[owner], mStore.icons[7]);
        EXPECT_EQ(qel_WrittenBytes(reader), written);
        EXPECT_EQ(reader.GetPositions().count(qel_FourChar("Icon")), 1u);
        // The unit table is here just its 16-bit count, so the icon table fills the layer except
        // for the last 2 bytes, and that is the distance between the two recorded positions.
        EXPECT_EQ(reader.GetPositions().at(qel_FourChar("Unit")) - reader.GetPositions().at(qel_FourChar("Icon")),
                  static_cast<int32_t>(layer.Size()) - 2);
    }
}

// A writer without these tables leaves an empty layer: no icons, no units, no error.
TEST_F(VlDocumentContent, ReadsAnEmptyLayerAsNoTables)
{
    vl_CDocumentContent reader(9);
    qel_ReadObject(reader, RootWithLayer(vl_CBytes()).Get());
    EXPECT_TRUE(mStore.icons.empty());
}

// Each way an icon record can disagree with itself or with the bytes that follow: the
// count, the block's tag, version and byte count, and the DIB header the count must fit.
TEST_F(VlDocumentContent, RefusesIconRecordsThatDisagreeWithTheirBytes)
{
    const vl_CBytes mask = Block(vl_MakeDIB(1, 1, 1));
    struct SRow {
        const char* name;
        vl_CBytes table;
        const char* message;
    };
    // A 2 x 2 DIB of 24 bits takes 40 + 2 * 8 = 56 bytes. One byte more or less gives the 57 and
    // 55 of the messages below.
    std::vector<uint8_t> longer = vl_MakeDIB(2, 2, 24);
    longer.push_back(0);
    std::vector<uint8_t> shorter = vl_MakeDIB(2, 2, 24);
    shorter.pop_back();
    // A row breaks one thing and keeps the rest valid, so the message comes from the check it
    // names. The messages are matched as parts of the whole text. The block of 4 bytes holds the
    // value 40, a plausible header size, and is still too short for a header. The height of -1025
    // is refused for its magnitude, since a height of -32 is accepted elsewhere.
    const std::vector<SRow> rows = {
        {"a count beyond the bytes left", vl_CBytes().U32(4).Add(Record(1, mask, mask)), "icon table"},
        {"a negative count", vl_CBytes().U32(0xFFFFFFFF), "icon table"},
        {"another block tag", vl_CBytes().U32(1).Add(Record(1, vl_CBytes().Tag("BMP ").U32(2).U32(0), mask)),
         "icon 1 of 1 (id 1), picture: block tag 'BMP ', expected ' DIB'"},
        {"a newer block version", vl_CBytes().U32(1).Add(Record(1, vl_CBytes().Tag(" DIB").U32(3).U32(0), mask)),
         "icon 1 of 1 (id 1), picture: block version 3, expected 2"},
        {"a byte count beyond the bytes left",
         vl_CBytes().U32(1).Add(Record(1, vl_CBytes().Tag(" DIB").U32(2).U32(5000).U32(40), mask)),
         "icon 1 of 1 (id 1), picture"},
        {"a byte count of 2^31 and more",
         vl_CBytes().U32(1).Add(Record(1, vl_CBytes().Tag(" DIB").U32(2).U32(0x80000000), mask)),
         "picture: block of 2147483648 bytes"},
        {"a byte count below the DIB header",
         vl_CBytes().U32(1).Add(Record(1, vl_CBytes().Tag(" DIB").U32(2).U32(4).U32(40), mask)),
         "block of 4 bytes holds no DIB header of 40 bytes"},
        {"a byte count above the DIB's size", vl_CBytes().U32(1).Add(Record(1, Block(longer), mask)),
         "picture: block of 57 bytes for a DIB of 56"},
        {"a byte count below the DIB's size", vl_CBytes().U32(1).Add(Record(1, Block(shorter), mask)),
         "picture: block of 55 bytes for a DIB of 56"},
        {"a core header", vl_CBytes().U32(1).Add(Record(1, mask, Block(vl_MakeDIB(1, 1, 1, 0, 0, 12)))),
         "mask: DIB header of 12 bytes, expected 40"},
        {"a width of 0", vl_CBytes().U32(1).Add(Record(1, Block(vl_MakeDIB(0, 4, 24)), mask)),
         "DIB size 0 x 4 out of range"},
        {"a height beyond the largest icon", vl_CBytes().U32(1).Add(Record(1, Block(vl_MakeDIB(1, -1025, 1)), mask)),
         "DIB size 1 x -1025 out of range"},
        {"an unknown depth", vl_CBytes().U32(1).Add(Record(1, Block(vl_MakeDIB(1, 1, 3)), mask)),
         "unknown DIB depth 3"},
        {"a compressed DIB", vl_CBytes().U32(1).Add(Record(1, Block(vl_MakeDIB(1, 1, 8, 1)), mask)),
         "unknown DIB compression 1"},
        {"more palette colours than the depth has",
         vl_CBytes().U32(1).Add(Record(1, Block(vl_MakeDIB(1, 1, 1, 0, 3)), mask)),
         "3 palette colours for a depth of 1"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> bytes = row.table.Get();
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        // The stream holds the bare table, with no content root or layer length around it.
        qel_CReadStream stream(sink, true);
        QEL_EXPECT_THROW_MSG_CONTAINS(vl_CDocumentContent::ReadIconTable(stream), qel_XFormatError, row.message);
    }
}

// Depths and palettes that are stored as they are: each row's DIB reads back unchanged.
TEST_F(VlDocumentContent, AcceptsEachStoredDepth)
{
    // The fourth argument is the compression and the fifth the number of palette colours. Depth 16
    // is taken with compression 0 and 3, depth 8 with a palette of 16 colours, and a negative
    // height is kept as it is.
    for (const std::vector<uint8_t>& dib :
         {vl_MakeDIB(32, 32, 1), vl_MakeDIB(32, 32, 4), vl_MakeDIB(16, 16, 8, 0, 16), vl_MakeDIB(3, 5, 16),
          vl_MakeDIB(3, 5, 16, 3), vl_MakeDIB(32, -32, 24), vl_MakeDIB(7, 3, 32)}) {
        SCOPED_TRACE(std::to_string(dib.size()) + " bytes");
        // The same DIB serves as picture and mask, so both blocks of the record are checked at
        // this depth.
        std::vector<uint8_t> bytes = vl_CBytes().U32(1).Add(Record(3, Block(dib), Block(dib))).Get();
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, true);
        const std::vector<vl_SStoredIcon> icons = vl_CDocumentContent::ReadIconTable(stream);
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0].picture, dib);
        EXPECT_EQ(icons[0].mask, dib);
    }
}

// A layer whose stated length ends inside either table is a broken document, not a
// shorter layer: every such length is refused, and no icon enters the store.
TEST_F(VlDocumentContent, RefusesALayerThatEndsInsideItsTables)
{
    const vl_CBytes layer = vl_CBytes()
                                .U32(1)
                                .Add(Record(65537, Block(vl_MakeDIB(2, 2, 24)), Block(vl_MakeDIB(2, 2, 1))))
                                .U16(1)  // one unit record, cut below
                                .U16(1)
                                .U16(4)
                                .U32(0);
    // Starts at 1 because an empty layer is valid, and stops one byte short of the whole. The cuts
    // include the one right after the icon record, where the unit count is missing.
    for (size_t length = 1; length < layer.Size(); ++length) {
        SCOPED_TRACE("layer of " + std::to_string(length) + " bytes");
        vl_CBytes cut;
        // RootWithLayer states the length of the cut, so the stated length and the bytes agree and
        // the tables are what ends too early.
        cut.Get().assign(layer.Get().begin(), layer.Get().begin() + static_cast<std::ptrdiff_t>(length));
        vl_CDocumentContent reader(9);
        EXPECT_THROW(qel_ReadObject(reader, RootWithLayer(cut).Get()), qel_XFormatError);
        // This holds also for cuts inside the unit table, where the icons have been read in full:
        // they may enter the store only after both tables are read.
        EXPECT_TRUE(mStore.icons.empty());
    }
}
