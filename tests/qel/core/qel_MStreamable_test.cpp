#include "qel_MStreamable.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CStringVector.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_StKeepCutLayers.h"
#include "qel_TestSinks.h"
#include "qel_TestStreamables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Written(const qel_MStreamable& object, bool swap = true)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, swap);
    object.Write(stream);
    return {sink.GetBytes().begin(), sink.GetBytes().end()};
}

void Put32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

// A big-endian object as stored: the header for the layers given, then their bodies.
Bytes Stored(const std::vector<std::pair<qel_FourCC, Bytes>>& layers)
{
    Bytes out = {0, 0, 0, static_cast<unsigned char>(layers.size())};
    for (const auto& [id, body] : layers) {
        Put32(out, id);
        out.push_back(static_cast<unsigned char>(body.size() >> 8));
        out.push_back(static_cast<unsigned char>(body.size()));
    }
    for (const auto& layer : layers)
        out.insert(out.end(), layer.second.begin(), layer.second.end());
    return out;
}

constexpr qel_FourCC kProp = qel_FourChar("Prop");
constexpr qel_FourCC kBolT = qel_FourChar("BolT");
constexpr unsigned char kSentinel = 0xA5;

// Raw bytes of a size fixed by the test, in a layer of exactly that size.
class qel_CTestBlob : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Blob");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CTestBlob, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit qel_CTestBlob(size_t size = 0, unsigned char fill = 0) : bytes(size, fill) {}
    int32_t GetLayerSize() const { return static_cast<int32_t>(bytes.size()); }
    void WriteLayer(qel_CWriteStream& stream) const
    {
        stream.WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    void ReadLayer(qel_CReadStream& stream)
    {
        bytes.resize(static_cast<size_t>(stream.GetBytesLeft()));
        stream.ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    }

    Bytes bytes;
};

// A layer whose computed size differs from what it writes.
class qel_CTestLiar : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Liar");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CTestLiar, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    qel_CTestLiar(int32_t claimed, int32_t written) : mClaimed(claimed), mWritten(written) {}
    int32_t GetLayerSize() const { return mClaimed; }
    void WriteLayer(qel_CWriteStream& stream) const
    {
        for (int32_t i = 0; i < mWritten; ++i)
            stream.WriteUInt8(1);
    }
    void ReadLayer(qel_CReadStream&) {}

private:
    int32_t mClaimed;
    int32_t mWritten;
};

// A chain of nested objects whose layer sizes are computed directly (from the child's
// streamed size) and counted.
class qel_CTestChain : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Chan");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CTestChain, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    int32_t GetLayerSize() const
    {
        ++sizings;
        return 1 + (child ? child->GetStreamedSize() : 0);
    }
    void WriteLayer(qel_CWriteStream& stream) const
    {
        stream.WriteBool(child != nullptr);
        if (child)
            child->Write(stream);
    }
    void ReadLayer(qel_CReadStream& stream)
    {
        if (stream.ReadBool()) {
            child = std::make_unique<qel_CTestChain>();
            child->Read(stream);
        }
    }

    std::unique_ptr<qel_CTestChain> child;
    static inline int sizings = 0;
};

// Claims the items its layer names as created without bytes, recording the read's total
// after each claim, and may hold a child that does the same.
class qel_CTestClaim : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Clam");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CTestClaim, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    void WriteLayer(qel_CWriteStream& stream) const
    {
        stream.WriteInt32(items);
        stream.WriteBool(child != nullptr);
        if (child)
            child->Write(stream);
    }
    void ReadLayer(qel_CReadStream& stream)
    {
        totals.push_back(AddItemsWithoutBytes(stream.ReadInt32()));
        if (stream.ReadBool()) {
            child = std::make_unique<qel_CTestClaim>();
            child->Read(stream);
        }
    }

    int32_t items = 0;
    std::unique_ptr<qel_CTestClaim> child;
    static inline std::vector<int64_t> totals;
};

