// vl_CCollectionOrder: the list that says where each case of a collection (or a sorter)
// lives, with the index bookkeeping for inserted and removed cases and its streamed form.
#pragma once

#include "qel_LStreamableClass.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <vector>

class qel_CIndexSet;
class vl_CCaseDataNode;
class vl_CDataElement;

// Position i holds case i of the owner as (node, index in that node). Nodes are not owned;
// the empty reference is (null, -1). The case store maps collection case numbers to its
// arrays with one, the sorter presents its upstream cases in sorted order with one. All
// entries lie in one contiguous vector of 6-byte entries (a node's 16-bit number in a table
// of the nodes named, and the index), so that a collection of ten numeric attributes holds
// less than a tenth more than its numbers. An order names at most 65535 nodes at once
// (nodes no entry names any more give their numbers back when the table fills). Sends no
// notifications: the owner announces. Main thread.
//
// Streamed with one 'ClOr' layer in run-length form: the entry count, then for each maximal
// run of entries with one node and indices rising by one: the node's id (given by the
// installed data-source helper), the first index and the run length; every number a compact
// unsigned integer (below 254 one byte; below 65536 byte 254 then uint16; else byte 255
// then uint32).
class vl_CCollectionOrder : public qel_MStreamable {
public:
    struct SEntry {
        vl_CCaseDataNode* node = nullptr;
        int32_t index = -1;
        bool operator==(const SEntry&) const = default;
    };

    // Translates nodes to the numbers under which they are streamed, and back. The third
    // operation bounds what a stored run may name: reading refuses a run past the node's
    // case count, so a damaged file can neither name cases that do not exist nor make the
    // order grow beyond the cases it describes.
    class CDataSourceHelper {
    public:
        virtual ~CDataSourceHelper() = default;
        virtual unsigned int IdOf(const vl_CCaseDataNode* node) const = 0;
        // The node streamed under the id; throws for an id it does not know.
        virtual vl_CCaseDataNode* NodeOf(unsigned int id) const = 0;
        // The number of cases of the node streamed under the id.
        virtual int32_t CaseCountOf(unsigned int id) const = 0;
    };

    // Installs a helper into an order for its own lifetime and puts the previous one back.
    class CSetDataSourceHelper {
    public:
        CSetDataSourceHelper(vl_CCollectionOrder& order, const CDataSourceHelper& helper);
        ~CSetDataSourceHelper();
        CSetDataSourceHelper(const CSetDataSourceHelper&) = delete;
        CSetDataSourceHelper& operator=(const CSetDataSourceHelper&) = delete;

    private:
        vl_CCollectionOrder& mOrder;
        const CDataSourceHelper* mPrevious;
    };

    // Reads the value a sort compares for one entry: the node's value in the attribute's
    // unit (unit mode 2), or the empty value when the node has no value slot there.
    using ValueReader = std::function<void(const SEntry& entry, vl_CDataElement& value)>;
    // Reads, as one block, the values the value reader would give for count cases of a
    // node from first.index on, when every one of them is a plain number (a real without
    // unit that is not a NaN, vl_MCaseAttributeAPI::ReadPlainNumbers); false otherwise.
    using PlainNumberReader = std::function<bool(const SEntry& first, int32_t count, double* numbers)>;
    // The stored doubles of count cases of a node from first.index on, in place, where
    // the node keeps them so (vl_MCaseAttributeAPI::ViewPlainNumbers: each the number the
    // value reader gives, or a NaN); null otherwise.
    using PlainNumberView = std::function<const double*(const SEntry& first, int32_t count)>;
    // Reads, as one block, the values the value reader gives for count cases of a node
    // from first.index on (vl_CCaseDataNode::ReadValues), into values.
    using ValueBlockReader = std::function<void(const SEntry& first, int32_t count, vl_CDataElement* values)>;

