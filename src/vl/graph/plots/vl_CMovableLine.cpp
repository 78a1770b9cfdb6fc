#include "vl_CMovableLine.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CCellLinearAxis.h"

#include <algorithm>
#include <limits>

void vl_CMovableLine::GetParams(double& slope, double& intercept) const
{
    slope = mSlope;
    intercept = mIntercept;
}

void vl_CMovableLine::SetParams(double slope, double intercept)
{
    // NaN != NaN, so a NaN parameter always counts as a change.
    const double newIntercept = mLocked ? mIntercept : intercept;
    const bool changed = !(slope == mSlope) || !(newIntercept == mIntercept);
    mSlope = slope;
    mIntercept = newIntercept;
    mNeedsPlacement = false;
    if (changed)
        Notify(kNotifyMovableLineChanged);
}

void vl_CMovableLine::LockIntercept(bool locked)
{
    if (locked == mLocked)
        return;
    mLocked = locked;
    if (locked)
        mIntercept = 0.0;
    Notify(kNotifyMovableLineChanged);
}

bool vl_CMovableLine::Crosses(double slope, double intercept, double xl, double xu, double yl, double yu)
{
    const auto inside = [](double v, double low, double high) { return v > low && v < high; };
    // Where the line meets the left and right edges, then the bottom and top edges; a
    // horizontal line meets neither of the last two (a division by zero gives infinities
    // or NaN, which are never strictly inside).
    return inside(slope * xl + intercept, yl, yu) || inside(slope * xu + intercept, yl, yu) ||
           inside((yl - intercept) / slope, xl, xu) || inside((yu - intercept) / slope, xl, xu);
}

bool vl_CMovableLine::NeedsPlacement(const vl_CCellLinearAxis& x, const vl_CCellLinearAxis& y)
{
    if (mNeedsPlacement)
        return true;
    if (Crosses(mSlope, mIntercept, x.GetLowerBound(), x.GetUpperBound(), y.GetLowerBound(), y.GetUpperBound()))
        return false;
    mNeedsPlacement = true;
    return true;
}

void vl_CMovableLine::Place(const vl_CCellLinearAxis& x, const vl_CCellLinearAxis& y)
{
    const double xl = x.GetLowerBound();
    const double xu = x.GetUpperBound();
    const double yl = y.GetLowerBound();
    const double yu = y.GetUpperBound();
    // Through (xl, yl) and (middle of x, yu); the run is taken as the middle minus xl, as
    // the drawn line's end is.
    const double slope = (yu - yl) / (((xu - xl) * 0.5 + xl) - xl);
    SetParams(slope, yl - xl * slope);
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
    mPresent = true;
    mSlope = 1.0;
    mIntercept = 0.0;
    mLocked = false;
    mNeedsPlacement = true;
    mSelected = false;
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

void vl_MMovableLineOwner::CopyLinesFrom(const vl_MMovableLineOwner& other, const std::function<int32_t()>& make)
{
    DeleteAllLines();
    for (const auto& from : other.mLines) {
        // The new line is the last one: looking it up by the id it was made with could find
        // a line copied before that took the same id from the other owner (ids 1 then 0).
        make();
        vl_CMovableLine* to = mLines.back().get();
        double slope = 0, intercept = 0;
        from->GetParams(slope, intercept);
        to->SetPresent(from->IsPresent());
        // Unlocked while the parameters go in, so that a locked line keeps its intercept.
        to->SetInterceptLocked(false);
        to->SetParams(slope, intercept);
        to->SetInterceptLocked(from->IsInterceptLocked());
        to->SetNeedsPlacement(from->NeedsPlacement());
        to->SetID(from->GetID());
        to->SetSelected(from->IsSelected());
    }
    SkipUsedIDs();
}

vl_CMovableLine* vl_MMovableLineOwner::ReadAndAddLine(qel_CReadStream& stream)
{
    auto line = std::make_unique<vl_CMovableLine>();
    line->Read(stream);
    mLines.push_back(std::move(line));
    SkipUsedIDs();
    return mLines.back().get();
}

void vl_MMovableLineOwner::ToggleInterceptLock()
{
    for (const auto& line : mLines)
        line->ToggleInterceptLock();
}

bool vl_MMovableLineOwner::IsInterceptLocked() const
{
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
