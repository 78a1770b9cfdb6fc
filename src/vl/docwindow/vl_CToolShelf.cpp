/*
 * Keeps a process-wide list of tools and builds from it the entries of a shelf, which also tracks
 * the armed tool and computes button positions. A shelf takes a filtered, sorted copy of the list
 * when it is constructed or rebuilt, so a tool registered later appears on it after the next
 * Rebuild. Arming and disarming go through SetCurrentTool, which checks the tool against those
 * entries and posts the change. Layout works on the same entries, so the widths passed to it must
 * match the shelf as last built.
 */
#include "vl_CToolShelf.h"

#include <algorithm>
#include <stdexcept>

namespace {
constexpr int32_t kHelpList = 517;
constexpr int32_t kLabelList = 516;

std::vector<vl_SToolShelfItem> StandardItems()
{
    // The text index serves both lists: 'tfgb' with text 2 takes item 2 of list 517 for help and
    // item 2 of list 516 for its label.
    auto tool = [](qel_FourCC id, int32_t order, qel_FourCC component, qel_FourCC frame, int32_t off, int32_t on,
                   int32_t text) {
        return vl_SToolShelfItem{id, order, component, frame, off, on, kHelpList, text, kLabelList, text};
    };
    auto separator = [](qel_FourCC id, int32_t order) {
        return vl_SToolShelfItem{id, order, 0xFFFFFFFF, 0xFFFFFFFF, 496, 496, -1, -1, -1, -1};
    };
    return {
        tool(qel_FourChar("tfcl"), 1000, qel_FourChar("DCol"), qel_FourChar("ColF"), 517, 536, 0),
        tool(qel_FourChar("tftb"), 1100, qel_FourChar("TblC"), qel_FourChar("CTbF"), 518, 519, 1),
        tool(qel_FourChar("tfgb"), 1200, qel_FourChar("graf"), qel_FourChar("GrpF"), 520, 521, 2),
        tool(qel_FourChar("tfmt"), 1300, qel_FourChar("StTb"), qel_FourChar("MeTF"), 526, 527, 3),
        separator(vl_SToolShelfItem::kSeparator, 1350),
        tool(qel_FourChar("tfes"), 1400, qel_FourChar("stes"), qel_FourChar("stef"), 530, 531, 4),
        tool(qel_FourChar("tfht"), 1500, qel_FourChar("stts"), qel_FourChar("staf"), 528, 529, 5),
        tool(qel_FourChar("tflm"), 1600, qel_FourChar("stmd"), qel_FourChar("stmf"), 532, 533, 6),
        separator(vl_SToolShelfItem::kStatsSeparator, 1650),
        tool(qel_FourChar("tfsl"), 1700, qel_FourChar("slid"), qel_FourChar("SldF"), 524, 525, 7),
        tool(qel_FourChar("tfme"), 1800, qel_FourChar("MtrC"), qel_FourChar("MtrF"), 534, 535, 8),
        tool(qel_FourChar("tftx"), 2000, qel_FourChar("text"), qel_FourChar("TxtF"), 522, 523, 9),
    };
}

// Made on first use, so no static initialiser of a static library is needed.
std::vector<vl_SToolShelfItem>& Registry()
{
    static std::vector<vl_SToolShelfItem> items = StandardItems();
    return items;
}

bool IsStatistics(qel_FourCC tool)
{
    return tool == qel_FourChar("tfes") || tool == qel_FourChar("tfht") || tool == qel_FourChar("tflm") ||
           tool == vl_SToolShelfItem::kStatsSeparator;
}
} // namespace

void vl_UToolShelfRegistry::RegisterToolShelfItem(const vl_SToolShelfItem& item)
{
    Registry().push_back(item);
}

std::vector<vl_SToolShelfItem> vl_UToolShelfRegistry::GetSortedItems()
{
    // Sorting a copy leaves the registry in the order of registration, which settles ties: an item
    // added with order 1350 lands just after the standard separator of that order.
    std::vector<vl_SToolShelfItem> items = Registry();
    std::stable_sort(items.begin(), items.end(),
                     [](const vl_SToolShelfItem& a, const vl_SToolShelfItem& b) { return a.order < b.order; });
    return items;
}

