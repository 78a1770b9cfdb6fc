/*
 * Writes and reads the document's own layer, a table of icons followed by the table of units.
 * WriteLayer takes the icons from the icon store by owner id and the units from the registry, and
 * GetLayerSize adds up the same two parts. ReadLayer goes the other way, holding the icons in a
 * local until the units are read too. Pictures and masks pass through ReadBlock, which takes a
 * block only if its length matches the size DIBSize works out from the header. The icon store is a
 * built-in one unless another is installed.
 */
#include "vl_CDocumentContent.h"

#include "vl_CComponentCoordinator.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "vl_CUnitRegistry.h"

#include <limits>
#include <map>
#include <span>
#include <string>

namespace {
constexpr int32_t kDIBHeaderSize = 40;

// The caller must make sure that four bytes exist at the offset. Each byte is widened to unsigned
// before the shift, as a top byte of 128 or more would overflow a signed int.
uint32_t Le32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

uint16_t Le16(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

[[noreturn]] void Refuse(const std::string& where, const std::string& what)
{
    throw qel_XFormatError("vl_CDocumentContent: " + where + ": " + what);
}

// The size a packed DIB must have by its own header; the header is checked first.
int64_t DIBSize(std::span<const uint8_t> dib, const std::string& where)
{
    if (dib.size() < static_cast<size_t>(kDIBHeaderSize))
        Refuse(where, std::to_string(dib.size()) + " bytes hold no DIB header of 40 bytes");
    const uint32_t headerSize = Le32(dib, 0);
    if (headerSize != kDIBHeaderSize)
        Refuse(where, "DIB header of " + std::to_string(headerSize) + " bytes, expected 40");
    // The sign is taken at 32 bits and the value then widened, so that negating the lowest int32
    // height cannot overflow. A negative height marks rows stored top down; only its magnitude
    // counts for the size.
    const int64_t width = static_cast<int32_t>(Le32(dib, 4));
    const int64_t height = static_cast<int32_t>(Le32(dib, 8));
    const int64_t rows = height < 0 ? -height : height;
    if (width < 1 || width > vl_CDocumentContent::kMaxIconExtent || rows < 1 ||
        rows > vl_CDocumentContent::kMaxIconExtent)
        Refuse(where, "DIB size " + std::to_string(width) + " x " + std::to_string(height) + " out of range");
    const uint16_t bits = Le16(dib, 14);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Refuse(where, "unknown DIB depth " + std::to_string(bits));
    const uint32_t compression = Le32(dib, 16);
    // Value 3 is accepted only with 16 or 32 bits, where three 4-byte colour masks follow the
    // header; these are the 12 bytes added to the size below.
    const bool masks = compression == 3 && (bits == 16 || bits == 32);
    if (compression != 0 && !masks)
        Refuse(where, "unknown DIB compression " + std::to_string(compression));
    const int64_t coloursUsed = Le32(dib, 32);
    int64_t palette = coloursUsed;
    if (bits <= 8) {
        const int64_t most = int64_t{1} << bits;
        if (coloursUsed > most)
            Refuse(where, std::to_string(coloursUsed) + " palette colours for a depth of " + std::to_string(bits));
        // Zero colours used stands for the full palette: 256 entries for a depth of 8. Above 8
        // bits zero means no palette.
        if (coloursUsed == 0)
            palette = most;
    } else if (coloursUsed > 256) {
        Refuse(where, std::to_string(coloursUsed) + " palette colours");
    }
    // Rows are padded to whole 32-bit units. For 32 x 32 at 4 bits a row takes (128 + 31) / 32 * 4
    // = 16 bytes, and the DIB 40 + 64 + 512 = 616.
    const int64_t rowBytes = (width * bits + 31) / 32 * 4;
    return kDIBHeaderSize + (masks ? 12 : 0) + palette * 4 + rowBytes * rows;
}

// An empty picture still gets its three header values, 12 bytes, so a record always has both
// blocks.
void WriteBlock(qel_CWriteStream& stream, const std::vector<uint8_t>& dib)
{
    stream.WriteUInt32(vl_CDocumentContent::kBlockTag);
    stream.WriteUInt32(vl_CDocumentContent::kBlockVersion);
    stream.WriteUInt32(static_cast<uint32_t>(dib.size()));
    if (!dib.empty())
        stream.WriteBytes(dib.data(), static_cast<int32_t>(dib.size()));
}

std::vector<uint8_t> ReadBlock(qel_CReadStream& stream, const std::string& where)
{
    const uint32_t tag = stream.ReadUInt32();
    if (tag != vl_CDocumentContent::kBlockTag)
        Refuse(where, "block tag '" + qel_FourCharText(tag) + "', expected ' DIB'");
    const uint32_t version = stream.ReadUInt32();
    if (version == 0 || version > vl_CDocumentContent::kBlockVersion)
        Refuse(where, "block version " + std::to_string(version) + ", expected 2");
    const uint32_t n = stream.ReadUInt32();
    if (n > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        Refuse(where, "block of " + std::to_string(n) + " bytes");
    stream.CheckCount(static_cast<int32_t>(n), 1, "vl_CDocumentContent: " + where);
    if (n == 0)
        return {};
    // With a known count of bytes left the count was checked above; otherwise the header
    // is read first, so that a false count allocates no more than its DIB can need.
    std::vector<uint8_t> dib(std::min<uint32_t>(n, kDIBHeaderSize));
    stream.ReadBytes(dib.data(), static_cast<int32_t>(dib.size()));
    if (n < static_cast<uint32_t>(kDIBHeaderSize))
        Refuse(where, "block of " + std::to_string(n) + " bytes holds no DIB header of 40 bytes");
    const int64_t expected = DIBSize(dib, where);
    if (expected != n)
        Refuse(where, "block of " + std::to_string(n) + " bytes for a DIB of " + std::to_string(expected));
    // Resizing keeps the header already read, and the second read fills in behind it. At least one
    // row is certain here, so the remaining length is above zero.
    dib.resize(n);
    stream.ReadBytes(dib.data() + kDIBHeaderSize, static_cast<int32_t>(n) - kDIBHeaderSize);
    return dib;
}

// The unit table, and whether the icon and unit tables are read strictly: a table cut
// short inside a layer would otherwise end the layer quietly (the object format takes
// an underflow there as the end of a shorter layer), leaving a document half read.
template <class Read>
void ReadWhole(const char* table, Read read)
{
    try {
        read();
    } catch (const qel_XUnderflowError&) {
        throw qel_XFormatError(std::string("vl_CDocumentContent: the ") + table + " table is cut short");
    }
}
}  // namespace

vl_CDocumentContent::vl_CDocumentContent(uint32_t ownerId) : bdl_CDocumentContent(ownerId) {}

vl_CDocumentContent::~vl_CDocumentContent() = default;

const qel_MStreamable::CClassNode& vl_CDocumentContent::ClassNode()
{
    return qel_LStreamableClass<vl_CDocumentContent, bdl_CDocumentContent>::Instance();
}

void vl_CDocumentContent::WriteIconTable(qel_CWriteStream& stream, const std::vector<vl_SStoredIcon>& icons)
{
    if (icons.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw qel_XOverflowError("vl_CDocumentContent: too many icons for the icon table");
    stream.WriteInt32(static_cast<int32_t>(icons.size()));
    for (const vl_SStoredIcon& icon : icons) {
        stream.WriteUInt32(icon.id);
        stream.WriteUInt32(icon.secondValue);
        stream.WriteUInt32(icon.width);
        stream.WriteUInt32(icon.height);
        stream.WriteUInt32(icon.format);
        WriteBlock(stream, icon.picture);
        WriteBlock(stream, icon.mask);
    }
}

int32_t vl_CDocumentContent::GetIconTableSize(const std::vector<vl_SStoredIcon>& icons)
{
    // 4 bytes for the count, then 44 per icon plus its two DIBs: one icon with a 616-byte picture
    // and no mask gives 4 + 44 + 616 = 664. The sum is kept in 64 bits so that the limit can be
    // tested before narrowing.
    int64_t size = 4;
    for (const vl_SStoredIcon& icon : icons)
        size += kMinIconRecordSize + static_cast<int64_t>(icon.picture.size()) + static_cast<int64_t>(icon.mask.size());
    if (size > std::numeric_limits<int32_t>::max())
        throw qel_XOverflowError("vl_CDocumentContent: the icon table exceeds the largest layer");
    return static_cast<int32_t>(size);
}

std::vector<vl_SStoredIcon> vl_CDocumentContent::ReadIconTable(qel_CReadStream& stream)
{
    const int32_t count = stream.ReadInt32();
    stream.CheckCount(count, kMinIconRecordSize, "vl_CDocumentContent: icon table");
    std::vector<vl_SStoredIcon> icons;
    for (int32_t i = 0; i < count; ++i) {
        vl_SStoredIcon icon;
        icon.id = stream.ReadUInt32();
        const std::string where = "icon " + std::to_string(i + 1) + " of " + std::to_string(count) + " (id " +
                                  std::to_string(icon.id) + ")";
        icon.secondValue = stream.ReadUInt32();
        icon.width = stream.ReadUInt32();
        icon.height = stream.ReadUInt32();
        icon.format = stream.ReadUInt32();
        icon.picture = ReadBlock(stream, where + ", picture");
        icon.mask = ReadBlock(stream, where + ", mask");
        // Equal ids are not refused here; the built-in store later keeps the last one.
        icons.push_back(std::move(icon));
    }
    return icons;
}

void vl_CDocumentContent::WriteLayer(qel_CWriteStream& stream) const
{
    WriteIconTable(stream, vl_MDocumentIconStore::Get().GetIcons(GetOwnerID()));
    vl_CUnitRegistry::Instance().WriteUnitTable(stream);
}

int32_t vl_CDocumentContent::GetLayerSize() const
{
    const int64_t size = int64_t{GetIconTableSize(vl_MDocumentIconStore::Get().GetIcons(GetOwnerID()))} +
                         vl_CUnitRegistry::Instance().GetUnitTableSize();
    if (size > std::numeric_limits<int32_t>::max())
        throw qel_XOverflowError("vl_CDocumentContent: the icon and unit tables exceed the largest layer");
    return static_cast<int32_t>(size);
}

void vl_CDocumentContent::ReadLayer(qel_CReadStream& stream)
{
    if (stream.GetBytesLeft() == 0)
        return;
    RecordPosition(qel_FourChar("Icon"), stream.GetSink().GetPosition());
    std::vector<vl_SStoredIcon> icons;
    ReadWhole("icon", [&] { icons = ReadIconTable(stream); });
    RecordPosition(qel_FourChar("Unit"), stream.GetSink().GetPosition());
    ReadWhole("unit", [&] { vl_CUnitRegistry::Instance().ReadUnitTable(stream); });
    // With the built-in store even an empty list would create an entry for the owner.
    if (!icons.empty())
        vl_MDocumentIconStore::Get().AddIcons(GetOwnerID(), std::move(icons));
}

// A virtual call from a base constructor would not reach this override, so this coordinator can be
// made only after the object is constructed.
std::unique_ptr<bdl_CComponentCoordinator> vl_CProgramContentRoot::MakeCoordinator()
{
    return std::make_unique<vl_CComponentCoordinator>();
}

// ---- the built-in icon store

namespace {
class CBuiltInIconStore : public vl_MDocumentIconStore {
public:
    // Icons come back as copies in ascending id order, so a table is written in that order
    // whatever order it was read in. An unknown owner gives an empty list, without adding an
    // entry.
    std::vector<vl_SStoredIcon> GetIcons(uint32_t ownerId) const override
    {
        std::vector<vl_SStoredIcon> icons;
        if (const auto found = mIcons.find(ownerId); found != mIcons.end()) {
            for (const auto& [id, icon] : found->second)
                icons.push_back(icon);
        }
        return icons;
    }
    void AddIcons(uint32_t ownerId, std::vector<vl_SStoredIcon> icons) override
    {
        // operator[] creates the owner's map on first use. Icons add to those held, and one with
        // an id already present replaces it.
        std::map<uint32_t, vl_SStoredIcon>& held = mIcons[ownerId];
        for (vl_SStoredIcon& icon : icons)
            held[icon.id] = std::move(icon);
    }
    void RemoveIcons(uint32_t ownerId) override { mIcons.erase(ownerId); }

private:
    std::map<uint32_t, std::map<uint32_t, vl_SStoredIcon>> mIcons;
};

// Null selects the built-in store. The pointer is not owned: nothing here deletes it, so the
// installed store must outlive its use.
vl_MDocumentIconStore* gIconStore = nullptr;
}  // namespace

vl_MDocumentIconStore& vl_MDocumentIconStore::Get()
{
    static CBuiltInIconStore builtIn;
    return gIconStore != nullptr ? *gIconStore : builtIn;
}

// Returns the former pointer, null for the built-in store, so that passing it back to Install
// restores it. Icons are not carried over between stores.
vl_MDocumentIconStore* vl_MDocumentIconStore::Install(vl_MDocumentIconStore* store)
{
    vl_MDocumentIconStore* previous = gIconStore;
    gIconStore = store;
    return previous;
}
