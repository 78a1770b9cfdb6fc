#include "vl_CIconRegistry.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_IconTestSupport.h"
#include "qel_PinnedLocale.h"
#include "vl_AppTestSupport.h"
#include "vl_CIconPtrHandler.h"
#include "vl_UAppClasses.h"
#include "vl_CDataElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Little-endian, as the bitmaps inside the blocks are.
vl_CBytes& LE32(vl_CBytes& bytes, uint32_t v)
{
    return bytes.U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v >> 16)).U8(
        static_cast<uint8_t>(v >> 24));
}

// A 2 by 2 bitmap of 24 bits a pixel, rows bottom-up: each 6 bytes of BGR and 2 of padding.
vl_CBytes Bitmap2x2Rows(const uint32_t (&rows)[2][2])
{
    vl_CBytes b;
    LE32(b, 40);
    LE32(b, 2);
    LE32(b, 2);
    b.U8(1).U8(0).U8(24).U8(0);
    LE32(b, 0);
    LE32(b, 16);
    LE32(b, 2835);
    LE32(b, 2835);
    LE32(b, 0);
    LE32(b, 0);
    for (const auto& row : rows) { // bottom row first
        for (const uint32_t rgb : row)
            b.U8(static_cast<uint8_t>(rgb)).U8(static_cast<uint8_t>(rgb >> 8)).U8(static_cast<uint8_t>(rgb >> 16));
        b.U8(0).U8(0);
    }
    return b;
}

vl_CBytes Block(const vl_CBytes& bitmap)
{
    return vl_CBytes().Tag(" DIB").U32(2).U32(static_cast<uint32_t>(bitmap.Size())).Add(bitmap);
}

// One table entry: id, size class, width, height, format, picture, mask.
vl_CBytes Entry(uint32_t id, const vl_CBytes& picture, const vl_CBytes& mask)
{
    return vl_CBytes().U32(id).U32(1).U32(16).U32(16).U32(2).Add(picture).Add(mask);
}

class VlIconRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        mIcons.source.known = {{381, 0xFFD700}, {300, 0x00FF00}, {307, 0x0000FF}, {500, 0x112233}};
    }
    void TearDown() override
    {
        for (uint32_t context : {kDocA, kDocB})
            mRegistry.RemoveIconsOf(context);
    }

    static constexpr uint32_t kDocA = 0x5A000001;
    static constexpr uint32_t kDocB = 0x5A000002;
    CInstalledIconSource mIcons;
    vl_CIconRegistry& mRegistry = vl_CIconRegistry::Instance();
};

std::vector<int32_t> IdsOf(const vl_CIconRegistry& registry, uint32_t context)
{
    std::vector<int32_t> ids;
    registry.ForEachIcon([&](uint32_t owner, int32_t id) {
        if (owner == context)
            ids.push_back(id);
    });
    return ids;
}

} // namespace

TEST_F(VlIconRegistry, EachDocumentNumbersItsIconsFrom65537)
{
    const qel_CIcon art = qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(0xFF808080), 0, 1);
    EXPECT_EQ(mRegistry.NextFreeId(kDocA), 65537);
    mRegistry.SetIcon(kDocA, mRegistry.NextFreeId(kDocA), art);
    EXPECT_EQ(mRegistry.NextFreeId(kDocA), 65538);
    mRegistry.SetIcon(kDocA, mRegistry.NextFreeId(kDocA), art);
    EXPECT_EQ(mRegistry.NextFreeId(kDocB), 65537);
    mRegistry.SetIcon(kDocB, 65537, art);
    EXPECT_EQ(IdsOf(mRegistry, kDocA), (std::vector<int32_t>{65537, 65538}));
    EXPECT_EQ(IdsOf(mRegistry, kDocB), (std::vector<int32_t>{65537}));

    mRegistry.RemoveIconsOf(kDocA);
    EXPECT_TRUE(IdsOf(mRegistry, kDocA).empty());
    EXPECT_EQ(mRegistry.NextFreeId(kDocA), 65537);
    EXPECT_TRUE(mRegistry.HasIcon(kDocB, 65537));
}

