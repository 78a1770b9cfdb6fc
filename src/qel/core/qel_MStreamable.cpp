#include "qel_MStreamable.h"

#include "qel_CCountingStream.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CSinkAdapter.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_StKeepCutLayers.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint16_t kLongLayerMark = 0xFFFF;
constexpr int32_t kMaxShortLayer = 0xFFFE;

struct SLayer {
    const qel_MStreamable::CClassNode* node;
    int32_t length;
};

// The layers of an object, most derived first, as its class chain gives them.
struct SLayerList {
    SLayer layers[qel_MStreamable::kMaxLayers];
    int count = 0;
};

void CollectLayers(const qel_MStreamable& object, SLayerList& list)
{
    for (const auto* node = &object.GetClassNode(); node != nullptr; node = node->GetParent()) {
        if (node->GetClassID() == 0)
            continue;
        if (list.count == qel_MStreamable::kMaxLayers) {
            throw qel_XFormatError("qel_MStreamable: class chain of '" + qel_FourCharText(object.GetClassNode().GetClassID()) +
                                   "' has more than 64 layers");
        }
        list.layers[list.count++] = {node, 0};
    }
}

// Layer sizes found during one outermost write or size computation, by object. Sizing an
// object that holds objects sizes them too; writing it then writes them, and this lets
// the inner writes reuse those sizes instead of computing them again at every level
// (which, with sizes measured by writing, doubles the work per level of nesting).
class SSizeSession {
public:
    // The sizes recorded for object, or null.
    const int32_t* Find(const qel_MStreamable* object, const SLayerList& list) const
    {
        const auto it = mEntries.find(object);
        if (it == mEntries.end() || it->second.count != list.count || it->second.top != list.layers[0].node)
            return nullptr;
        return mSizes.data() + it->second.offset;
    }

    void Store(const qel_MStreamable* object, const SLayerList& list)
    {
        if (list.count == 0)
            return;
        SEntry entry{list.layers[0].node, mSizes.size(), list.count};
        for (int i = 0; i < list.count; ++i)
            mSizes.push_back(list.layers[i].length);
        mEntries.insert_or_assign(object, entry);
    }

    void Forget(const qel_MStreamable* object) { mEntries.erase(object); }

    static SSizeSession* Current() { return tCurrent; }

    // Opens the session for the outermost call on this thread; inner calls share it. The
    // session's storage stays with the thread, so that writing allocates only when
    // objects nest.
    class CScope {
    public:
        CScope()
        {
            if (tCurrent == nullptr) {
                thread_local SSizeSession session;
                tCurrent = &session;
                mOwner = true;
            }
        }
        ~CScope()
        {
            if (mOwner) {
                tCurrent->mEntries.clear();
                tCurrent->mSizes.clear();
                tCurrent = nullptr;
            }
        }
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

        // The outermost object is never written again within its own call, so its sizes
        // need no record.
        bool IsOutermost() const { return mOwner; }

    private:
        bool mOwner = false;
    };

private:
    struct SEntry {
        const qel_MStreamable::CClassNode* top;
        size_t offset;
        int count;
    };

    static thread_local SSizeSession* tCurrent;
    std::unordered_map<const qel_MStreamable*, SEntry> mEntries;
    std::vector<int32_t> mSizes;
};

thread_local SSizeSession* SSizeSession::tCurrent = nullptr;

// Fills in the layer lengths: from the session when reuse is allowed and the object was
// sized in it, else by asking each node, recording the result for inner objects.
void SizeLayers(const qel_MStreamable& object, SLayerList& list, const SSizeSession::CScope& scope, bool reuse)
{
    SSizeSession* session = SSizeSession::Current();
    if (reuse && !scope.IsOutermost()) {
        if (const int32_t* sizes = session->Find(&object, list)) {
            for (int i = 0; i < list.count; ++i)
                list.layers[i].length = sizes[i];
            return;
        }
    }
    for (int i = 0; i < list.count; ++i) {
        SLayer& layer = list.layers[i];
        layer.length = layer.node->GetLayerSize(object);
        if (layer.length < 0) {
            throw qel_XFormatError("qel_MStreamable: layer '" + qel_FourCharText(layer.node->GetClassID()) +
                                   "' has a negative size " + std::to_string(layer.length));
        }
    }
    if (!scope.IsOutermost())
        session->Store(&object, list);
}

int64_t StreamedSize(const SLayerList& list)
{
    int64_t size = 4;
    for (int i = 0; i < list.count; ++i)
        size += int64_t{list.layers[i].length} + (list.layers[i].length > kMaxShortLayer ? 10 : 6);
    return size;
}