// The chain again, its layer measured by writing (no GetLayerSize of its own), counting
// the runs of its layer writer.
class qel_CTestMeasuredChain : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Chan");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<qel_CTestMeasuredChain, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    void WriteLayer(qel_CWriteStream& stream) const
    {
        ++writes;
        stream.WriteBool(child != nullptr);
        if (child)
            child->Write(stream);
    }
    void ReadLayer(qel_CReadStream&) {}

    std::unique_ptr<qel_CTestMeasuredChain> child;
    static inline int writes = 0;
};

// Writes two temporaries of different sizes, one after the other at one address.
class qel_CTestTemporaries : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Tmps");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<qel_CTestTemporaries, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    int32_t GetLayerSize() const
    {
        int32_t size = 0;
        for (size_t n : {3, 7})
            size += Temporary(n).GetStreamedSize();
        return size;
    }
    void WriteLayer(qel_CWriteStream& stream) const
    {
        for (size_t n : {3, 7})
            Temporary(n).Write(stream);
    }
    void ReadLayer(qel_CReadStream&) {}

private:
    static qel_CTestBlob Temporary(size_t n) { return qel_CTestBlob(n, static_cast<unsigned char>(n)); }
};

// A sink that hides its size, as a download does, and records the largest read asked of
// it: what a reader trusting a stored length would allocate.
class CHiddenSizeSink : public qel_CTestReadSink {
public:
    explicit CHiddenSizeSink(Bytes bytes, bool byteAtATime = false)
        : qel_CTestReadSink(std::move(bytes), false, byteAtATime)
    {
    }
    bool ReadSome(void* dst, int32_t& n) override
    {
        largestRequest = std::max(largestRequest, n);
        return qel_CTestReadSink::ReadSome(dst, n);
    }

    int32_t largestRequest = 0;
};

template <class T>
void ReadFrom(const Bytes& bytes, T& object, bool expectSentinel = true)
{
    Bytes withSentinel(bytes);
    withSentinel.push_back(kSentinel);
    qel_CMemorySink sink(withSentinel.data(), static_cast<int32_t>(withSentinel.size()),
                         static_cast<int32_t>(withSentinel.size()));
    qel_CReadStream stream(sink, true);
    object.Read(stream);
    if (expectSentinel) {
        EXPECT_EQ(stream.ReadUInt8(), kSentinel) << "the stream is left right after the object";
    }
}

template <class T>
std::string FormatErrorOf(const Bytes& bytes, T& object)
{
    try {
        ReadFrom(bytes, object, false);
    } catch (const qel_XFormatError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(QelStreamable, PlainObjectIsFourZeroBytesAndSkipsEveryLayer)
{
    const qel_MStreamable plain;
    EXPECT_EQ(Written(plain), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(plain.GetStreamedSize(), 4);
    qel_MStreamable reader;
    ReadFrom(Stored({{kProp, {}}, {kBolT, {1}}, {qel_FourChar("Xtra"), {1, 2, 3}}}), reader);
}

TEST(QelStreamable, TwoLayerObjectGoldenBytes)
{
    qel_CTestBoolProperty property;
    property.value = true;
    const Bytes golden = {0x00, 0x00, 0x00, 0x02,             // reserved, two layers
                          0x50, 0x72, 0x6F, 0x70, 0x00, 0x00, // 'Prop', length 0
                          0x42, 0x6F, 0x6C, 0x54, 0x00, 0x01, // 'BolT', length 1
                          0x01};                              // the bool
    EXPECT_EQ(Written(property), golden);
    EXPECT_EQ(property.GetStreamedSize(), 17);

    qel_CTestBoolProperty back;
    ReadFrom(golden, back);
    EXPECT_TRUE(back.value);
}

// The two-byte length holds up to 65534; from 65535 on it is FF FF and an int32.
TEST(QelStreamable, LongLayerLengths)
{
    for (const size_t size : {size_t{65534}, size_t{65535}, size_t{70000}}) {
        SCOPED_TRACE(size);
        const qel_CTestBlob blob(size, 0x3C);
        const Bytes bytes = Written(blob);
        const bool isLong = size > 65534;
        ASSERT_EQ(bytes.size(), 4 + (isLong ? 10 : 6) + size);
        EXPECT_EQ(blob.GetStreamedSize(), static_cast<int32_t>(bytes.size()));
        if (isLong) {
            EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 14),
                      (Bytes{0xFF, 0xFF, 0, static_cast<unsigned char>(size >> 16),
                             static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size)}));
        } else {
            EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 10), (Bytes{0xFF, 0xFE}));
        }
        qel_CTestBlob back;
        ReadFrom(bytes, back);
        EXPECT_EQ(back.bytes, blob.bytes);
    }
}

