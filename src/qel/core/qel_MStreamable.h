// qel_MStreamable: base of every persistent object, and the layered object format.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>

class qel_CReadStream;
class qel_CWriteStream;

// A persistent object streams as a header and one layer per class of its class chain
// that has a class id, base class first:
//   uint16 0 (reserved), uint16 layer count,
//   per layer: uint32 class id, uint16 length (or 0xFFFF and an int32 length when the
//   length exceeds 0xFFFE),
//   then the layer bodies in the same order, each exactly as long as its entry says.
// Each class writes and reads only its own layer, through a sink limited to the layer,
// so a newer class may add fields at the end of its layer, a reader skips layers it does
// not know, and a layer that a file lacks or holds only in part leaves the later fields
// of its class as they were (normally their defaults).
//
// Classes describe their layer through their class node (qel_LStreamableClass) and
// override only GetClassNode. Objects are used on one thread at a time; the format keeps
// per-thread state only for the duration of one Write, GetStreamedSize or Read.
class qel_MStreamable {
public:
    // One node per streamed class, a static object that lives until exit. Its parent is
    // the node of the streamed base class whose layer comes before it; the root node (of
    // qel_MStreamable itself) has class id 0 and no parent. A node whose class id is 0
    // contributes no layer.
    class CClassNode {
    public:
        explicit CClassNode(const CClassNode* parent) : mParent(parent) {}
        CClassNode(const CClassNode&) = delete;
        CClassNode& operator=(const CClassNode&) = delete;
        virtual ~CClassNode();

        virtual qel_FourCC GetClassID() const { return 0; }
        // The length of the object's layer of this class: by default measured by writing
        // the layer into a counting stream. Must equal what WriteLayer writes.
        virtual int32_t GetLayerSize(const qel_MStreamable& object) const;
        virtual void WriteLayer(qel_CWriteStream& /*stream*/, const qel_MStreamable& /*object*/) const {}
        virtual void ReadLayer(qel_CReadStream& /*stream*/, qel_MStreamable& /*object*/) const {}

        const CClassNode* GetParent() const { return mParent; }

    private:
        const CClassNode* mParent;
    };

    // One read, for the tally of AddItemsWithoutBytes: everything read on this thread
    // while the scope is open counts as one read (a reader of a whole document opens one
    // around the document, so that limits hold for the document, not for each object).
    // Scopes nest; the outermost one starts the tally.
    class CReadScope {
    public:
        CReadScope();
        ~CReadScope();
        CReadScope(const CReadScope&) = delete;
        CReadScope& operator=(const CReadScope&) = delete;
    };

    // Adds count to the items that the current read created without stored bytes behind
    // them, and answers the read's total. A reader that creates such items (cases of a
    // column saved without its values, say) compares the total with its own limit, so
    // that a small stream cannot make a large document. The current read is the open
    // CReadScope, else the outermost Read on this thread; outside both, the answer is
    // count.
    static int64_t AddItemsWithoutBytes(int64_t count);

    // A header with more layers than this is refused on reading.
    static constexpr int kMaxLayers = 64;
    // Objects read inside the layers of other objects may nest this deep.
    static constexpr int kMaxNesting = 512;

    qel_MStreamable() = default;
    qel_MStreamable(const qel_MStreamable&) = default;
    qel_MStreamable& operator=(const qel_MStreamable&) = default;
    virtual ~qel_MStreamable();

    // The root node.
    static const CClassNode& ClassNode();
    // The node of the object's most derived streamed class.
    virtual const CClassNode& GetClassNode() const { return ClassNode(); }

    // 4 plus, per layer, its length and 6 (10 when the length exceeds 0xFFFE).
    virtual int32_t GetStreamedSize() const;
    // Writes the header and the layers. Each layer's size is computed once per outermost
    // write, however deeply objects nest inside layers: sizes found while sizing are
    // reused when the same object is written within the same outermost call, so an object
    // must not change between being sized and being written (a temporary destroyed in
    // between is forgotten). A layer whose writer writes more or fewer bytes than its
    // size throws qel_XFormatError naming the class; sink errors pass through. Into a
    // counting sink (qel_CCountingSink) only the object's size is counted, so that a
    // layer measured by writing costs its own bytes, not again those of every object
    // nested in it: each layer is measured once and written once.
    virtual void Write(qel_CWriteStream& stream) const;
    // Reads the layers of the object's chain from the stream; layers of other classes
    // are skipped, layers the stream lacks are read as empty, a reader that runs past its
    // layer ends that layer only. Under qel_StKeepCutLayers a layer that claims more bytes
    // than are left (a file cut inside it) is read with the bytes there are, the layers
    // after it as empty, and the stream is marked cut (qel_CReadStream::IsCut). Throws
    // qel_XFormatError "Error reading file!" for more than 64 layers, "qel_MStreamable:
    // format error" for a class id listed twice, and qel_XFormatError with a description
    // for a negative layer length, lengths beyond the bytes left (outside that scope), a
    // header cut short, or nesting deeper than kMaxNesting; a stream that holds no byte of
    // the object throws qel_XUnderflowError (so that a layer that lacks a trailing object
    // ends quietly). Sink errors pass through. From a stream that cannot tell how many
    // bytes it holds (qel_CReadStream::KnowsBytesLeft), each layer is read ahead, in
    // blocks that grow as its bytes arrive, and its reader sees exactly those bytes: a
    // false length costs no more memory than the bytes that follow it (outside the scope,
    // a stream that ends inside a layer then throws qel_XUnderflowError).
    virtual void Read(qel_CReadStream& stream);
};
