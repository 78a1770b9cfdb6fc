/*
 * Copies, looks up and streams sets of owned properties. The base class builds its bulk operations
 * on the virtual GetKeys, FindProperty, AdoptProperty and RemoveProperty, so a derived list mainly
 * supplies storage; the simple list does so with a map of owning pointers. Streaming goes through
 * the shared property archiver, and ReadLayer rebuilds the map in the order WriteLayer stored it.
 */
#include "qel_CPropertyList.h"

namespace {
// The fewest bytes one stored entry takes: its key, the property's archive id and an
// object header without layers.
constexpr int64_t kMinEntryBytes = 4 + 4 + 4;
} // namespace

void qel_CPropertyList::Assign(const qel_CPropertyList& other)
{
    // Clear would otherwise empty the source before anything was copied from it.
    if (&other == this)
        return;
    Clear();
    CopyProperties(other, false);
}

void qel_CPropertyList::CopyProperty(const qel_CPropertyList& other, qel_FourCC key)
{
    if (&other == this)
        return;
    if (const qel_CProperty* property = other.FindProperty(key)) {
        std::unique_ptr<qel_CProperty> clone = property->Clone();
        // A list that declines the clone leaves it in this local pointer, which then destroys it.
        AdoptProperty(key, clone);
    }
}

void qel_CPropertyList::CopyProperties(const qel_CPropertyList& other, bool onlyMissing)
{
    // GetKeys returns its own vector, so adopting into the same list cannot disturb this loop.
    for (const qel_FourCC key : other.GetKeys()) {
        if (onlyMissing && HasProperty(key))
            continue;
        // Clone before adopting: with other being this list, adopting destroys the source.
        std::unique_ptr<qel_CProperty> clone = other.FindProperty(key)->Clone();
        AdoptProperty(key, clone);
    }
}

void qel_CPropertyList::RemoveProperties(const qel_CPropertyList& other)
{
    if (&other == this) {
        Clear();
        return;
    }
    // The pointer RemoveProperty hands back is dropped at once, which destroys the property; a key
    // absent here yields null.
    for (const qel_FourCC key : other.GetKeys())
        RemoveProperty(key);
}

qel_CSimplePropertyList::qel_CSimplePropertyList(const qel_CSimplePropertyList& source) : qel_CPropertyList()
{
    CopyProperties(source, false);
}

qel_CSimplePropertyList& qel_CSimplePropertyList::operator=(const qel_CSimplePropertyList& source)
{
    Assign(source);
    return *this;
}

qel_CSimplePropertyList::~qel_CSimplePropertyList() = default;

const qel_CProperty* qel_CSimplePropertyList::FindProperty(qel_FourCC key) const
{
    const auto it = mProperties.find(key);
    return it == mProperties.end() ? nullptr : it->second.get();
}

qel_CProperty* qel_CSimplePropertyList::FindProperty(qel_FourCC key)
{
    const auto it = mProperties.find(key);
    return it == mProperties.end() ? nullptr : it->second.get();
}

void qel_CSimplePropertyList::AdoptProperty(qel_FourCC key, std::unique_ptr<qel_CProperty>& property)
{
    // Keeps null out of the map, since the size and write loops dereference each entry unchecked.
    if (!property)
        return;
    mProperties[key] = std::move(property);
}

std::unique_ptr<qel_CProperty> qel_CSimplePropertyList::RemoveProperty(qel_FourCC key)
{
    const auto it = mProperties.find(key);
    if (it == mProperties.end())
        return nullptr;
    // Ownership must leave the entry before erase, which would destroy the property with it.
    std::unique_ptr<qel_CProperty> property = std::move(it->second);
    mProperties.erase(it);
    return property;
}

std::vector<qel_FourCC> qel_CSimplePropertyList::GetKeys() const
{
    std::vector<qel_FourCC> keys;
    keys.reserve(mProperties.size());
    for (const auto& entry : mProperties)
        keys.push_back(entry.first);
    return keys;
}

int32_t qel_CSimplePropertyList::GetLayerSize() const
{
    const auto& archiver = qel_CPropertyArchiver::Instance();
    // Starts with the count field. Two properties archived in 12 and 16 bytes give 4 + (4 + 12) +
    // (4 + 16) = 36.
    int32_t size = 4;
    for (const auto& [key, property] : mProperties)
        size += 4 + archiver.GetObjectSize(*property);
    return size;
}

void qel_CSimplePropertyList::WriteLayer(qel_CWriteStream& stream) const
{
    const auto& archiver = qel_CPropertyArchiver::Instance();
    stream.WriteInt32(static_cast<int32_t>(mProperties.size()));
    for (const auto& [key, property] : mProperties) {
        stream.WriteUInt32(key);
        archiver.WriteObject(stream, *property);
    }
}

void qel_CSimplePropertyList::ReadLayer(qel_CReadStream& stream)
{
    const auto& archiver = qel_CPropertyArchiver::Instance();
    Clear();
    const int32_t count = stream.ReadInt32();
    // At 12 bytes an entry, 30 remaining bytes allow a count of 2 at most.
    stream.CheckCount(count, kMinEntryBytes, "qel_CSimplePropertyList: entries");
    for (int32_t i = 0; i < count; ++i) {
        const qel_FourCC key = stream.ReadUInt32();
        std::unique_ptr<qel_CProperty> property = archiver.ReadObject(stream);
        // For an unknown type the pointer is null, and AdoptProperty ignores it, so the loop
        // simply goes on to the next key.
        AdoptProperty(key, property);
    }
}