// What a reader of a 'BolT' object (layers 'Prop', 'BolT') makes of stored layer lists:
// missing, unknown, reordered, short and long layers. The value starts true, so a layer
// that is not read leaves it true.
TEST(QelStreamable, ReadsLayerListsAsTheFormatSays)
{
    const qel_FourCC unknown = qel_FourChar("Xtra");
    struct Row {
        const char* name;
        std::vector<std::pair<qel_FourCC, Bytes>> layers;
        bool expected;
    };
    const std::vector<Row> rows = {
        {"both layers", {{kProp, {}}, {kBolT, {0}}}, false},
        {"only the base layer", {{kProp, {}}}, true},
        {"no layers", {}, true},
        {"only the derived layer", {{kBolT, {0}}}, false},
        {"an unknown layer between", {{kProp, {}}, {unknown, {0, 0, 0}}, {kBolT, {0}}}, false},
        {"an unknown layer at the end", {{kProp, {}}, {kBolT, {0}}, {unknown, {9}}}, false},
        {"derived before base: the base is skipped", {{kBolT, {0}}, {kProp, {7, 7}}}, false},
        {"a layer shorter than its reader", {{kProp, {}}, {kBolT, {}}}, true},
        {"a layer longer than its reader", {{kProp, {}}, {kBolT, {0, 0xEE, 0xEE}}}, false},
        {"a base layer with fields this reader lacks", {{kProp, {1, 2, 3, 4}}, {kBolT, {0}}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CTestBoolProperty property;
        property.value = true;
        ReadFrom(Stored(row.layers), property);
        EXPECT_EQ(property.value, row.expected);
    }
}

TEST(QelStreamable, RefusesBadHeaders)
{
    struct Row {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    Bytes sixtyFive = {0, 0, 0, 65};
    const std::vector<Row> rows = {
        {"65 layers", sixtyFive, "Error reading file!"},
        {"a class id twice", Stored({{kProp, {}}, {kBolT, {1}}, {kProp, {}}}), "qel_MStreamable: format error"},
        {"a layer longer than the stream", {0, 0, 0, 1, 'B', 'o', 'l', 'T', 0x12, 0x34, 1},
         "qel_MStreamable: layer 'BolT': 4660 bytes claimed at byte 10, but only 2 bytes remain"},
        {"a long layer of negative length", {0, 0, 0, 1, 'B', 'o', 'l', 'T', 0xFF, 0xFF, 0x80, 0, 0, 0},
         "qel_MStreamable: layer 'BolT': negative count -2147483648 at byte 14"},
        // (the reader appends one byte after each input)
        {"layers together longer than the stream", {0, 0, 0, 2, 'P', 'r', 'o', 'p', 0, 2, 'B', 'o', 'l', 'T', 0, 2, 1},
         "qel_MStreamable: layers: 4 bytes claimed at byte 16, but only 2 bytes remain"},
        {"a header cut inside the table", {0, 0, 0, 2, 'P', 'r', 'o', 'p'},
         "qel_MStreamable: the object header that starts at byte 0 is cut short"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CTestBoolProperty property;
        EXPECT_EQ(FormatErrorOf(row.bytes, property), row.message);
    }
}

TEST(QelStreamable, AStreamWithoutTheObjectUnderflows)
{
    qel_CTestBoolProperty property;
    qel_CMemorySink empty;
    qel_CReadStream stream(empty, true);
    QEL_EXPECT_THROW_MSG(property.Read(stream), qel_XUnderflowError, "");

    // Inside a layer the same ends only that layer: a chain whose layer says a child
    // follows, and ends.
    qel_CTestChain chain;
    ReadFrom(Stored({{qel_FourChar("Chan"), {1}}}), chain);
    ASSERT_NE(chain.child, nullptr);
    EXPECT_EQ(chain.child->child, nullptr);
}

// A sink that cannot tell its size cannot have layer lengths checked up front; a layer
// that the stream ends inside is still reported, not read as complete.
TEST(QelStreamable, AStreamThatEndsInsideALayerIsAnError)
{
    Bytes bytes = Stored({{kProp, {}}, {kBolT, {1, 0, 0, 0, 0}}});
    bytes.resize(bytes.size() - 4);
    qel_CTestReadSink sink(bytes, false);
    qel_CReadStream stream(sink, true);
    qel_CTestBoolProperty property;
    QEL_EXPECT_THROW_MSG(property.Read(stream), qel_XUnderflowError, "");
    EXPECT_TRUE(property.value);
}

// While cut layers are kept (a document's read), a stream cut inside a layer (a layer
// that claims more bytes than are left): the layer's reader gets the bytes there are,
// the layers after it are read as empty, the stream is marked cut and left at its end;
// nothing is thrown, so the object is kept with what it read. The same from a stream
// that tells its size and from one that cannot. Outside the scope the same bytes are
// refused (RefusesBadHeaders, AStreamThatEndsInsideALayerIsAnError).
TEST(QelStreamable, AStreamCutInsideALayerKeepsWhatWasReadAndIsMarkedCut)
{
    struct Row {
        const char* name;
        Bytes bytes;
        bool value; // starts true: a layer that is not read leaves it true
        bool cut;
    };
    const std::vector<Row> rows = {
        {"the derived layer claims 4660 bytes and holds one", {0, 0, 0, 1, 'B', 'o', 'l', 'T', 0x12, 0x34, 0}, false,
         true},
        {"a long length of two gigabytes", {0, 0, 0, 1, 'B', 'o', 'l', 'T', 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0},
         false, true},
        {"the base layer runs past the end: the derived one finds nothing",
         {0, 0, 0, 2, 'P', 'r', 'o', 'p', 0, 9, 'B', 'o', 'l', 'T', 0, 1, 0, 0}, true, true},
        {"an unknown layer runs past the end", {0, 0, 0, 2, 'X', 't', 'r', 'a', 0, 50, 'B', 'o', 'l', 'T', 0, 1, 0},
         true, true},
        {"the bodies end a byte early", {0, 0, 0, 2, 'P', 'r', 'o', 'p', 0, 1, 'B', 'o', 'l', 'T', 0, 1, 7}, true,
         true},
        {"a whole object", Stored({{kProp, {}}, {kBolT, {0}}}), false, false},
    };
    const qel_StKeepCutLayers keep;
    for (const Row& row : rows) {
        for (const bool knowsSize : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (knowsSize ? "" : ", size hidden"));
            qel_CTestReadSink sink(row.bytes, knowsSize);
            qel_CReadStream stream(sink, true);
            qel_CTestBoolProperty property;
            property.value = true;
            ASSERT_NO_THROW(property.Read(stream));
            EXPECT_EQ(property.value, row.value);
            EXPECT_EQ(stream.IsCut(), row.cut);
            EXPECT_EQ(sink.GetPosition(), static_cast<int32_t>(row.bytes.size()));
        }
    }

    // A child whose layer claims more than its parent's layer holds: the parent keeps the
    // child, and the cut reaches the outermost stream.
    const Bytes child = {0, 0, 0, 1, 'C', 'h', 'a', 'n', 0, 40, 0};
    Bytes inner = {1};
    inner.insert(inner.end(), child.begin(), child.end());
    const Bytes bytes = Stored({{qel_FourChar("Chan"), inner}});
    qel_CTestReadSink sink(bytes, true);
    qel_CReadStream stream(sink, true);
    qel_CTestChain chain;
    ASSERT_NO_THROW(chain.Read(stream));
    ASSERT_NE(chain.child, nullptr);
    EXPECT_EQ(chain.child->child, nullptr);
    EXPECT_TRUE(stream.IsCut());
}

// From a stream that cannot tell its size, nothing checks a layer length up front, and a
// limit over the stream would report that length as the bytes left: a reader trusting it
// (here the test blob, which takes all the bytes left) would allocate what a few bytes
// claim. Each layer is read ahead instead, and its reader sees only the bytes that came.
TEST(QelStreamable, LayersOfAStreamThatHidesItsSizeHoldOnlyTheBytesThatCame)
{
    const Bytes claimsTwoGigabytes = {0x00, 0x00, 0x00, 0x01,   // reserved, one layer
                                      'B',  'l',  'o',  'b',    // class id
                                      0xFF, 0xFF,               // long length follows
                                      0x7F, 0xFF, 0xFF, 0xFF,   // layer length 2147483647: under test
                                      0x0A, 0x0B, 0x0C};        // all the layer holds
    for (const bool byteAtATime : {false, true}) {
        SCOPED_TRACE(byteAtATime ? "byte at a time" : "whole");
        CHiddenSizeSink sink(claimsTwoGigabytes, byteAtATime);
        qel_CReadStream stream(sink, true);
        qel_CTestBlob blob;
        // The reader gets the three bytes; the stream ending inside the layer is reported.
        QEL_EXPECT_THROW_MSG(blob.Read(stream), qel_XUnderflowError, "");
        EXPECT_EQ(blob.bytes, (Bytes{0x0A, 0x0B, 0x0C}));
        EXPECT_LE(sink.largestRequest, 4096);
    }

    // Layers longer than a block read whole, nested or not, and leave the stream right
    // after the object.
    for (const size_t size : {size_t{4095}, size_t{4096}, size_t{70000}}) {
        for (const bool byteAtATime : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (byteAtATime ? " byte at a time" : " whole"));
            const qel_CTestBlob blob(size, 0x5A);
            Bytes bytes = Written(blob);
            bytes.push_back(kSentinel);
            CHiddenSizeSink sink(bytes, byteAtATime);
            qel_CReadStream stream(sink, true);
            qel_CTestBlob back;
            back.Read(stream);
            EXPECT_EQ(back.bytes, blob.bytes);
            EXPECT_EQ(stream.ReadUInt8(), kSentinel);
        }
    }
}

// The smallest input that made a string vector ask for 2 GB: a stream hiding its size,
// one layer claiming 2147483647 bytes and one string claiming 2147483632. The string's
// length is checked against the bytes that came, at its place in the stream.
TEST(QelStreamable, AFalseStringLengthInALayerOfAHiddenSizeIsRefused)
{
    const Bytes bytes = {0x00, 0x00, 0x00, 0x01,        // reserved, one layer
                         'S',  't',  'V',  'c',         // class id: string vector
                         0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, // layer length 2147483647
                         0x00, 0x00, 0x00, 0x01,        // one string
                         0x7F,                          // its length follows as an int32
                         0x7F, 0xFF, 0xFF, 0xF0,        // string length 2147483632: under test
                         'a',  'b'};                    // all there is
    CHiddenSizeSink sink(bytes);
    qel_CReadStream stream(sink, true);
    qel_CStringVector strings;
    try {
        strings.Read(stream);
        FAIL() << "a 2 GB string in 2 bytes was accepted";
    } catch (const qel_XFormatError& e) {
        EXPECT_STREQ(e.what(),
                     "qel_CString: string length: 2147483632 bytes claimed at byte 23, but only 2 bytes remain");
    }
    EXPECT_LE(sink.largestRequest, 4096);
}

// Items created without bytes are tallied per read: an outermost Read and all it reads
// inside, or everything read while a read scope is open.
TEST(QelStreamable, ItemsWithoutBytesAddUpOverOneRead)
{
    qel_CTestClaim outer;
    outer.items = 3;
    outer.child = std::make_unique<qel_CTestClaim>();
    outer.child->items = 4;
    const Bytes bytes = Written(outer);
    const auto readOnce = [&] {
        qel_CTestClaim back;
        ReadFrom(bytes, back);
    };

    qel_CTestClaim::totals.clear();
    readOnce();
    readOnce();
    EXPECT_EQ(qel_CTestClaim::totals, (std::vector<int64_t>{3, 7, 3, 7}));

    qel_CTestClaim::totals.clear();
    {
        const qel_MStreamable::CReadScope document;
        readOnce();
        {
            const qel_MStreamable::CReadScope inner;
            readOnce();
        }
        EXPECT_EQ(qel_MStreamable::AddItemsWithoutBytes(1), 15);
    }
    EXPECT_EQ(qel_CTestClaim::totals, (std::vector<int64_t>{3, 7, 10, 14}));
    // Outside any read nothing adds up; the next scope starts from nothing.
    EXPECT_EQ(qel_MStreamable::AddItemsWithoutBytes(5), 5);
    EXPECT_EQ(qel_MStreamable::AddItemsWithoutBytes(5), 5);
    const qel_MStreamable::CReadScope next;
    EXPECT_EQ(qel_MStreamable::AddItemsWithoutBytes(2), 2);
}

TEST(QelStreamable, RefusesNestingBeyondTheLimit)
{
    // The innermost 'Chan' object's layer holds false; each level around it holds true
    // and the next level.
    const auto nested = [](int depth) {
        Bytes bytes = Stored({{qel_FourChar("Chan"), {0}}});
        for (int i = 1; i < depth; ++i) {
            Bytes body = {1};
            body.insert(body.end(), bytes.begin(), bytes.end());
            bytes = Stored({{qel_FourChar("Chan"), body}});
        }
        return bytes;
    };
    qel_CTestChain ok;
    ReadFrom(nested(qel_MStreamable::kMaxNesting), ok, false);
    qel_CTestChain tooDeep;
    const std::string message = FormatErrorOf(nested(qel_MStreamable::kMaxNesting + 1), tooDeep);
    EXPECT_EQ(message.rfind("qel_MStreamable: objects nested more than 512 deep at byte ", 0), 0u) << message;
}

TEST(QelStreamable, ALayerThatMissesItsSizeIsAnError)
{
    struct Row {
        const char* name;
        int32_t claimed;
        int32_t written;
        const char* message;
    };
    const Row rows[] = {
        {"writes more", 1, 2, "qel_MStreamable: layer 'Liar' writes more than its computed size of 1 bytes"},
        {"writes less", 2, 1, "qel_MStreamable: layer 'Liar' wrote 1 bytes, less than its computed size of 2 bytes"},
        {"negative size", -1, 0, "qel_MStreamable: layer 'Liar' has a negative size -1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CTestLiar liar(row.claimed, row.written);
        QEL_EXPECT_THROW_MSG(Written(liar), qel_XFormatError, row.message);
    }

    // A sink that is full is the sink's error, not the layer's.
    unsigned char small[12];
    qel_CMemorySink sink(small, 12, 0);
    qel_CWriteStream stream(sink, true);
    QEL_EXPECT_THROW_MSG(qel_CTestBlob(20).Write(stream), qel_XOverflowError, "");
}

// Each layer's size is computed once per write however deeply objects nest.
TEST(QelStreamable, NestedSizesAreComputedOncePerWrite)
{
    constexpr int kDepth = 30;
    qel_CTestChain top;
    qel_CTestChain* last = &top;
    for (int i = 1; i < kDepth; ++i) {
        last->child = std::make_unique<qel_CTestChain>();
        last = last->child.get();
    }
    qel_CTestChain::sizings = 0;
    const Bytes bytes = Written(top);
    EXPECT_EQ(qel_CTestChain::sizings, kDepth);
    qel_CTestChain::sizings = 0;
    EXPECT_EQ(top.GetStreamedSize(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(qel_CTestChain::sizings, kDepth);

    qel_CTestChain back;
    ReadFrom(bytes, back);
    int depth = 0;
    for (const qel_CTestChain* c = &back; c != nullptr; c = c->child.get())
        ++depth;
    EXPECT_EQ(depth, kDepth);
}

// Layers measured by writing: measuring a layer wrote every object nested in it, so the
// object at depth d was written d + 1 times, through up to d limits, and 511 levels took
// half a minute. Now each layer writer runs once to measure and once to write, however
// deep, and the bytes are those of the chain whose sizes are computed directly.
TEST(QelStreamable, NestedLayersMeasuredByWritingAreWrittenTwice)
{
    constexpr int kDepth = 511;
    qel_CTestMeasuredChain top;
    qel_CTestMeasuredChain* last = &top;
    qel_CTestChain directTop;
    qel_CTestChain* directLast = &directTop;
    for (int i = 1; i < kDepth; ++i) {
        last->child = std::make_unique<qel_CTestMeasuredChain>();
        last = last->child.get();
        directLast->child = std::make_unique<qel_CTestChain>();
        directLast = directLast->child.get();
    }

    qel_CTestMeasuredChain::writes = 0;
    const Bytes bytes = Written(top);
    EXPECT_EQ(qel_CTestMeasuredChain::writes, 2 * kDepth);
    EXPECT_EQ(bytes, Written(directTop));

    qel_CTestMeasuredChain::writes = 0;
    EXPECT_EQ(top.GetStreamedSize(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(qel_CTestMeasuredChain::writes, kDepth);
}

TEST(QelStreamable, TemporariesAtOneAddressKeepTheirOwnSizes)
{
    const Bytes bytes = Written(qel_CTestTemporaries());
    const qel_CTestTemporaries object;
    EXPECT_EQ(object.GetStreamedSize(), static_cast<int32_t>(bytes.size()));
    Bytes expected = Stored({{qel_FourChar("Tmps"), Bytes(10 + 3 + 10 + 7, 0)}});
    const Bytes first = Written(qel_CTestBlob(3, 3));
    const Bytes second = Written(qel_CTestBlob(7, 7));
    std::copy(first.begin(), first.end(), expected.end() - 30);
    std::copy(second.begin(), second.end(), expected.end() - 17);
    EXPECT_EQ(bytes, expected);
}

// A tree of records with text in every form round-trips with its computed size, in both
// byte orders, read whole and a byte at a time from a sink that hides its size.
TEST(QelStreamable, NestedRecordsRoundTrip)
{
    qel_RegisterTestStreamables();
    qel_CTestRecord top;
    top.name = "caf\xC3\xA9";
    top.number = 7;
    auto inner = std::make_unique<qel_CTestRecord>();
    inner->name = "\xCF\x80 \xE2\x89\x88 3.14\r";
    inner->number = -3;
    auto flag = std::make_unique<qel_CTestBoolProperty>();
    flag->value = true;
    inner->children.push_back(std::move(flag));
    auto deepest = std::make_unique<qel_CTestRecord>();
    deepest->name = qel_CString(300, 'z');
    inner->children.push_back(std::move(deepest));
    top.children.push_back(std::move(inner));
    top.children.push_back(std::make_unique<qel_CTestProperty>());

    for (const bool swap : {true, false}) {
        const Bytes bytes = Written(top, swap);
        EXPECT_EQ(top.GetStreamedSize(), static_cast<int32_t>(bytes.size()));
        for (const bool byteAtATime : {false, true}) {
            SCOPED_TRACE(std::string(swap ? "big-endian" : "machine order") + (byteAtATime ? ", byte at a time" : ""));
            qel_CTestReadSink sink(bytes, !byteAtATime, byteAtATime);
            qel_CReadStream stream(sink, swap);
            qel_CTestRecord back;
            back.Read(stream);
            EXPECT_EQ(stream.GetSink().GetPosition(), static_cast<int32_t>(bytes.size()));
            EXPECT_EQ(back.name, top.name);
            ASSERT_EQ(back.children.size(), 2u);
            const auto* innerBack = dynamic_cast<const qel_CTestRecord*>(back.children[0].get());
            ASSERT_NE(innerBack, nullptr);
            EXPECT_EQ(innerBack->name, "\xCF\x80 \xE2\x89\x88 3.14\r");
            EXPECT_EQ(innerBack->number, -3);
            ASSERT_EQ(innerBack->children.size(), 2u);
            EXPECT_TRUE(dynamic_cast<const qel_CTestBoolProperty&>(*innerBack->children[0]).value);
            EXPECT_EQ(dynamic_cast<const qel_CTestRecord&>(*innerBack->children[1]).name, qel_CString(300, 'z'));
            EXPECT_EQ(back.children[1]->GetArchiveID(), qel_FourChar("Prop"));
        }
    }
}