    static constexpr qel_FourCC kClassID = qel_FourChar("ClOr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCollectionOrder, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCollectionOrder() = default;
    // Entries and index bound; never the helper.
    vl_CCollectionOrder(const vl_CCollectionOrder& other);
    vl_CCollectionOrder& operator=(const vl_CCollectionOrder& other);
    ~vl_CCollectionOrder() override;

    // The entries in order, read as SEntry values: a view of the order, valid while the
    // order lives; it shows the entries as they are when read.
    class CEntries {
    public:
        class CIterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = SEntry;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = SEntry;
            CIterator() = default;
            SEntry operator*() const { return mOrder->Unpack(mOrder->mEntries[mPosition]); }
            CIterator& operator++()
            {
                ++mPosition;
                return *this;
            }
            CIterator operator++(int)
            {
                CIterator before = *this;
                ++mPosition;
                return before;
            }
            bool operator==(const CIterator& other) const { return mPosition == other.mPosition; }

        private:
            friend class CEntries;
            CIterator(const vl_CCollectionOrder* order, size_t position) : mOrder(order), mPosition(position) {}
            const vl_CCollectionOrder* mOrder = nullptr;
            size_t mPosition = 0;
        };
        using value_type = SEntry;
        using iterator = CIterator;
        using const_iterator = CIterator;

        size_t size() const { return mOrder->mEntries.size(); }
        bool empty() const { return mOrder->mEntries.empty(); }
        // The position must be below size().
        SEntry operator[](size_t position) const { return mOrder->Unpack(mOrder->mEntries[position]); }
        CIterator begin() const { return {mOrder, 0}; }
        CIterator end() const { return {mOrder, size()}; }
        bool operator==(const CEntries& other) const;
        bool operator==(const std::vector<SEntry>& other) const;

    private:
        friend class vl_CCollectionOrder;
        explicit CEntries(const vl_CCollectionOrder& order) : mOrder(&order) {}
        const vl_CCollectionOrder* mOrder;
    };

    // The bytes each entry takes in memory: the node's number in the order's table of
    // nodes (16 bits) and the index (32 bits).
    static constexpr size_t kBytesPerEntry = 6;
    // The most nodes one order can name at once; naming one more throws std::length_error.
    static constexpr size_t kMaxNodes = 65535;

    int32_t GetCount() const { return static_cast<int32_t>(mEntries.size()); }
    // The empty reference for a position outside 0 .. count - 1.
    SEntry GetEntry(int32_t position) const;
    CEntries GetEntries() const { return CEntries(*this); }
    int32_t GetIndexBound() const { return mIndexBound; }
    // The position must be valid. Raises the index bound to the new index.
    void SetEntry(int32_t position, const SEntry& entry);
    // The first position holding the entry, or -1.
    int32_t IndexOf(const SEntry& entry) const;
    // How many positions from position on (at most limit, 1 at least) name the node of the
    // entry there with consecutive indices. The position must be valid. The run found last
    // is remembered until the entries change: reading a column block by block looks at
    // each entry once, not once per reader of every block.
    int32_t GetRunLength(int32_t position, int32_t limit) const;
    // GetRunLength, and the entry at the position, taken from the remembered run.
    int32_t GetRun(int32_t position, int32_t limit, SEntry& entry) const;

    // Inserts (node, first) .. (node, first + count - 1) before position; with a null node
    // or first -1, count entries (node, -1). The position must lie in 0 .. count. This and
    // the other operations that name a node throw std::length_error when it would be the
    // order's kMaxNodes + 1st, leaving the order as it was.
    void InsertRun(vl_CCaseDataNode* node, int32_t first, int32_t count, int32_t position);
    void AppendRun(vl_CCaseDataNode* node, int32_t first, int32_t count);
    // Erases the entries, leaving the others as they are.
    void RemoveRange(int32_t position, int32_t count);
    // Erases the entries of cases their nodes have just removed: each later entry of the
    // same node with a greater index moves down by one per removed index below it. All of
    // the order when position is 0 and count covers it. One pass over the order.
    void RemoveEntries(int32_t position, int32_t count);
    // The same for the entries at the positions of the set, in one pass over the order.
    void RemoveEntriesInSet(const qel_CIndexSet& positions);
    // Adds delta to every index of the node at or above from; nothing when the index bound
    // says no index can be affected.
    void ShiftIndices(const vl_CCaseDataNode* node, int32_t from, int32_t delta);
    void SetAllNodes(vl_CCaseDataNode* node);
    // Rotates positions first .. last - 1 so that the entry at middle comes to first.
    void Rotate(int32_t first, int32_t middle, int32_t last);
    // Position p takes the entry that stood at sources[p], for every position at once
    // (sources holds count positions; std::invalid_argument, the order unchanged, for
    // another length or a position outside the order). The entries keep their nodes'
    // numbers: one pass, without a look-up per entry.
    void Permute(const std::vector<int32_t>& sources);
    // Entries and index bounds, not the helpers.
    void Swap(vl_CCollectionOrder& other) noexcept;
    void Clear();