// Requests under each owner context: a document's own icon, one of another document, an
// id no one has, a resource without art, and resources.
TEST_F(VlIconRegistry, LookupsFallBackOnTheDefaultIcon)
{
    const qel_CIcon pasted = qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(0xFF123456), 65537, 1);
    mRegistry.SetIcon(kDocA, 65537, pasted);
    vl_StIconOwnerContext current(kDocA);
    struct SRow {
        const char* name;
        int32_t id;
        uint32_t context;
        int32_t expectedResource;
    } rows[] = {
        {"own icon", 65537, kDocA, 65537},
        {"icon of another document", 65537, kDocB, 381},
        {"private id no one has", 70000, kDocA, 381},
        {"resource without art", 4242, kDocA, 381},
        {"resource", 300, kDocA, 300},
        {"default icon", 128, kDocA, 381},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(mRegistry.GetIconForKey(row.context, row.id).GetResourceID(), row.expectedResource);
        EXPECT_EQ(mRegistry.GetOwnerContext(), kDocA);
    }
    EXPECT_EQ(mRegistry.GetIcon(65537, 0).GetResourceID(), 65537);
    EXPECT_TRUE(mRegistry.GetIcon(70000, 0).HasIcon());
    EXPECT_FALSE(mRegistry.HasIcon(0, 4242));
}

TEST_F(VlIconRegistry, SizeClassIsFixedByTheFirstRequest)
{
    EXPECT_EQ(mRegistry.GetIcon(500, 2).GetSizeClass(), 2);
    EXPECT_EQ(mRegistry.GetIcon(500, 0).GetSizeClass(), 2);
    // The standard icons always come small.
    EXPECT_EQ(mRegistry.GetIcon(307, 2).GetSizeClass(), 1);
    EXPECT_EQ(mRegistry.GetDefaultIcon().GetSizeClass(), 1);
    EXPECT_EQ(mIcons.source.loads[500], 1);
}

TEST_F(VlIconRegistry, FindsNamedIconsByInternalOrDisplayName)
{
    vl_InstallProgramResources();
    qel_CPinnedLocale locale;
    struct SRow {
        const char* name;
        bool internal;
        bool found;
        int32_t id;
    } rows[] = {
        {"meterIcon", false, true, 769},  {"meterIcon", true, false, 0},   {"plugIcon", true, true, 769},
        {"goldBallIcon", true, true, 128}, {"goldballicon", true, false, 0}, {"commaIcon", false, false, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.internal ? " internal" : " display"));
        int32_t id = 0;
        EXPECT_EQ(vl_CIconRegistry::FindIconByName(row.name, id, row.internal), row.found);
        EXPECT_EQ(id, row.id);
    }
    EXPECT_EQ(std::string(vl_CIconRegistry::GetIconName(769, false)), "meterIcon");
    EXPECT_EQ(std::string(vl_CIconRegistry::GetIconName(769, true)), "plugIcon");
    EXPECT_EQ(std::string(vl_CIconRegistry::GetIconName(4242, true)), "");
}

// Ids as icon values store them: documents' own ids, resource ids, the default icon's
// resource, and ids whose low 16 bits are negative.
TEST_F(VlIconRegistry, IconValuesStoreTheirIds)
{
    struct SRow {
        const char* name;
        int32_t id;
        int32_t stored;
    } rows[] = {
        {"private", 70000, 70000}, {"first private", 65537, 65537}, {"resource", 300, 300},
        {"default resource", 381, 128}, {"high resource", 0xFFFF, -1}, {"sign bit", 0x8000, -32768},
    };
    vl_CIconPtrHandler handler;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CIcon icon = qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(0xFF000000), row.id, 0);
        const std::vector<uint8_t> bytes = vl_WrittenBytes([&](qel_CWriteStream& s) { handler.Write(s, &icon); });
        EXPECT_EQ(bytes, vl_CBytes().U32(static_cast<uint32_t>(row.stored)).Get());
    }

    // The default icon's value reads back as the default icon.
    const qel_CIcon defaultIcon = mRegistry.GetDefaultIcon();
    std::vector<uint8_t> bytes = vl_WrittenBytes([&](qel_CWriteStream& s) { handler.Write(s, &defaultIcon); });
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream in(sink, true);
    void* read = handler.Read(in);
    EXPECT_EQ(static_cast<qel_CIcon*>(read)->GetResourceID(), 381);
    void* copy = handler.Clone(read);
    EXPECT_EQ(static_cast<qel_CIcon*>(read)->GetShareCount(), static_cast<qel_CIcon*>(copy)->GetShareCount());
    handler.Release(read);
    handler.Release(copy);
}