void WriteLayerBody(qel_CWriteStream& stream, const qel_MStreamable& object, const SLayer& layer)
{
    qel_CLimitingWriteSink limit(stream.GetSink(), layer.length);
    qel_CWriteStream body(limit, stream.SwapsBytes());
    const auto describe = [&](const char* what) {
        return "qel_MStreamable: layer '" + qel_FourCharText(layer.node->GetClassID()) + "' " + what + " " +
               std::to_string(layer.length) + " bytes";
    };
    try {
        layer.node->WriteLayer(body, object);
    } catch (const qel_XOverflowError&) {
        // The limit's own refusal leaves nothing of its allowance; a full sink beneath
        // leaves some, and is the sink's error to report.
        if (limit.GetRemainder() == 0)
            throw qel_XFormatError(describe("writes more than its computed size of"));
        throw;
    }
    if (limit.GetRemainder() > 0) {
        throw qel_XFormatError(describe(("wrote " + std::to_string(layer.length - limit.GetRemainder()) +
                                         " bytes, less than its computed size of")
                                            .c_str()));
    }
}

// Counts objects being read on this thread, so that nesting in hostile input cannot
// exhaust the stack.
thread_local int tReadDepth = 0;
// The read scopes open on this thread, and the items created without bytes in the
// current read (see qel_MStreamable::AddItemsWithoutBytes).
thread_local int tReadScopes = 0;
thread_local int64_t tItemsWithoutBytes = 0;
// Open qel_StKeepCutLayers scopes on this thread.
thread_local int tKeepCutLayers = 0;

class CReadDepthGuard {
public:
    explicit CReadDepthGuard(const qel_CReadStream& stream)
    {
        if (tReadDepth >= qel_MStreamable::kMaxNesting) {
            throw qel_XFormatError("qel_MStreamable: objects nested more than " +
                                   std::to_string(qel_MStreamable::kMaxNesting) + " deep at byte " +
                                   std::to_string(stream.GetSink().GetPosition()));
        }
        // An outermost read outside any scope starts its own tally.
        if (tReadDepth == 0 && tReadScopes == 0)
            tItemsWithoutBytes = 0;
        ++tReadDepth;
    }
    ~CReadDepthGuard() { --tReadDepth; }
    CReadDepthGuard(const CReadDepthGuard&) = delete;
    CReadDepthGuard& operator=(const CReadDepthGuard&) = delete;
};

struct SStoredLayer {
    qel_FourCC id;
    int32_t length;
};

// The bytes of one layer, read ahead, as the layer's reader sees them: like a limit over
// the stream, its length is what is left and positions count from the stream's start.
class CLayerBytesSink : public qel_CMemorySink {
public:
    CLayerBytesSink(std::vector<unsigned char>& bytes, int32_t start)
        : qel_CMemorySink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size())),
          mStart(start)
    {
    }

    int32_t WritableCount() const override { return 0; }
    int32_t GetLength() const override { return ReadableCount(); }
    void SetLength(int32_t /*length*/) override {}
    int32_t GetPosition() const override { return mStart + qel_CMemorySink::GetPosition(); }
    void SetPosition(int32_t /*position*/) override {}

protected:
    void DoWrite(const void* /*src*/, int32_t n) override
    {
        if (n > 0)
            throw qel_XOverflowError();
    }

private:
    int32_t mStart;
};

constexpr int32_t kFirstReadAheadBlock = 4096;
constexpr int32_t kLargestReadAheadBlock = 1 << 20;

// A layer cut short (the stream ended inside it) is read as a short layer: its reader
// keeps what it read. What the missing bytes made of the rest (a count the bytes left
// cannot hold, an object whose header lies past the end) ends the layer the same way.
void ReadLayerWith(qel_CReadStream& body, qel_MStreamable& object, const qel_MStreamable::CClassNode& node,
                   bool cut = false)
{
    try {
        node.ReadLayer(body, object);
    } catch (const qel_XUnderflowError&) {
        // The layer is shorter than its reader expects (written by an older version, or
        // absent): the fields not read keep their values.
    } catch (const qel_XFormatError&) {
        if (!cut)
            throw;
        body.MarkCut();
    }
}

