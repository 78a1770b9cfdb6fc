/*
 * Keeps the entries of one table axis in a vector, pairing an attribute reference with an optional
 * engine that supplies its categories, and translates positions along the axis into an entry and a
 * category within it. Append and InsertAt go through SetAt to Store, where an entry's engine, its
 * ownership and its reference are replaced together. When the data source changes, the references
 * are bound to the new node before the engines get them. ReadLayer rebuilds what WriteLayer wrote,
 * and GetLayerSize has to agree with both.
 */
#include "vl_CMeasuresAttributeList.h"

#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CAttribute.h"
#include "vl_CCaseDataNode.h"
#include "vl_CNominalAnalysisEngine.h"

#include <string>

namespace {

// The smallest stored entry: a reference header (4 bytes) and the has-engine byte.
constexpr int32_t kSmallestStoredEntry = 5;

// The reference is not const because ValidateReference may bind it. An attribute that is found but
// is not a case attribute fails too, which makes this stricter than the plain ValidateReference
// test in PurgeMissing.
bool ResolvesToCaseAttribute(const vl_CCaseDataNode& node, vl_CAttributeReference& reference)
{
    if (!node.ValidateReference(reference))
        return false;
    const vl_CAttribute* attribute = reference.GetAttribute();
    return attribute != nullptr && attribute->AsCaseAttribute() != nullptr;
}

} // namespace

vl_CMeasuresAttributeList::vl_CMeasuresAttributeList(Owner owner) : mOwner(owner) {}

vl_CMeasuresAttributeList::~vl_CMeasuresAttributeList() { Clear(); }

// With owned false the engine is only borrowed: entry.ownedEngine stays null and the caller must
// keep the engine alive while the entry points to it. A previously owned engine that is not stored
// again is deleted when old goes out of scope, after entry.engine has been replaced.
void vl_CMeasuresAttributeList::Store(SEntry& entry, const vl_CAttributeReference& reference,
                                      vl_CNominalAnalysisEngine* engine, bool owned)
{
    if (engine != nullptr)
        engine->SetAttribute(reference);
    // The old engine may be the new one (an entry stored again with its own engine).
    std::unique_ptr<vl_CNominalAnalysisEngine> old = std::move(entry.ownedEngine);
    // Without this test, storing an entry's own engine again would let old delete the engine that
    // entry.engine points to.
    if (old.get() == engine) {
        if (owned)
            entry.ownedEngine = std::move(old);
        else
            static_cast<void>(old.release()); // the caller takes the engine back
    } else if (owned) {
        entry.ownedEngine.reset(engine);
    }
    entry.reference.Unbind();
    entry.reference = reference;
    entry.engine = engine;
}

void vl_CMeasuresAttributeList::Append(const vl_CAttributeReference& reference, vl_CNominalAnalysisEngine* engine,
                                       bool owned)
{
    SetAt(GetCount(), reference, engine, owned);
}

void vl_CMeasuresAttributeList::SetAt(int32_t index, const vl_CAttributeReference& reference,
                                      vl_CNominalAnalysisEngine* engine, bool owned)
{
    if (index < 0)
        return;
    // With 2 entries and index 5 the list grows to 6: positions 2 to 4 stay empty, and each still
    // counts as one category until PurgeMissing removes it.
    if (index >= GetCount())
        mEntries.resize(static_cast<size_t>(index) + 1);
    Store(mEntries[static_cast<size_t>(index)], reference, engine, owned);
}

void vl_CMeasuresAttributeList::InsertAt(int32_t index, const vl_CAttributeReference& reference,
                                         vl_CNominalAnalysisEngine* engine, bool owned)
{
    if (index < 0)
        return;
    // At or past the end nothing is inserted, since SetAt grows the list itself. Before the end,
    // SetAt fills the new empty entry instead of overwriting an existing one.
    if (index < GetCount())
        mEntries.insert(mEntries.begin() + index, SEntry());
    SetAt(index, reference, engine, owned);
}

void vl_CMeasuresAttributeList::Remove(int32_t index)
{
    if (index < 0 || index >= GetCount())
        return;
    mEntries[static_cast<size_t>(index)].reference.Unbind();
    mEntries.erase(mEntries.begin() + index);
    if (mEntries.empty())
        mKind = kNoKind;
}