// Two icons read with a document write their blocks back byte for byte, and the mask
// made the picture white and transparent where it is black.
TEST_F(VlIconRegistry, IconTableWritesBackWhatItRead)
{
    const uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0, kWhite = 0xFFFFFF;
    const vl_CBytes picture = Block(Bitmap2x2Rows({{kRed, kBlue}, {kBlue, kRed}}));
    const vl_CBytes mask = Block(Bitmap2x2Rows({{kBlack, kWhite}, {kWhite, kWhite}}));
    vl_CBytes table = vl_CBytes().U32(2).Add(Entry(65537, picture, mask)).Add(Entry(65538, picture, mask));
    std::vector<uint8_t> bytes = table.Get();
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream in(sink, true);
    mRegistry.ReadIcons(in, kDocA);
    EXPECT_EQ(in.GetBytesLeft(), 0);

    EXPECT_EQ(vl_WrittenBytes([&](qel_CWriteStream& s) { mRegistry.WriteIcons(s, kDocA); }), table.Get());
    const qel_CIcon icon = mRegistry.GetIconForKey(kDocA, 65537);
    ASSERT_TRUE(icon.HasIcon());
    EXPECT_EQ(icon.GetSizeClass(), 1);
    // Top row first: bottom-left was masked out.
    EXPECT_EQ(icon.GetRep().GetArt()->Render(2, 2),
              (std::vector<uint32_t>{0xFF0000FF, 0xFFFF0000, 0x00FFFFFF, 0xFF0000FF}));
}

// An icon made from art (a pasted picture) is encoded: a 16-pixel icon gives two blocks
// of 12 + 40 + 16 rows of 48 bytes, which read back as the same picture.
TEST_F(VlIconRegistry, IconTableEncodesIconsWithoutStoredBlocks)
{
    mRegistry.SetIcon(kDocA, 65537, qel_CIcon::FromPlatformIcon(std::make_shared<CHalfIcon>(0x336699), 65537, 1));
    const std::vector<uint8_t> bytes = vl_WrittenBytes([&](qel_CWriteStream& s) { mRegistry.WriteIcons(s, kDocA); });
    const uint32_t bitmapBytes = 40 + 16 * 48;
    ASSERT_EQ(bytes.size(), 4 + 20 + 2 * (12 + bitmapBytes));
    vl_CBytes head = vl_CBytes().U32(1).U32(65537).U32(1).U32(16).U32(16).U32(2).Tag(" DIB").U32(2).U32(bitmapBytes);
    LE32(head, 40);
    LE32(head, 16);
    LE32(head, 16);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(head.Size())), head.Get());

    std::vector<uint8_t> copy = bytes;
    qel_CMemorySink sink(copy.data(), static_cast<int32_t>(copy.size()), static_cast<int32_t>(copy.size()));
    qel_CReadStream in(sink, true);
    mRegistry.ReadIcons(in, kDocB);
    const qel_CIcon read = mRegistry.GetIconForKey(kDocB, 65537);
    const std::vector<uint32_t> art = read.GetRep().GetArt()->Render(16, 16);
    EXPECT_EQ(art[0], 0xFF336699u);  // left half: the colour
    EXPECT_EQ(art[15], 0x00FFFFFFu); // right half: masked out
    // Written again, the read icon keeps its blocks.
    EXPECT_EQ(vl_WrittenBytes([&](qel_CWriteStream& s) { mRegistry.WriteIcons(s, kDocB); }), bytes);
}

TEST_F(VlIconRegistry, ShortIconTableThrowsAndStoresNothing)
{
    const vl_CBytes picture = Block(Bitmap2x2Rows({{0, 0}, {0, 0}}));
    const std::vector<uint8_t> whole = vl_CBytes().U32(1).Add(Entry(65537, picture, picture)).Get();
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(length));
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        qel_CReadStream in(sink, true);
        EXPECT_THROW(mRegistry.ReadIcons(in, kDocA), qel_XIOError);
        EXPECT_TRUE(IdsOf(mRegistry, kDocA).empty());
    }
}

