/*
 * Holds movable lines as slope and intercept, and the collection that owns them. A line announces
 * changes of its parameters or selection, while the owner hands out IDs and finds lines by ID or
 * position through linear searches. Lines are held by unique_ptr, so pointers to them survive
 * additions to the list but not the removal of the line.
 */
#include "vl_CMovableLine.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"

#include <algorithm>
#include <limits>

void vl_CMovableLine::GetParams(double& slope, double& intercept) const
{
    slope = mSlope;
    intercept = mIntercept;
}

// A locked line keeps its intercept whatever is passed: locked at 2, a call with slope 3 and
// intercept 9 stores 3 and 2.
void vl_CMovableLine::SetParams(double slope, double intercept)
{
    // NaN != NaN, so a NaN parameter always counts as a change.
    const double newIntercept = mLocked ? mIntercept : intercept;
    const bool changed = !(slope == mSlope) || !(newIntercept == mIntercept);
    mSlope = slope;
    mIntercept = newIntercept;
    // Cleared even when the numbers are unchanged, since setting them explicitly counts as placing
    // the line.
    mNeedsPlacement = false;
    if (changed)
        Notify(kNotifyMovableLineChanged);
}

void vl_CMovableLine::SetSelected(bool selected)
{
    if (selected == mSelected)
        return;
    mSelected = selected;
    Notify(kNotifyMovableLineChanged);
}

void vl_CMovableLine::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteBool(mPresent);
    stream.WriteDouble(mSlope);
    stream.WriteDouble(mIntercept);
    stream.WriteBool(mLocked);
    stream.WriteBool(mNeedsPlacement);
    stream.WriteUInt32(static_cast<uint32_t>(mID));
}

void vl_CMovableLine::ReadLayer(qel_CReadStream& stream)
{
    // Defaults come first, so a read that is broken off does not leave the previous parameters
    // behind. The selection is not part of the layer, so a line that was read starts unselected.
    mPresent = true;
    mSlope = 1.0;
    mIntercept = 0.0;
    mLocked = false;
    mNeedsPlacement = true;
    mSelected = false;
    // The fields must be read in the order in which WriteLayer writes them.
    mPresent = stream.ReadUInt8() != 0;
    mSlope = stream.ReadDouble();
    mIntercept = stream.ReadDouble();
    mLocked = stream.ReadUInt8() != 0;
    mNeedsPlacement = stream.ReadUInt8() != 0;
    mID = static_cast<int32_t>(stream.ReadUInt32());
}

// ---- owner

vl_MMovableLineOwner::vl_MMovableLineOwner() = default;
vl_MMovableLineOwner::~vl_MMovableLineOwner() = default;

int32_t vl_MMovableLineOwner::AddMovableLine()
{
    const int32_t id = mNextID++;
    mLines.push_back(std::make_unique<vl_CMovableLine>(id));
    SkipUsedIDs();
    return id;
}

void vl_MMovableLineOwner::SkipUsedIDs()
{
    while (HasLineWithID(mNextID))
        ++mNextID;
}

void vl_MMovableLineOwner::ToggleInterceptLock()
{
    for (const auto& line : mLines)
        line->ToggleInterceptLock();
}

bool vl_MMovableLineOwner::IsInterceptLocked() const
{
    // The first line answers for the whole collection; an empty one counts as unlocked.
    return !mLines.empty() && mLines.front()->IsInterceptLocked();
}

int32_t vl_MMovableLineOwner::GetLineCount() const
{
    return static_cast<int32_t>(mLines.size());
}

vl_CMovableLine* vl_MMovableLineOwner::GetFirstLine() const
{
    return mLines.empty() ? nullptr : mLines.front().get();
}

vl_CMovableLine* vl_MMovableLineOwner::GetLineAt(int32_t index) const
{
    if (index < 0 || index >= GetLineCount())
        return nullptr;
    return mLines[static_cast<size_t>(index)].get();
}

bool vl_MMovableLineOwner::HasLineWithID(int32_t id) const
{
    return FindLine(id) != nullptr;
}

vl_CMovableLine* vl_MMovableLineOwner::FindLine(int32_t id) const
{
    for (const auto& line : mLines) {
        if (line->GetID() == id)
            return line.get();
    }
    return nullptr;
}

void vl_MMovableLineOwner::GetLineParams(int32_t id, double& slope, double& intercept) const
{
    // Set before the search, so an unknown ID yields NaN for both values.
    slope = intercept = std::numeric_limits<double>::quiet_NaN();
    if (const vl_CMovableLine* line = FindLine(id))
        line->GetParams(slope, intercept);
}

void vl_MMovableLineOwner::RemoveLine(int32_t id)
{
    const auto at = std::find_if(mLines.begin(), mLines.end(), [id](const auto& line) { return line->GetID() == id; });
    if (at != mLines.end())
        mLines.erase(at);
}

void vl_MMovableLineOwner::DeleteAllLines()
{
    mLines.clear();
}

void vl_MMovableLineOwner::EnsureOneLine()
{
    if (mLines.empty())
        AddMovableLine();
}
