/*
 * Keeps axes as byte images in memory and puts them back by streaming them into the live axes. The
 * images are taken while the command is being constructed, so it must be made before the axes
 * change; DoIt then rescales, and undo and redo both run the same exchange. The exchange records
 * an axis's present state before overwriting it.
 */
#include "vl_CRescaleAxesCommand.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CUndoAction.h"
#include "qel_CWriteStream.h"
#include "vl_CAxis.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"

#include <utility>

namespace {

std::vector<uint8_t> SaveAxis(const vl_CAxis& axis)
{
    // A negative size counts as 0; the buffer is cut afterwards to the length the sink reports.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, axis.GetStreamedSize())));
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    qel_CWriteStream stream(sink, false);
    axis.Write(stream);
    bytes.resize(static_cast<size_t>(sink.GetLength()));
    return bytes;
}

void ReadAxis(vl_CAxis& axis, std::vector<uint8_t>& bytes)
{
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, false);
    axis.Read(stream);
}

} // namespace

vl_CSavedGraphAxes::vl_CSavedGraphAxes(Finder finder) : mFinder(std::move(finder))
{
    for (const bool residual : {false, true}) {
        vl_CGraph* graph = mFinder(residual);
        if (graph == nullptr)
            continue;
        for (const int32_t index : {0, 1})
            if (const vl_CAxis* axis = graph->GetAxis(index))
                mSaved.push_back({residual, index, SaveAxis(*axis)});
    }
}

void vl_CSavedGraphAxes::Swap()
{
    std::vector<std::pair<vl_CAxis*, std::vector<uint8_t>>> done;
    try {
        for (SSaved& saved : mSaved) {
            vl_CGraph* graph = mFinder(saved.residual);
            vl_CAxis* axis = graph != nullptr ? graph->GetAxis(saved.axisIndex) : nullptr;
            if (axis == nullptr) {
                // The empty entry keeps done in step with mSaved, as the last loop pairs the two
                // by index.
                done.emplace_back(nullptr, std::vector<uint8_t>());
                continue;
            }
            std::vector<uint8_t> now = SaveAxis(*axis);
            done.emplace_back(axis, now);
            try {
                ReadAxis(*axis, saved.state);
            } catch (...) {
                // This axis may be half read, so it goes back at once; its entry is then dropped
                // and the outer handler restores only the axes before it.
                ReadAxis(*axis, now);
                done.pop_back();
                throw;
            }
        }
    } catch (...) {
        for (auto& [axis, state] : done)
            if (axis != nullptr)
                ReadAxis(*axis, state);
        throw;
    }
    // Reached only when no read threw, so a failed exchange leaves the saved states as they were.
    for (size_t i = 0; i < done.size(); ++i)
        if (done[i].first != nullptr)
            mSaved[i].state = std::move(done[i].second);
}

vl_CRescaleAxesCommand::vl_CRescaleAxesCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout)
    : qel_CCommand(target, kUndoSingleAction, true, true), mLayout(layout),
      mSaved([&layout](bool residual) { return residual ? layout.GetResidualGraph() : &layout.GetGraph(); })
{
    SetUndoRedoNames(kTextList, kUndoItem, kRedoItem);
}

void vl_CRescaleAxesCommand::DoIt() { mLayout.GetGraph().RescaleAxes(true, true); }
