#include "vl_CCaseDataSorter.h"

#include "qel_CIndexSet.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollectionOrder.h"
#include "vl_CGenClientCaseIterator.h"
#include "vl_UIndexSetWalk.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

vl_CCaseDataSorter::vl_CCaseDataSorter() : mOrder(std::make_unique<vl_CCollectionOrder>()) {}

vl_CCaseDataSorter::~vl_CCaseDataSorter()
{
    // Its receivers hear that it is going while its order is still there, as a filter's
    // do: a view redrawn then may ask it for its name or cases. The notice the notifier
    // part sends again as it goes finds them let go.
    Notify(kNotifyNotifierDying);
    if (GetUpstream() != nullptr)
        StopListening(GetUpstream());
}

int32_t vl_CCaseDataSorter::GetCaseCount() const
{
    return mReordered ? mOrder->GetCount() : mCount;
}

int32_t vl_CCaseDataSorter::ToUpstreamIndex(int32_t i) const
{
    if (!mReordered)
        return i;
    return mOrder->GetEntry(i).index;
}

int32_t vl_CCaseDataSorter::FromUpstreamIndex(int32_t upstreamIndex) const
{
    if (!mReordered)
        return upstreamIndex;
    return mOrder->IndexOf({GetUpstream(), upstreamIndex});
}

bool vl_CCaseDataSorter::HasRootIndices(int32_t first, int32_t count) const
{
    if (!mReordered && GetUpstream() != nullptr)
        return GetUpstream()->HasRootIndices(first, count);
    return vl_CCaseDataClient::HasRootIndices(first, count);
}

std::unique_ptr<vl_CCaseIterator> vl_CCaseDataSorter::NewCaseIterator(const vl_CAttributeReference& attribute) const
{
    return std::make_unique<vl_CGenClientCaseIterator>(*this, attribute);
}

void vl_CCaseDataSorter::SetUpstream(vl_CCaseDataNode* node)
{
    if (node != GetUpstream()) {
        mOrder->Clear();
        mCount = 0;
        mReordered = false;
    }
    vl_CCaseDataClient::SetUpstream(node);
}

void vl_CCaseDataSorter::Refill()
{
    mOrder->Clear();
    mCount = GetUpstream() != nullptr ? GetUpstream()->GetCaseCount() : 0;
    mReordered = false;
}

void vl_CCaseDataSorter::UpstreamChanged()
{
    Refill();
}

void vl_CCaseDataSorter::HandleCaseDataNotification(vl_CCaseDataNotification& notification)
{
    switch (notification.GetCode()) {
    case kNotifyAllCleared:
    case kNotifySourceDetached:
        mOrder->Clear();
        mCount = 0;
        mReordered = false;
        break;
    case kNotifyCasesMoved:
    case kNotifySourcesChanged:
        Refill();
        break;
    case kNotifySourceAttached:
        if (GetCaseCount() == 0)
            Refill();
        else if (mReordered)
            mOrder->SetAllNodes(GetUpstream());
        break;
    default:
        break;
    }
    vl_CCaseDataClient::HandleCaseDataNotification(notification);
}

void vl_CCaseDataSorter::HandleCasesInserted(vl_CCaseDataNotification& notification)
{
    const int32_t f = notification.GetFirst();
    const int32_t c = notification.GetCount();
    if (!mReordered) {
        // Appending, or a case it does not follow: the new cases go at the end.
        const int32_t p = f == -1 || f > mCount ? mCount : f;
        if (p < 0)
            throw std::out_of_range("vl_CCaseDataSorter: cases inserted before the first");
        mCount += std::max(c, 0);
        BroadcastCaseDataChange(kNotifyCasesInserted, p, c, notification.GetExtra2());
        return;
    }
    int32_t p = FromUpstreamIndex(f);
    mOrder->ShiftIndices(GetUpstream(), f, c);
    // Appending, or a case the entries do not list: the new cases go at the end.
    if (p == -1 || p > mOrder->GetCount())
        p = mOrder->GetCount();
    mOrder->InsertRun(GetUpstream(), f, c, p);
    BroadcastCaseDataChange(kNotifyCasesInserted, p, c, notification.GetExtra2());
}

void vl_CCaseDataSorter::HandleCasesRemoved(vl_CCaseDataNotification& notification)
{
    const int32_t f = notification.GetFirst();
    const int32_t c = notification.GetCount();
    if (!mReordered) {
        const int32_t count = std::min(c, mCount - f);
        if (count > 0)
            mCount -= count;
        BroadcastCaseDataChange(kNotifyCasesRemoved, f, c, 0);
        return;
    }
    // One pass finds the entries of the removed cases and one more closes the gaps; the
    // removals are then announced from the last position to the first, each position
    // valid when its turn comes.
    qel_CIndexSet positions;
    const vl_CCollectionOrder::CEntries entries = mOrder->GetEntries();
    for (int32_t d = 0; d < static_cast<int32_t>(entries.size()); ++d) {
        const vl_CCollectionOrder::SEntry& entry = entries[static_cast<size_t>(d)];
        if (entry.node == GetUpstream() && entry.index >= f && entry.index < f + c)
            positions.Add(d);
    }
    if (positions.IsEmpty()) {
        mOrder->ShiftIndices(GetUpstream(), f + c, -c);
        return;
    }
    mOrder->RemoveEntriesInSet(positions);
    COwnBatch batch(*this);
    vl_UIndexSetWalk::ForEachDescending(positions,
                                        [&](int32_t d) { BroadcastCaseDataChange(kNotifyCasesRemoved, d, 1, 0); });
}

int32_t vl_CCaseDataSorter::GetLayerSize() const
{
    return 1 + (mReordered ? mOrder->GetIndexListSize() : 0);
}

void vl_CCaseDataSorter::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt8(mReordered ? 1 : 0);
    if (mReordered)
        mOrder->WriteIndexList(stream);
}

void vl_CCaseDataSorter::ReadLayer(qel_CReadStream& stream)
{
    mReordered = stream.ReadUInt8() != 0;
    if (!mReordered) {
        Refill();
        return;
    }
    if (GetUpstream() == nullptr) {
        // Attaching an upstream node starts from its order anyway: the list is read past.
        mOrder->ReadIndexList(stream, stream.GetBytesLeft() / 4);
        mOrder->Clear();
        mCount = 0;
        mReordered = false;
        return;
    }
    const int32_t cases = GetUpstream()->GetCaseCount();
    mOrder->ReadIndexList(stream, cases);
    for (const vl_CCollectionOrder::SEntry& entry : mOrder->GetEntries()) {
        if (entry.index < 0 || entry.index >= cases) {
            const int32_t index = entry.index;
            Refill();
            throw qel_XFormatError("Case order: stored case " + std::to_string(index) + " is not one of the " +
                                   std::to_string(cases) + " cases");
        }
    }
    mOrder->SetAllNodes(GetUpstream());
}
