// vl_CToolShelf: the tools of the tool shelf, their order and layout, and which one is armed.
#pragma once

#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <vector>

// One tool or separator of the shelf (copied by value). String items are (list, index)
// pairs; (-1, -1) for none.
struct vl_SToolShelfItem {
    qel_FourCC tool = 0;
    int32_t order = 0;
    qel_FourCC componentClass = 0;
    qel_FourCC frameClass = 0;
    int32_t iconOff = 0;
    int32_t iconOn = 0;
    int32_t helpList = -1;
    int32_t helpIndex = -1;
    int32_t labelList = -1;
    int32_t labelIndex = -1;

    bool IsSeparator() const { return tool == kSeparator || tool == kStatsSeparator; }
    static constexpr qel_FourCC kSeparator = 0xFFFFFFFF;
    // The separator before the statistics tools' group's end; shown with them.
    static constexpr qel_FourCC kStatsSeparator = 0xFFFFFFFE;
};

// The process-wide list of tools. The program's twelve standard entries (ten tools and two
// separators, orders 1000 to 2000) are there from the first call; RegisterToolShelfItem
// appends more (there is no removal). Main thread.
namespace vl_UToolShelfRegistry {
void RegisterToolShelfItem(const vl_SToolShelfItem& item);
// A copy, stable-sorted by order (entries of equal order keep the order they were added).
std::vector<vl_SToolShelfItem> GetSortedItems();
} // namespace vl_UToolShelfRegistry

// A shelf's state: its entries (those the preference shows), the armed tool and the layout
// of its buttons. kNoTool ('tfpb') means no tool is armed. Changing the armed tool posts
// kToolChanged. Not copyable. Main thread.
class vl_CToolShelf : public qel_MNotifier {
public:
    static constexpr qel_FourCC kNoTool = qel_FourChar("tfpb");
    static constexpr qel_FourCC kToolChanged = qel_FourChar("TBtc");
    // Button measures: at least 46 wide, 8 apart at most, separators 2 wide.
    static constexpr double kMinButtonWidth = 46;
    static constexpr double kMaxGap = 8;
    static constexpr double kSeparatorWidth = 2;

    // The entries of the registry; without the statistics tools ('tfes', 'tfht', 'tflm')
    // and their separator unless showStatistics.
    explicit vl_CToolShelf(bool showStatistics);

    // Rebuilds the entries for the preference (the armed tool stays armed when it is still
    // on the shelf, else none is).
    void Rebuild(bool showStatistics);
    const std::vector<vl_SToolShelfItem>& GetItems() const { return mItems; }

    qel_FourCC GetCurrentTool() const { return mCurrent; }
    // Nothing when the tool is already current; a tool not on the shelf (or a separator)
    // counts as kNoTool.
    void SetCurrentTool(qel_FourCC tool);
    // A click on a tool's button: arms it. A click on the armed tool's button changes
    // nothing (it is already on); a separator's button is disabled.
    void ButtonPressed(qel_FourCC tool);
    // A click on the shelf between buttons disarms the armed tool.
    void BackgroundPressed() { SetCurrentTool(kNoTool); }
    // The class of the component the armed tool makes; 0 with none armed.
    qel_FourCC GetCurrentToolComponentClass() const;
    // The armed tool's entry; null with none armed.
    const vl_SToolShelfItem* GetCurrentItem() const;

    // Where each entry's button goes on a shelf of the width, given each entry's natural
    // width (the caption's; separators' are ignored): left edges and widths, in entry order.
    // The gap is (width - total) / (entries + 1), at most 8 and never negative; every tool
    // button is as wide as the widest one (and at least 46).
    struct SPlacement {
        double left;
        double width;
    };
    std::vector<SPlacement> Layout(double shelfWidth, const std::vector<double>& naturalWidths) const;

private:
    std::vector<vl_SToolShelfItem> mItems;
    qel_FourCC mCurrent = kNoTool;
};