// Bitmaps whose pixels cannot be read: each header field out of its range, and rows or
// palette past the bytes. The icon keeps the stored bytes but has no art.
TEST_F(VlIconRegistry, UndecodableBitmapsGiveIconsWithoutArt)
{
    const vl_CBytes good = Bitmap2x2Rows({{0, 0}, {0, 0}});
    auto withField = [&](size_t at, std::vector<uint8_t> value) {
        vl_CBytes changed = good;
        std::copy(value.begin(), value.end(), changed.Get().begin() + static_cast<long>(at));
        return changed;
    };
    vl_CBytes cut = good;
    cut.Get().resize(good.Size() - 1);
    struct SRow {
        const char* name;
        vl_CBytes bitmap;
    } rows[] = {
        {"header too small", vl_CBytes().U32(0)},
        {"header size", withField(0, {12, 0, 0, 0})},
        {"no width", withField(4, {0, 0, 0, 0})},
        {"too wide", withField(4, {1, 4, 0, 0})},
        {"too high top-down", withField(8, {0xFF, 0xFB, 0xFF, 0xFF})},
        {"depth", withField(14, {2, 0})},
        {"compressed", withField(16, {1, 0, 0, 0})},
        {"masks for 24 bits", withField(16, {3, 0, 0, 0})},
        {"palette past end", withField(14, {8, 0})},
        {"rows past end", cut},
    };
    vl_SStoredIcon whole;
    whole.id = 65540;
    whole.picture = whole.mask = good.Get();
    mRegistry.AddIcons(kDocA, {whole});
    EXPECT_TRUE(mRegistry.GetIconForKey(kDocA, 65540).HasIcon());
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_SStoredIcon record;
        record.id = 65540;
        record.secondValue = 1;
        record.picture = row.bitmap.Get();
        record.mask = good.Get();
        mRegistry.AddIcons(kDocA, {record});
        const qel_CIcon icon = mRegistry.GetIconForKey(kDocA, 65540);
        EXPECT_EQ(icon.GetResourceID(), 65540);
        EXPECT_FALSE(icon.HasIcon());
        ASSERT_EQ(mRegistry.GetIcons(kDocA).size(), 1u);
        EXPECT_EQ(mRegistry.GetIcons(kDocA)[0].picture, row.bitmap.Get());
    }
}

// Palette bitmaps of each depth decode through their palette; 16-bit pixels by the
// default masks and by masks of their own.
TEST_F(VlIconRegistry, BitmapsOfEachDepthDecode)
{
    // The art of an icon of the bitmap, with a white mask of its size, one row of two.
    auto decoded = [&](const vl_CBytes& bitmap) {
        vl_SStoredIcon record;
        record.id = 65541;
        record.picture = bitmap.Get();
        record.mask = Bitmap2x2Rows({{0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF}}).Get();
        mRegistry.AddIcons(kDocA, {record});
        const qel_CIcon icon = mRegistry.GetIconForKey(kDocA, 65541);
        return icon.HasIcon() ? icon.GetRep().GetArt()->Render(2, 1) : std::vector<uint32_t>();
    };
    for (const uint8_t bits : {uint8_t{1}, uint8_t{4}, uint8_t{8}}) {
        SCOPED_TRACE(static_cast<int>(bits));
        vl_CBytes b;
        LE32(b, 40);
        LE32(b, 2);
        LE32(b, 0xFFFFFFFF); // one row, top-down
        b.U8(1).U8(0).U8(bits).U8(0);
        LE32(b, 0);
        LE32(b, 4);
        LE32(b, 0);
        LE32(b, 0);
        LE32(b, 2); // two colours
        LE32(b, 0);
        LE32(b, 0x00102030); // colour 0
        LE32(b, 0x00405060); // colour 1
        // Pixel 0 is colour 1, pixel 1 colour 0, in the leading bits.
        b.U8(bits == 1 ? 0x80 : bits == 4 ? 0x10 : 0x01).U8(0).U8(0).U8(0);
        EXPECT_EQ(decoded(b), (std::vector<uint32_t>{0xFF405060, 0xFF102030}));
    }
    for (const bool ownMasks : {false, true}) {
        SCOPED_TRACE(ownMasks ? "own masks" : "default masks");
        vl_CBytes b;
        LE32(b, 40);
        LE32(b, 2);
        LE32(b, 1);
        b.U8(1).U8(0).U8(16).U8(0);
        LE32(b, ownMasks ? 3 : 0);
        LE32(b, 4);
        LE32(b, 0);
        LE32(b, 0);
        LE32(b, 0);
        LE32(b, 0);
        if (ownMasks) { // 5-6-5
            LE32(b, 0xF800);
            LE32(b, 0x07E0);
            LE32(b, 0x001F);
        }
        // Full red, then full blue.
        const uint16_t red = ownMasks ? 0xF800 : 0x7C00;
        b.U8(static_cast<uint8_t>(red)).U8(static_cast<uint8_t>(red >> 8)).U8(0x1F).U8(0);
        EXPECT_EQ(decoded(b), (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));
    }
}

