/*
 * Keeps the inspector's lasting data, streams it as one layer, and turns notifications of the
 * followed case-data node into the state's own. Setting the component reference looks up the node
 * and starts listening to it; from then on the node's changes reach whoever listens to the state,
 * such as the inspector model, which rebuilds its panels on kStateChanged. Panel bytes sit in one
 * sink per id and are counted from the sink's read position, so code that reads or fills a sink
 * puts the position back to 0.
 */
#include "vl_CInspectorState.h"

#include "qel_CDequeSink.h"
#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CEngineContent.h"

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {
// NaN compares unequal even to itself, so undefined bounds cannot be found with ==.
constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();
// Index, four bounds, open byte, panel id.
constexpr int32_t kFixedLayerSize = 4 + 4 * 8 + 1 + 4;
}  // namespace

struct vl_CInspectorState::SImpl {
    int32_t currentIndex = 0;
    qel_CRect bounds{kUndefined, kUndefined, kUndefined, kUndefined};
    bdl_CComponentReference reference;
    bool open = false;
    qel_FourCC currentPanel = kNoPanel;
    vl_CCaseDataNode* node = nullptr;
    // The map's order gives the ascending ids of the layer. Each sink is held by pointer, and a
    // reference from GetPanelData holds until its entry is erased or the map is cleared.
    std::map<qel_FourCC, std::unique_ptr<qel_CDequeSink>> panelData;
    vl_CInspectorModel* model = nullptr;
};

vl_CInspectorState::vl_CInspectorState() : mImpl(std::make_unique<SImpl>()) {}

vl_CInspectorState::~vl_CInspectorState() = default;

const qel_MStreamable::CClassNode& vl_CInspectorState::ClassNode()
{
    return qel_LStreamableClass<vl_CInspectorState, qel_MStreamable>::Instance();
}

namespace {
// The bytes a store holds from its read position on; the position is left where it was.
std::vector<uint8_t> ReadableBytes(const qel_CDequeSink& sink)
{
    const std::span<const unsigned char> bytes = sink.GetBytes();
    // A position past the end is cut to the size and gives no bytes; with 10 bytes and position 3,
    // the last 7 are returned.
    const size_t from = std::min(bytes.size(), static_cast<size_t>(sink.GetPosition()));
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}
}  // namespace

// The order and widths here must stay in step with ReadLayer, and the total with GetLayerSize.
void vl_CInspectorState::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mImpl->currentIndex);
    stream.WriteDouble(mImpl->bounds.left);
    stream.WriteDouble(mImpl->bounds.top);
    stream.WriteDouble(mImpl->bounds.right);
    stream.WriteDouble(mImpl->bounds.bottom);
    stream.WriteBool(mImpl->open);
    stream.WriteUInt32(mImpl->currentPanel);
    for (const auto& [id, sink] : mImpl->panelData) {
        const std::vector<uint8_t> bytes = ReadableBytes(*sink);
        if (bytes.empty())
            continue;
        stream.WriteUInt32(id);
        stream.WriteInt32(static_cast<int32_t>(bytes.size()));
        stream.WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    // The end mark is read where an id would stand, so no panel may use kNoPanel as its id.
    stream.WriteUInt32(kNoPanel);
}

int32_t vl_CInspectorState::GetLayerSize() const
{
    // The added 4 is the end mark, and each store with bytes adds 8 for id and length: without
    // stores 41 + 4 = 45, with one store of 10 bytes 45 + 8 + 10 = 63. The sum is 64 bits wide so
    // that it can pass the int32 limit and be caught below.
    int64_t size = kFixedLayerSize + 4;
    for (const auto& [id, sink] : mImpl->panelData) {
        const int64_t n = sink->ReadableCount();
        if (n > 0)
            size += 8 + n;
    }
    if (size > std::numeric_limits<int32_t>::max())
        throw qel_XOverflowError("vl_CInspectorState: the saved panel data exceed the largest layer");
    return static_cast<int32_t>(size);
}

void vl_CInspectorState::ReadLayer(qel_CReadStream& stream)
{
    mImpl->currentIndex = 0;
    mImpl->open = false;
    mImpl->currentPanel = kNoPanel;
    mImpl->currentIndex = stream.ReadInt32();
    mImpl->bounds.left = stream.ReadDouble();
    mImpl->bounds.top = stream.ReadDouble();
    mImpl->bounds.right = stream.ReadDouble();
    mImpl->bounds.bottom = stream.ReadDouble();
    mImpl->open = stream.ReadBool();
    mImpl->currentPanel = stream.ReadUInt32();
    mImpl->panelData.clear();
    for (;;) {
        const qel_FourCC id = stream.ReadUInt32();
        if (id == kNoPanel)
            break;
        const int32_t n = stream.ReadInt32();
        // The length comes from the stream, so it is checked before it sizes a buffer.
        stream.CheckCount(n, 1, "vl_CInspectorState: panel data of '" + qel_FourCharText(id) + "'");
        std::vector<uint8_t> bytes(static_cast<size_t>(n));
        stream.ReadBytes(bytes.data(), n);
        qel_CDequeSink& sink = GetPanelData(id);
        // When an id occurs twice in the layer, the later entry replaces the earlier.
        sink.Reset();
        sink.Write(bytes.data(), n);
        sink.SetPosition(0);
    }
}

void vl_CInspectorState::GetPanelIDs(std::vector<qel_FourCC>&) const {}

