/*
 * Undoes and redoes a change to an axis by exchanging streamed snapshots rather than recording
 * what the change was. The constructor takes the snapshot before the change; Swap then writes the
 * present state to bytes, reads the saved one back and keeps the present one for the next call. A
 * category order kept by the axis's nominal engine travels as a second snapshot beside the axis.
 * The saved states are replaced only once the reads have succeeded.
 */
#include "vl_CDragAxisCommand.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CUndoAction.h"
#include "qel_CWriteStream.h"
#include "vl_CAxis.h"
#include "vl_CCellAxis.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_MAxisOwner.h"

#include <utility>

namespace {

template <typename Write>
std::vector<uint8_t> SaveBytes(int32_t size, Write write)
{
    // The sink writes into this vector's storage, so the vector is not resized until writing is
    // done; it is then cut to the length really written. A negative size counts as 0.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, size)));
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    qel_CWriteStream stream(sink, false);
    write(stream);
    bytes.resize(static_cast<size_t>(sink.GetLength()));
    return bytes;
}

template <typename Read>
void ReadBytes(std::vector<uint8_t>& bytes, Read read)
{
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, false);
    read(stream);
}

std::vector<uint8_t> SaveAxis(const vl_CAxis& axis)
{
    return SaveBytes(axis.GetStreamedSize(), [&](qel_CWriteStream& stream) { axis.Write(stream); });
}

// The engine whose order the axis shows, when the engine keeps that order itself (with a
// categorization the order belongs to the categorization and is not the axis's to save).
vl_CNominalAnalysisEngine* OrderEngine(vl_CAxis* axis)
{
    auto* cells = dynamic_cast<vl_CCellAxis*>(axis);
    vl_CNominalAnalysisEngine* engine = cells != nullptr ? cells->GetNominalEngine() : nullptr;
    return engine != nullptr && engine->GetCustomCategorization() == nullptr ? engine : nullptr;
}

std::vector<uint8_t> SaveOrder(const vl_CNominalAnalysisEngine& engine)
{
    return SaveBytes(engine.GetLayerSize(), [&](qel_CWriteStream& stream) { engine.WriteLayer(stream); });
}

} // namespace

vl_CDragAxisCommand::vl_CDragAxisCommand(qel_MCommandOwner* target, vl_MAxisOwner* owner, int32_t axisIndex)
    : qel_CCommand(target, kUndoSingleAction, true, true), mOwner(owner), mAxisIndex(axisIndex)
{
    if (auto* notifier = dynamic_cast<qel_MNotifier*>(mOwner))
        ListenTo(notifier, kNotifyNotifierDying);
    vl_CAxis* axis = FindAxis();
    if (axis == nullptr)
        return;
    // Without an axis the state stays empty, and Swap takes that as nothing to restore, even if
    // the owner has an axis there later.
    mAxisState = SaveAxis(*axis);
    if (const vl_CNominalAnalysisEngine* engine = OrderEngine(axis)) {
        mOrderState = SaveOrder(*engine);
        // Lets Swap leave alone an order that was not saved here.
        mHasOrder = true;
    }
}

vl_CDragAxisCommand::vl_CDragAxisCommand(qel_MCommandOwner* target, vl_MAxisOwner* owner, int32_t axisIndex,
                                         int32_t undoItem, int32_t redoItem)
    : vl_CDragAxisCommand(target, owner, axisIndex)
{
    // The snapshots are already taken by the other constructor; only the texts differ.
    SetUndoRedoNames(kTextList, undoItem, redoItem);
}

vl_CDragAxisCommand::~vl_CDragAxisCommand() = default;

void vl_CDragAxisCommand::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == dynamic_cast<qel_MNotifier*>(mOwner))
        mOwner = nullptr;
}

vl_CAxis* vl_CDragAxisCommand::FindAxis() const { return mOwner != nullptr ? mOwner->GetAxis(mAxisIndex) : nullptr; }

void vl_CDragAxisCommand::Swap()
{
    vl_CAxis* axis = FindAxis();
    if (axis == nullptr || mAxisState.empty())
        return;
    // Serves twice: as the way back if a read fails, and as the saved state for the next call.
    // With 0..10 saved and 0..20 on the axis, undo shows 0..10 and keeps 0..20 for redo.
    std::vector<uint8_t> axisNow = SaveAxis(*axis);
    auto restoreAxis = [&] { ReadBytes(axisNow, [&](qel_CReadStream& stream) { axis->Read(stream); }); };
    try {
        ReadBytes(mAxisState, [&](qel_CReadStream& stream) { axis->Read(stream); });
    } catch (...) {
        // A state cut short leaves the axis half read: give it back its own.
        restoreAxis();
        throw;
    }
    // Asked for only after the axis has been read back, so it is the engine the restored axis
    // shows. If there is none now, the axis is exchanged alone and the saved order is kept.
    vl_CNominalAnalysisEngine* engine = mHasOrder ? OrderEngine(axis) : nullptr;
    std::vector<uint8_t> orderNow;
    if (engine != nullptr) {
        orderNow = SaveOrder(*engine);
        try {
            ReadBytes(mOrderState, [&](qel_CReadStream& stream) { engine->ReadLayer(stream); });
        } catch (...) {
            // All or nothing: the order and the axis go back as they were.
            ReadBytes(orderNow, [&](qel_CReadStream& stream) { engine->ReadLayer(stream); });
            restoreAxis();
            throw;
        }
        mOrderState = std::move(orderNow);
    }
    mAxisState = std::move(axisNow);
    // Sent last, so that listeners find both the axis and its order already exchanged.
    axis->Notify(kNotifyAxisChanged);
}