vl_CToolShelf::vl_CToolShelf(bool showStatistics)
{
    Rebuild(showStatistics);
}

void vl_CToolShelf::Rebuild(bool showStatistics)
{
    mItems.clear();
    for (const vl_SToolShelfItem& item : vl_UToolShelfRegistry::GetSortedItems()) {
        if (!showStatistics && IsStatistics(item.tool))
            continue;
        mItems.push_back(item);
    }
    // The lookup runs on the new entries. If 'tflm' is armed and the statistics tools go, it finds
    // nothing and the shelf falls back to kNoTool, with listeners told once the entries are
    // complete. During construction mCurrent is already kNoTool, so nothing is posted.
    if (GetCurrentItem() == nullptr && mCurrent != kNoTool)
        SetCurrentTool(kNoTool);
}

// The pointer refers into mItems, so a Rebuild invalidates it; fetch it again rather than keeping
// it.
const vl_SToolShelfItem* vl_CToolShelf::GetCurrentItem() const
{
    if (mCurrent == kNoTool)
        return nullptr;
    for (const vl_SToolShelfItem& item : mItems) {
        if (item.tool == mCurrent && !item.IsSeparator())
            return &item;
    }
    return nullptr;
}

void vl_CToolShelf::SetCurrentTool(qel_FourCC tool)
{
    bool onShelf = false;
    for (const vl_SToolShelfItem& item : mItems)
        onShelf = onShelf || (item.tool == tool && !item.IsSeparator());
    if (!onShelf)
        tool = kNoTool;
    // Compared after the fallback to kNoTool, so asking for an unknown tool while none is armed
    // posts nothing.
    if (tool == mCurrent)
        return;
    // Stored before the notification, so a listener that asks for the current tool gets the new
    // one.
    mCurrent = tool;
    Notify(kToolChanged);
}

void vl_CToolShelf::ButtonPressed(qel_FourCC tool)
{
    if (tool == mCurrent)
        return;
    // Looked up here although SetCurrentTool checks too: there an unknown tool or a separator
    // would disarm the current one, while here the press is ignored.
    for (const vl_SToolShelfItem& item : mItems) {
        if (item.tool == tool && !item.IsSeparator()) {
            SetCurrentTool(tool);
            return;
        }
    }
}

qel_FourCC vl_CToolShelf::GetCurrentToolComponentClass() const
{
    const vl_SToolShelfItem* item = GetCurrentItem();
    return item != nullptr ? item->componentClass : 0;
}

std::vector<vl_CToolShelf::SPlacement> vl_CToolShelf::Layout(double shelfWidth,
                                                              const std::vector<double>& naturalWidths) const
{
    // The widths are read by entry index below, so a list made before a Rebuild that changed the
    // number of entries must not get through.
    if (naturalWidths.size() != mItems.size())
        throw std::invalid_argument("the shelf has " + std::to_string(mItems.size()) + " entries, not " +
                                    std::to_string(naturalWidths.size()));
    double widest = kMinButtonWidth;
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (!mItems[i].IsSeparator())
            widest = std::max(widest, naturalWidths[i]);
    }
    double total = 0;
    for (const vl_SToolShelfItem& item : mItems)
        total += item.IsSeparator() ? kSeparatorWidth : widest;
    const double n = static_cast<double>(mItems.size() + 1);
    // With the twelve standard entries at minimum width, total is 10 * 46 + 2 * 2 = 464 and n is
    // 13, so a shelf 529 wide gets a gap of 65 / 13 = 5, the first button at 7 and the second at
    // 58. On a shelf narrower than total the gap is 0 and the buttons run past the right edge
    // instead of shrinking.
    const double gap = std::max(std::min((shelfWidth - total) / n, kMaxGap), 0.0);
    std::vector<SPlacement> placements;
    double left = gap + 2;
    for (const vl_SToolShelfItem& item : mItems) {
        const double width = item.IsSeparator() ? kSeparatorWidth : widest;
        placements.push_back({left, width});
        left += gap + width;
    }
    return placements;
}