// A stream that cannot tell how many bytes it holds gives a layer length nothing to be
// checked against, and a limit over it would report that length as the bytes left, so
// that a reader trusting it (a string's length, a count of values) could allocate
// gigabytes on the word of a few bytes. The layer is therefore read ahead, in blocks that
// double as bytes arrive, and its reader runs over exactly the bytes that came. A stream
// that ends inside the layer gives its reader what there was, then is reported (an
// underflow), or marked cut while cut layers are kept (qel_StKeepCutLayers).
void ReadLayerAhead(qel_CReadStream& stream, qel_MStreamable& object, const qel_MStreamable::CClassNode& node,
                    int32_t length)
{
    const int32_t start = stream.GetSink().GetPosition();
    std::vector<unsigned char> bytes;
    int32_t have = 0;
    int32_t block = kFirstReadAheadBlock;
    bool more = true;
    while (have < length && more) {
        if (have == static_cast<int32_t>(bytes.size())) {
            bytes.resize(static_cast<size_t>(have) + static_cast<size_t>(std::min(block, length - have)));
            block = std::min(block * 2, kLargestReadAheadBlock);
        }
        int32_t got = static_cast<int32_t>(bytes.size()) - have;
        more = stream.GetSink().ReadSome(bytes.data() + have, got);
        // A sink that delivers nothing has nothing more to give, whatever it answers.
        if (got <= 0)
            break;
        have += got;
    }
    bytes.resize(static_cast<size_t>(have));
    CLayerBytesSink sink(bytes, start);
    qel_CReadStream body(sink, stream.SwapsBytes());
    const bool keep = qel_StKeepCutLayers::IsOpen();
    ReadLayerWith(body, object, node, keep && have < length);
    if (have < length && !keep)
        throw qel_XUnderflowError();
    if (have < length || body.IsCut())
        stream.MarkCut();
}

// While cut layers are kept, a layer that claims more bytes than the stream holds is cut
// to those bytes, and the stream is marked cut: its reader keeps what there is, as for a
// layer written short, and the layers after it find nothing. (Otherwise the header's
// check refused such a length already.)
void ReadLayerBody(qel_CReadStream& stream, qel_MStreamable& object, const qel_MStreamable::CClassNode& node,
                   int32_t length)
{
    if (length > 0 && !stream.KnowsBytesLeft()) {
        ReadLayerAhead(stream, object, node, length);
        return;
    }
    const bool cut = qel_StKeepCutLayers::IsOpen() && stream.KnowsBytesLeft() && length > stream.GetBytesLeft();
    if (cut) {
        length = stream.GetBytesLeft();
        stream.MarkCut();
    }
    qel_CLimitingReadSink limit(stream.GetSink(), length);
    qel_CReadStream body(limit, stream.SwapsBytes());
    ReadLayerWith(body, object, node, cut);
    // Skipping what the reader left is done here rather than by the limit's destructor,
    // so that a sink error on the way is reported.
    body.SkipBytes(limit.GetRemainder());
    if (body.IsCut())
        stream.MarkCut();
}

// Skips the layer of a class the object does not have; while cut layers are kept, a
// stream that ends inside it is marked cut.
void SkipLayer(qel_CReadStream& stream, int32_t length)
{
    if (!qel_StKeepCutLayers::IsOpen()) {
        stream.SkipBytes(length);
        return;
    }
    if (stream.KnowsBytesLeft() && length > stream.GetBytesLeft()) {
        length = stream.GetBytesLeft();
        stream.MarkCut();
    }
    try {
        stream.SkipBytes(length);
    } catch (const qel_XUnderflowError&) {
        stream.MarkCut();
    }
}

} // namespace

qel_MStreamable::CClassNode::~CClassNode() = default;

int32_t qel_MStreamable::CClassNode::GetLayerSize(const qel_MStreamable& object) const
{
    qel_CCountingStream counter;
    WriteLayer(counter, object);
    return counter.GetCount();
}

qel_MStreamable::~qel_MStreamable()
{
    // An object destroyed during a write may be followed by another at the same address.
    if (SSizeSession* session = SSizeSession::Current())
        session->Forget(this);
}

qel_StKeepCutLayers::qel_StKeepCutLayers()
{
    ++tKeepCutLayers;
}

qel_StKeepCutLayers::~qel_StKeepCutLayers()
{
    --tKeepCutLayers;
}

bool qel_StKeepCutLayers::IsOpen()
{
    return tKeepCutLayers > 0;
}

qel_MStreamable::CReadScope::CReadScope()
{
    if (tReadScopes == 0 && tReadDepth == 0)
        tItemsWithoutBytes = 0;
    ++tReadScopes;
}

qel_MStreamable::CReadScope::~CReadScope()
{
    --tReadScopes;
}

int64_t qel_MStreamable::AddItemsWithoutBytes(int64_t count)
{
    if (tReadDepth == 0 && tReadScopes == 0)
        return count;
    tItemsWithoutBytes += count;
    return tItemsWithoutBytes;
}

const qel_MStreamable::CClassNode& qel_MStreamable::ClassNode()
{
    static const CClassNode root(nullptr);
    return root;
}

int32_t qel_MStreamable::GetStreamedSize() const
{
    SSizeSession::CScope scope;
    SLayerList list;
    CollectLayers(*this, list);
    SizeLayers(*this, list, scope, false);
    const int64_t size = StreamedSize(list);
    if (size > INT32_MAX)
        throw qel_XOverflowError("qel_MStreamable: object of " + std::to_string(size) + " bytes");
    return static_cast<int32_t>(size);
}

