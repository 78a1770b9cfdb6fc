/*
 * Holds formula pairs in a map by key and hands out their formulas and working copies, making a
 * pair on request. Namespaces pass through CKeyedSource, which marks those of a plotted function,
 * both when a formula is created and when it is rebound. Storing writes a bar chart's pair under
 * the plotted value's key and adds a rename entry; reading takes in all pairs first and then
 * applies the renames. Pairs read from a stream stay outside the owner's namespaces until one of
 * the RebindNamespaces methods runs.
 */
#include "vl_CFormulaSet.h"

#include "qel_Exceptions.h"
#include "vl_CFormula.h"
#include "vl_CFormulaPair.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CPlotFunctionNamespace.h"
#include "vl_MNamespaceSource.h"

#include <string>

namespace {

// The least a stored pair takes: its key and an object header.
constexpr int32_t kSmallestStoredPair = 8;

int32_t CompactSize(uint32_t n)
{
    // Must agree with WriteCompact: 253 takes 1 byte, 254 takes 3 (marker and uint16), 65536 takes
    // 5 (marker and uint32).
    return n < 254 ? 1 : (n < 65536 ? 3 : 5);
}

void WriteCompact(qel_CWriteStream& stream, uint32_t n)
{
    if (n < 254) {
        stream.WriteUInt8(static_cast<uint8_t>(n));
    } else if (n < 65536) {
        stream.WriteUInt8(254);
        stream.WriteUInt16(static_cast<uint16_t>(n));
    } else {
        stream.WriteUInt8(255);
        stream.WriteUInt32(n);
    }
}

uint32_t ReadCompact(qel_CReadStream& stream)
{
    const uint8_t first = stream.ReadUInt8();
    // 254 and 255 are markers and never counts themselves; a count of 254 arrives as the byte 254
    // followed by a uint16.
    if (first < 254)
        return first;
    return first == 254 ? stream.ReadUInt16() : stream.ReadUInt32();
}

bool TooMany(qel_CReadStream& stream, int64_t count, int32_t bytesPerItem)
{
    // The division rounds down: with 20 bytes left and 8 per item, 2 items pass and 3 are too
    // many. A stream that does not know its length has only negative counts refused. The count is
    // 64 bits wide so that a large uint32 does not turn negative.
    return count < 0 || (stream.KnowsBytesLeft() && count > stream.GetBytesLeft() / bytesPerItem);
}

// The owner's namespaces for the formula under one key: a plotted function's namespace is
// told so, so that x there is the function's variable and not an attribute of the cases.
class CKeyedSource : public vl_MNamespaceSource {
public:
    CKeyedSource(vl_MNamespaceSource& owner, qel_FourCC key) : mOwner(owner), mKey(key) {}
    std::unique_ptr<vl_CNamespace> MakeNamespace() override
    {
        std::unique_ptr<vl_CNamespace> ns = mOwner.MakeNamespace();
        // A namespace of another class passes through unchanged.
        if (auto* plot = dynamic_cast<vl_CPlotFunctionNamespace*>(ns.get()))
            plot->SetCompilesFunction(mKey == kFormulaKeyPlottedFunction);
        return ns;
    }

private:
    vl_MNamespaceSource& mOwner;
    qel_FourCC mKey;
};

} // namespace

vl_CFormulaSet::vl_CFormulaSet(vl_MNamespaceSource* owner) : mOwner(owner) {}

vl_CFormulaSet::~vl_CFormulaSet() = default;

int32_t vl_CFormulaSet::GetCount() const
{
    return static_cast<int32_t>(mPairs.size());
}

bool vl_CFormulaSet::HasKey(qel_FourCC key) const
{
    return mPairs.count(key) != 0;
}

vl_CFormulaPair* vl_CFormulaSet::FindPair(qel_FourCC key) const
{
    const auto it = mPairs.find(key);
    return it == mPairs.end() ? nullptr : it->second.get();
}

vl_CFormula* vl_CFormulaSet::GetFormula(qel_FourCC key) const
{
    const vl_CFormulaPair* pair = FindPair(key);
    return pair == nullptr ? nullptr : pair->GetFormula();
}

bool vl_CFormulaSet::IsFormulaEmpty(qel_FourCC key) const
{
    // Goes through GetFormula, so even this question prepares the formula for evaluation.
    const vl_CFormula* formula = GetFormula(key);
    return formula == nullptr || formula->IsEmpty();
}

std::unique_ptr<vl_CFormula> vl_CFormulaSet::NewFormula(qel_FourCC key) const
{
    if (mOwner != nullptr)
        return std::make_unique<vl_CFormula>(CKeyedSource(*mOwner, key).MakeNamespace());
    return std::make_unique<vl_CFormula>(std::make_unique<vl_CFunctionNamespace>(nullptr, nullptr, nullptr));
}