TEST(VlAppClasses, RegistersTheIconValueHandler)
{
    vl_RegisterAppClasses();
    vl_RegisterAppClasses();
    EXPECT_EQ(&vl_MDocumentIconStore::Get(), &vl_CIconRegistry::Instance());
    const vl_CExtPtrHandlerRegistry& handlers = vl_CExtPtrHandlerRegistry::Get();
    ASSERT_TRUE(handlers.IsRegistered(qel_FourChar("IcnP")));
    EXPECT_NE(dynamic_cast<const vl_CIconPtrHandler*>(handlers.GetHandler(handlers.GetIndex(qel_FourChar("IcnP")))),
              nullptr);
    int32_t icons = 0;
    for (int32_t i = 0; i < handlers.GetCount(); ++i)
        icons += handlers.GetHandler(i)->GetCode() == qel_FourChar("IcnP") ? 1 : 0;
    EXPECT_EQ(icons, 1);
}

// A value holding a document's own icon writes its id and reads back, under that
// document's owner context, as the same icon; under another document's, as the default.
TEST_F(VlIconRegistry, IconValuesTravelThroughValueCells)
{
    vl_RegisterAppClasses();
    const qel_CIcon pasted = qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(0xFF2040FF), 65537, 1);
    mRegistry.SetIcon(kDocA, 65537, pasted);
    vl_CDataElement value;
    value.SetExternalObject(vl_SExternalObjectRef(qel_FourChar("IcnP"), vl_CIconPtrHandler::CopyIcon(pasted)));
    std::vector<uint8_t> bytes = vl_WrittenBytes([&](qel_CWriteStream& s) { value.Write(s); });

    for (const uint32_t context : {kDocA, kDocB}) {
        SCOPED_TRACE(context == kDocA ? "own document" : "other document");
        vl_StIconOwnerContext current(context);
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        qel_CReadStream in(sink, true);
        vl_CDataElement read;
        read.Read(in);
        ASSERT_TRUE(read.IsExternalObjectOfKind(qel_FourChar("IcnP")));
        const auto* icon = static_cast<const qel_CIcon*>(read.GetExternalObject().mObject);
        EXPECT_EQ(icon->GetResourceID(), context == kDocA ? 65537 : 381);
        EXPECT_EQ(in.GetBytesLeft(), 0);
    }
}

// The DIBs of an icon made from art, byte for byte: 24 bits a pixel, bottom-up, 72 dots
// an inch; the picture white and the mask black where the art is transparent.
TEST_F(VlIconRegistry, EncodesArtAsTheDocumentsOfOtherBuildsHoldIt)
{
    mRegistry.SetIcon(kDocA, 65537, qel_CIcon::FromPlatformIcon(std::make_shared<CHalfIcon>(0x336699), 65537, 1));
    const std::vector<vl_SStoredIcon> icons = mRegistry.GetIcons(kDocA);
    ASSERT_EQ(icons.size(), 1u);
    auto expected = [](uint32_t left, uint32_t right) {
        vl_CBytes b;
        LE32(b, 40);
        LE32(b, 16);
        LE32(b, 16);
        b.U8(1).U8(0).U8(24).U8(0);
        LE32(b, 0);
        LE32(b, 16 * 48); // image bytes
        LE32(b, 2835);
        LE32(b, 2835);
        LE32(b, 0);
        LE32(b, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint32_t rgb = x < 8 ? left : right;
                b.U8(static_cast<uint8_t>(rgb)).U8(static_cast<uint8_t>(rgb >> 8)).U8(static_cast<uint8_t>(rgb >> 16));
            }
        return b.Get();
    };
    EXPECT_EQ(icons[0].picture, expected(0x336699, 0xFFFFFF));
    EXPECT_EQ(icons[0].mask, expected(0xFFFFFF, 0x000000));
}