void vl_CMeasuresAttributeList::Clear()
{
    for (SEntry& entry : mEntries)
        entry.reference.Unbind();
    mEntries.clear();
    mKind = kNoKind;
}

bool vl_CMeasuresAttributeList::Contains(const vl_CAttributeReference& reference) const
{
    for (const SEntry& entry : mEntries) {
        if (entry.reference == reference)
            return true;
    }
    return false;
}

int32_t vl_CMeasuresAttributeList::CategoryCount(const SEntry& entry)
{
    return entry.engine == nullptr ? 1 : entry.engine->GetCategoryCount();
}

// The categorical case subtracts the entries' counts until the rest falls inside one. With counts
// 3, 2 and 4, index 4 leaves 1 after the first entry, giving attribute 1, local 1; index 9 leaves
// 0 after the last, giving (3, -1).
void vl_CMeasuresAttributeList::Locate(int32_t index, int32_t& attribute, int32_t& local) const
{
    switch (mKind) {
    case kNumeric:
        attribute = index;
        local = 0;
        return;
    case kNoKind:
        attribute = 0;
        local = 0;
        return;
    case kCategorical: {
        int32_t remaining = index;
        for (int32_t a = 0; a < GetCount(); ++a) {
            const int32_t count = CategoryCount(mEntries[static_cast<size_t>(a)]);
            // Testing remaining >= 0 keeps a negative index from matching the first entry; it runs
            // through the loop and ends as (count, -1).
            if (remaining >= 0 && remaining < count) {
                attribute = a;
                local = remaining;
                return;
            }
            remaining -= count;
        }
        attribute = GetCount();
        local = -1;
        return;
    }
    default:
        local = -1;
        return;
    }
}

int32_t vl_CMeasuresAttributeList::GetTotalCategoryCount() const { return GetCategoryCountBefore(GetCount()); }

// The counterpart of Locate: with counts 3, 2 and 4, n = 2 gives 5, the axis index of the first
// category of attribute 2. An n past the end gives the total, zero or less gives 0.
int32_t vl_CMeasuresAttributeList::GetCategoryCountBefore(int32_t n) const
{
    int32_t total = 0;
    for (int32_t a = 0; a < n && a < GetCount(); ++a)
        total += CategoryCount(mEntries[static_cast<size_t>(a)]);
    return total;
}

int32_t vl_CMeasuresAttributeList::GetAttributeCategoryCount(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        return 1;
    return CategoryCount(mEntries[static_cast<size_t>(index)]);
}

void vl_CMeasuresAttributeList::GetAttributeName(int32_t index, qel_CString& name) const
{
    if (const vl_CAttributeReference* reference = GetReferenceAt(index))
        name = reference->GetName();
}

void vl_CMeasuresAttributeList::GetCategoryName(int32_t index, int32_t category, qel_CString& name) const
{
    vl_CNominalAnalysisEngine* engine = GetCategoryEngine(index);
    if (engine != nullptr && category >= 0 && category < engine->GetCategoryCount())
        engine->GetCategoryNameAt(category, name);
}

void vl_CMeasuresAttributeList::GetReference(int32_t index, vl_CAttributeReference& out) const
{
    if (const vl_CAttributeReference* reference = GetReferenceAt(index))
        out = *reference;
}

vl_CNominalAnalysisEngine* vl_CMeasuresAttributeList::GetCategoryEngine(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return mEntries[static_cast<size_t>(index)].engine;
}

const vl_CAttributeReference* vl_CMeasuresAttributeList::GetReferenceAt(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    // Points into the vector, so the pointer must not be kept across calls that add or remove
    // entries.
    return &mEntries[static_cast<size_t>(index)].reference;
}

void vl_CMeasuresAttributeList::UnbindAll()
{
    for (SEntry& entry : mEntries)
        entry.reference.Unbind();
}

bool vl_CMeasuresAttributeList::CheckAttributes(const vl_CCaseDataNode* node)
{
    bool all = true;
    // The loop goes on after a failure, because the later references still have to be bound or
    // unbound.
    for (SEntry& entry : mEntries) {
        if (entry.reference.IsNull())
            continue;
        if (node == nullptr || !ResolvesToCaseAttribute(*node, entry.reference)) {
            entry.reference.Unbind();
            all = false;
        }
    }
    return all;
}