void vl_CInspectorState::GetTitle(qel_CString&) const {}

void vl_CInspectorState::UpdateCaseDataSource()
{
    vl_CCaseDataNode* node = vl_CContent::GetReferencedCaseDataNode(mImpl->reference);
    // Returning here keeps the state from registering a second time with a node it already listens
    // to.
    if (node == mImpl->node)
        return;
    if (mImpl->node != nullptr)
        StopListening(mImpl->node);
    mImpl->node = node;
    if (node != nullptr) {
        ListenTo(node, kNotifySourceAttached);
        ListenTo(node, kNotifySourceDetached);
        ListenTo(node, kNotifySelectionChanged);
        // The node may go before the state; the state must not keep pointing at it.
        ListenTo(node, kNotifyNotifierDying);
    }
}

void vl_CInspectorState::ReceiveNotification(qel_CNotification& notification)
{
    switch (notification.GetCode()) {
    // A source coming or going can change what the panels show, so both lead to a rebuild, while a
    // new selection is passed on under its own code.
    case kNotifySourceAttached:
    case kNotifySourceDetached:
        Notify(kStateChanged);
        break;
    case kNotifySelectionChanged:
        Notify(kSelectionChanged);
        break;
    case kNotifyNotifierDying:
        // Only the end of the node followed now clears the pointer.
        if (notification.GetSender() == mImpl->node)
            mImpl->node = nullptr;
        break;
    default:
        break;
    }
}

int32_t vl_CInspectorState::GetCurrentPanelIndex() const { return mImpl->currentIndex; }

void vl_CInspectorState::SetCurrentPanelIndex(int32_t index) { mImpl->currentIndex = index; }

qel_FourCC vl_CInspectorState::GetCurrentPanel() const { return mImpl->currentPanel; }

// Even an unchanged id makes a listening inspector model save and rebuild its panels;
// ChangeCurrentPanel avoids that.
void vl_CInspectorState::SetCurrentPanel(qel_FourCC id)
{
    mImpl->currentPanel = id;
    Notify(kStateChanged);
}

void vl_CInspectorState::ChangeCurrentPanel(qel_FourCC id)
{
    if (id == mImpl->currentPanel)
        return;
    mImpl->currentPanel = id;
    Notify(kStateChanged);
}

// vl_CInspectorModel::SelectPanel calls this; a notification here would make the model rebuild its
// panels at each selection.
void vl_CInspectorState::StoreCurrentPanel(qel_FourCC id) { mImpl->currentPanel = id; }

void vl_CInspectorState::Refresh() { Notify(kStateChanged); }

const qel_CRect& vl_CInspectorState::GetWindowBounds() const { return mImpl->bounds; }

void vl_CInspectorState::SetWindowBounds(const qel_CRect& bounds) { mImpl->bounds = bounds; }

bool vl_CInspectorState::IsInspectorOpen() const { return mImpl->open; }

void vl_CInspectorState::SetInspectorOpen(bool open) { mImpl->open = open; }

const bdl_CComponentReference& vl_CInspectorState::GetComponentReference() const { return mImpl->reference; }

void vl_CInspectorState::SetComponentReference(const bdl_CComponentReference& reference)
{
    // Both ids must be in place before the update, which finds the node through the stored
    // reference. The reference is not part of the layer, so ReadLayer leaves it and the followed
    // node as they were.
    mImpl->reference.SetOwnerID(reference.GetOwnerID());
    mImpl->reference.SetComponentID(reference.GetComponentID());
    UpdateCaseDataSource();
}

vl_CCaseDataNode* vl_CInspectorState::GetCaseDataSource() const { return mImpl->node; }

// Makes no store, unlike GetPanelData. A sink read to its end counts as having no data until its
// position is set back.
bool vl_CInspectorState::HasPanelData(qel_FourCC id) const
{
    const auto found = mImpl->panelData.find(id);
    return found != mImpl->panelData.end() && found->second->ReadableCount() > 0;
}

qel_CDequeSink& vl_CInspectorState::GetPanelData(qel_FourCC id)
{
    // The index operator adds a null entry for a new id, which is filled at once so that the other
    // methods can dereference every entry.
    std::unique_ptr<qel_CDequeSink>& sink = mImpl->panelData[id];
    if (!sink)
        sink = std::make_unique<qel_CDequeSink>();
    return *sink;
}

// Calling it twice with the same vector restores the start: with 5 bytes held and 3 given, the
// store has 3 and the vector 5, and the second call swaps them back. The old sink is destroyed, so
// earlier references to it end here.
void vl_CInspectorState::SwapPanelData(qel_FourCC id, std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> held;
    if (const auto found = mImpl->panelData.find(id); found != mImpl->panelData.end()) {
        qel_CDequeSink& sink = *found->second;
        // Rewound first so that the whole content is handed out, whatever had been read of it.
        sink.SetPosition(0);
        const std::span<const unsigned char> stored = sink.GetBytes();
        held.assign(stored.begin(), stored.end());
        mImpl->panelData.erase(found);
    }
    if (!bytes.empty()) {
        qel_CDequeSink& sink = GetPanelData(id);
        sink.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        sink.SetPosition(0);
    }
    bytes = std::move(held);
}

void vl_CInspectorState::SetInspectorModel(vl_CInspectorModel* model) { mImpl->model = model; }

vl_CInspectorModel* vl_CInspectorState::GetInspectorModel() const { return mImpl->model; }