void qel_MStreamable::Write(qel_CWriteStream& stream) const
{
    SSizeSession::CScope scope;
    SLayerList list;
    CollectLayers(*this, list);
    SizeLayers(*this, list, scope, true);

    // Written into a counting sink, as when the layer that holds this object is measured,
    // only the object's size matters, and it is now known. Writing the layers instead
    // would write everything inside them again for every enclosing layer measured, which
    // made writing nested objects cost the square of their depth; the bytes the object
    // would write are the same.
    if (auto* counter = dynamic_cast<qel_CCountingSink*>(&stream.GetSink())) {
        const int64_t size = StreamedSize(list);
        if (size > INT32_MAX)
            throw qel_XOverflowError("qel_MStreamable: object of " + std::to_string(size) + " bytes");
        counter->Add(static_cast<int32_t>(size));
        return;
    }

    // Into memory, the object's bytes go into room taken once for all of them: grown in
    // steps, the store copied what it held at every step, and a document of 10^7 numbers
    // spent a third of its write doing so. Nested objects write through their layer's
    // limit, not into the store itself, so only the outermost object reserves.
    if (auto* memory = dynamic_cast<qel_CDequeSink*>(&stream.GetSink()))
        memory->Reserve(static_cast<int32_t>(std::min<int64_t>(StreamedSize(list), INT32_MAX)));

    stream.WriteUInt16(0);
    stream.WriteUInt16(static_cast<uint16_t>(list.count));
    for (int i = list.count - 1; i >= 0; --i) {
        const SLayer& layer = list.layers[i];
        stream.WriteUInt32(layer.node->GetClassID());
        if (layer.length > kMaxShortLayer) {
            stream.WriteUInt16(kLongLayerMark);
            stream.WriteInt32(layer.length);
        } else {
            stream.WriteUInt16(static_cast<uint16_t>(layer.length));
        }
    }
    for (int i = list.count - 1; i >= 0; --i)
        WriteLayerBody(stream, *this, list.layers[i]);
}

void qel_MStreamable::Read(qel_CReadStream& stream)
{
    CReadDepthGuard depth(stream);
    SLayerList expected;
    CollectLayers(*this, expected);

    const int32_t start = stream.GetSink().GetPosition();
    // A stream without a byte of the object: the caller's layer ends here.
    stream.ReadUInt16();

    SStoredLayer stored[kMaxLayers];
    int storedCount = 0;
    int64_t total = 0;
    const bool keepCut = qel_StKeepCutLayers::IsOpen();
    try {
        const uint16_t count = stream.ReadUInt16();
        if (count > kMaxLayers)
            throw qel_XFormatError("Error reading file!");
        for (; storedCount < count; ++storedCount) {
            SStoredLayer& entry = stored[storedCount];
            entry.id = stream.ReadUInt32();
            const uint16_t shortLength = stream.ReadUInt16();
            entry.length = shortLength == kLongLayerMark ? stream.ReadInt32() : shortLength;
            for (int j = 0; j < storedCount; ++j) {
                if (stored[j].id == entry.id)
                    throw qel_XFormatError("qel_MStreamable: format error");
            }
            // Kept cut, a length beyond the bytes left cuts the layer when it is read: only
            // its sign is checked here.
            stream.CheckCount(entry.length, keepCut ? 0 : 1,
                              "qel_MStreamable: layer '" + qel_FourCharText(entry.id) + "'");
            total += entry.length;
        }
    } catch (const qel_XUnderflowError&) {
        throw qel_XFormatError("qel_MStreamable: the object header that starts at byte " + std::to_string(start) +
                               " is cut short");
    }
    if (!keepCut)
        stream.CheckCount(total, 1, "qel_MStreamable: layers");

    // The expected layers base first; the cursor is the index of the last one read.
    const SLayer* base = expected.layers + expected.count - 1;
    int cursor = -1; // counts from the base: 0 is the base layer
    const auto expectedAt = [&](int fromBase) -> const qel_MStreamable::CClassNode& {
        return *(base - fromBase)->node;
    };
    for (int i = 0; i < storedCount; ++i) {
        int found = -1;
        for (int k = cursor + 1; k < expected.count; ++k) {
            if (expectedAt(k).GetClassID() == stored[i].id) {
                found = k;
                break;
            }
        }
        if (found < 0) {
            SkipLayer(stream, stored[i].length);
            continue;
        }
        for (int k = cursor + 1; k < found; ++k)
            ReadLayerBody(stream, *this, expectedAt(k), 0);
        ReadLayerBody(stream, *this, expectedAt(found), stored[i].length);
        cursor = found;
    }
    for (int k = cursor + 1; k < expected.count; ++k)
        ReadLayerBody(stream, *this, expectedAt(k), 0);
}