vl_CFormula* vl_CFormulaSet::GetOrCreateFormula(qel_FourCC key, bool create)
{
    vl_CFormulaPair* pair = FindPair(key);
    if (pair == nullptr) {
        if (!create)
            return nullptr;
        auto made = std::make_unique<vl_CFormulaPair>(NewFormula(key));
        pair = made.get();
        mPairs[key] = std::move(made);
    }
    // Null even with create when the key's pair holds no formula, as after SetFormula with null;
    // create fills in absent keys only.
    return pair->GetFormula();
}

vl_CFormula* vl_CFormulaSet::GetOrCreateWorkingCopy(qel_FourCC key, bool create)
{
    // With create set, an absent key gets its pair here even when the lack of an owner then makes
    // the result null.
    if (GetOrCreateFormula(key, create) == nullptr || mOwner == nullptr)
        return nullptr;
    CKeyedSource source(*mOwner, key);
    return FindPair(key)->GetWorkingCopy(source);
}

void vl_CFormulaSet::SetFormula(qel_FourCC key, std::unique_ptr<vl_CFormula> formula)
{
    mPairs.erase(key);
    mPairs[key] = std::make_unique<vl_CFormulaPair>(std::move(formula));
}

void vl_CFormulaSet::DropWorkingCopies()
{
    for (auto& [key, pair] : mPairs)
        pair->DropWorkingCopy();
}

void vl_CFormulaSet::RebindNamespaces(vl_MNamespaceSource& source)
{
    for (auto& [key, pair] : mPairs) {
        // Wrapped anew for each key, so that a plotted function's namespace is marked whichever
        // source the caller passes.
        CKeyedSource keyed(source, key);
        pair->RebindNamespaces(keyed);
    }
}

void vl_CFormulaSet::RebindNamespacesFromOwner()
{
    if (mOwner != nullptr)
        RebindNamespaces(*mOwner);
}

void vl_CFormulaSet::RebindIdentifiers()
{
    for (auto& [key, pair] : mPairs)
        pair->RebindIdentifiers();
}

void vl_CFormulaSet::DeleteAll()
{
    mPairs.clear();
}

int32_t vl_CFormulaSet::GetLayerSize() const
{
    int32_t size = 4;
    uint32_t renames = 0;
    for (const auto& [key, pair] : mPairs) {
        // The pair and its 4-byte key. One bar chart pair of 40 bytes gives 4 + 44, then 8 for its
        // rename and 1 for the rename count: 57 in all.
        size += pair->GetStreamedSize() + 4;
        if (key == kFormulaKeyBarChart)
            ++renames;
    }
    return size + 8 * static_cast<int32_t>(renames) + CompactSize(renames);
}

void vl_CFormulaSet::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(GetCount());
    uint32_t renames = 0;
    for (const auto& [key, pair] : mPairs) {
        if (key == kFormulaKeyBarChart)
            ++renames;
        // GetLayerSize counts renames by the same test; the two must change together or the
        // announced size will not match the bytes written.
        stream.WriteUInt32(key == kFormulaKeyBarChart ? kFormulaKeyPlottedValue : key);
        pair->Write(stream);
    }
    WriteCompact(stream, renames);
    for (uint32_t i = 0; i < renames; ++i) {
        stream.WriteUInt32(kFormulaKeyPlottedValue);
        stream.WriteUInt32(kFormulaKeyBarChart);
    }
}

void vl_CFormulaSet::ReadLayer(qel_CReadStream& stream)
{
    // The old pairs go before anything is checked, so a throw further down leaves the set empty or
    // partly filled, not as it was.
    DeleteAll();
    const int32_t count = stream.ReadInt32();
    if (TooMany(stream, count, kSmallestStoredPair))
        throw qel_XFormatError("vl_CFormulaSet: formula count " + std::to_string(count) +
                               " is negative or exceeds the bytes left");
    for (int32_t i = 0; i < count; ++i) {
        const qel_FourCC key = stream.ReadUInt32();
        auto pair = std::make_unique<vl_CFormulaPair>();
        pair->Read(stream);
        // A key that occurs twice in the stream keeps the later pair.
        mPairs[key] = std::move(pair);
    }
    const uint32_t renames = ReadCompact(stream);
    if (TooMany(stream, renames, 8))
        throw qel_XFormatError("vl_CFormulaSet: rename count " + std::to_string(renames) + " exceeds the bytes left");
    for (uint32_t i = 0; i < renames; ++i) {
        const qel_FourCC from = stream.ReadUInt32();
        const qel_FourCC to = stream.ReadUInt32();
        auto it = mPairs.find(from);
        // A rename whose old key is absent is skipped, but its 8 bytes have been consumed by then,
        // so the next one is read from the right place.
        if (it == mPairs.end() || from == to)
            continue;
        // Taken out before the erase, which would otherwise destroy the pair along with its map
        // entry. A pair already under the new key is replaced.
        std::unique_ptr<vl_CFormulaPair> moved = std::move(it->second);
        mPairs.erase(it);
        mPairs[to] = std::move(moved);
    }
}