    // Sorts stably under the strict ordering less.
    void StableSort(const std::function<bool(const SEntry&, const SEntry&)>& less);
    // Sorts the entries stably by the values the reader gives (CompareCaseValues; equal
    // values keep their order in both directions). Reads each entry's value once. When
    // moves is given it receives, for each old position, the position the entry moved to.
    // When the entries are the cases of one node, the plain view (if given) is asked for
    // all their values first, then the plain reader (if given), and the values come from
    // the block reader (if given) or the value reader only when neither gave plain
    // numbers.
    void SortByValues(const ValueReader& reader, bool ascending, std::vector<int32_t>* moves = nullptr,
                      const PlainNumberReader& plain = {}, const PlainNumberView& view = {},
                      const ValueBlockReader& block = {});

    // The case comparison of sorts: -1, 0 or 1. Empty values first, then missing numbers
    // (NaN, by error code), then texts (localized, case counting), then booleans (false
    // first), then numbers (smaller first); anything else compares equal.
    static int32_t CompareCaseValues(const vl_CDataElement& a, const vl_CDataElement& b);
    // True for the empty value and NaN; false for any other value.
    static bool IsMissingValue(const vl_CDataElement& value);
    // Missing before not missing; two missing values by the low byte of their NaN bit
    // patterns (the empty value counts as the NaN with code 4).
    static int32_t CompareMissingValues(const vl_CDataElement& a, const vl_CDataElement& b);

    // The index-list form of the sorter: int32 flag 0, int32 count, each index as int32.
    void WriteIndexList(qel_CWriteStream& stream) const;
    // Entries (null, index); a positive flag means 0 .. count - 1 without a list. Throws
    // qel_XFormatError for a negative count, a count above maxCount (the cases the reader
    // can have: a list without indices is backed by no bytes) or a list the bytes cannot
    // hold.
    void ReadIndexList(qel_CReadStream& stream, int32_t maxCount);
    int32_t GetIndexListSize() const { return 8 + 4 * GetCount(); }

    // Needs the data-source helper to be installed.
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Needs the helper. Throws qel_XFormatError for a run of length 0, a run that goes past
    // the entry count or past its node's cases, a negative first index, and an index that
    // an earlier run already named; qel_XUnderflowError when the layer ends early. A
    // stream that knows the bytes left (as inside its layer) is read to its end.
    void ReadLayer(qel_CReadStream& stream);

private:
    void RaiseBound(int32_t index)
    {
        if (index > mIndexBound)
            mIndexBound = index;
    }
    const CDataSourceHelper& Helper() const;

    // An entry as stored: the node as its position in mNodes (0 the null node). Packed to
    // six bytes; the index is read and written by value, never through a reference.
    struct __attribute__((packed, aligned(2))) SPacked {
        uint16_t node = 0;
        int32_t index = -1;
    };
    static_assert(sizeof(SPacked) == kBytesPerEntry);
    SEntry Unpack(SPacked entry) const { return {mNodes[entry.node], entry.index}; }
    // The node's number, added to the table when it is new (after the table gave back the
    // numbers of nodes no entry names, when it is full).
    uint32_t NodeNumber(vl_CCaseDataNode* node);
    // Drops the nodes no entry names from the table and renumbers the entries.
    void CompactNodes();
    // The node's number; false when the table does not hold it.
    bool FindNodeNumber(const vl_CCaseDataNode* node, uint32_t& number) const;
    SPacked Pack(const SEntry& entry) { return {static_cast<uint16_t>(NodeNumber(entry.node)), entry.index}; }
    // Every operation that changes an entry forgets the remembered run.
    void ForgetRun() const { mRun = SRun{}; }

    std::vector<SPacked> mEntries;
    // The nodes entries name, each once; never shrinks while entries may name them.
    std::vector<vl_CCaseDataNode*> mNodes{nullptr};
    // The numbers of mNodes by node, for a table too long to search; built when first
    // needed, dropped (and rebuilt) whenever it does not hold every node of the table.
    mutable std::unordered_map<const vl_CCaseDataNode*, uint32_t> mNodeNumbers;
    int32_t mIndexBound = 0;
    const CDataSourceHelper* mHelper = nullptr;
    // Positions first .. end - 1 are one run from the entry start; closed when the entry at
    // end (if any) does not continue it. Empty at first.
    struct SRun {
        int32_t first = 0;
        int32_t end = 0;
        bool closed = false;
        SPacked start;
    };
    mutable SRun mRun;
};