bool vl_CMeasuresAttributeList::PurgeMissing(const vl_CCaseDataNode* node)
{
    if (node == nullptr || !node->IsConnected()) {
        Clear();
        return false;
    }
    bool dropped = false;
    // Unknown entries are only marked here, by an empty reference; erase_if then removes them
    // together with entries that were empty before, which do not set dropped.
    for (SEntry& entry : mEntries) {
        if (entry.reference.IsNull() || node->ValidateReference(entry.reference))
            continue;
        entry.engine = nullptr;
        entry.ownedEngine.reset();
        entry.reference = vl_CAttributeReference();
        dropped = true;
    }
    std::erase_if(mEntries, [](const SEntry& entry) { return entry.reference.IsNull(); });
    // A list that was empty from the start keeps its kind, as the analysis sets the kind before it
    // adds entries.
    if (dropped && mEntries.empty())
        mKind = kNoKind;
    return dropped;
}

void vl_CMeasuresAttributeList::SetCaseDataNode(vl_CCaseDataNode* node)
{
    // Has to come first: the engines below get copies of the references, which must by then be
    // bound to the new node or unbound.
    CheckAttributes(node);
    for (SEntry& entry : mEntries) {
        if (entry.engine == nullptr)
            continue;
        entry.engine->SetCaseDataNode(node);
        entry.engine->SetAttribute(vl_CAttributeReference(entry.reference));
    }
}

int32_t vl_CMeasuresAttributeList::GetLayerSize() const
{
    // Kind and entry count take 4 bytes each; the 1 added per entry is the has-engine byte.
    int32_t size = 8;
    for (const SEntry& entry : mEntries) {
        size += entry.reference.GetStreamedSize() + 1;
        if (entry.engine != nullptr)
            size += vl_CAnalysisEngineArchiver::GetSize(*entry.engine);
    }
    return size;
}

void vl_CMeasuresAttributeList::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mKind);
    stream.WriteUInt32(static_cast<uint32_t>(mEntries.size()));
    for (const SEntry& entry : mEntries) {
        entry.reference.Write(stream);
        stream.WriteUInt8(entry.engine != nullptr ? 1 : 0);
        if (entry.engine != nullptr)
            vl_CAnalysisEngineArchiver::Write(stream, *entry.engine);
    }
}

void vl_CMeasuresAttributeList::ReadLayer(qel_CReadStream& stream)
{
    Clear();
    mKind = stream.ReadInt32();
    const uint32_t count = stream.ReadUInt32();
    // Tested before the resize, so that a damaged count cannot ask for a huge allocation. With 20
    // bytes left at most 4 entries fit, so a count of 5 throws.
    if (stream.KnowsBytesLeft() && count > static_cast<uint32_t>(stream.GetBytesLeft() / kSmallestStoredEntry))
        throw qel_XFormatError("vl_CMeasuresAttributeList: entry count " + std::to_string(count) +
                               " exceeds the bytes left");
    mEntries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        SEntry& entry = mEntries[i];
        entry.reference.Read(stream);
        const uint8_t hasEngine = stream.ReadUInt8();
        if (hasEngine > 1)
            throw qel_XFormatError("vl_CMeasuresAttributeList: has-engine byte " + std::to_string(hasEngine) +
                                   " of entry " + std::to_string(i) + " is neither 0 nor 1");
        if (hasEngine == 0)
            continue;
        std::unique_ptr<vl_CAnalysisEngine> engine = vl_CAnalysisEngineArchiver::Read(stream, mOwner);
        // Only a nominal engine can list categories; any other class read is dropped.
        if (auto* nominal = dynamic_cast<vl_CNominalAnalysisEngine*>(engine.get())) {
            // Ownership moves to entry.ownedEngine; without the release both pointers would delete
            // the same object. When the cast fails, engine deletes what was read at the end of the
            // pass.
            engine.release();
            entry.engine = nominal;
            entry.ownedEngine.reset(nominal);
        }
    }
}
