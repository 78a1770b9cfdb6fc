// vl_CDataSourceView: the name of a component's data source (the collection whose cases
// it shows), kept up to date as the source is renamed or changed.
#pragma once

#include "qel_CColor.h"
#include "qel_CString.h"
#include "qel_CTextAlignment.h"
#include "qel_CView.h"
#include "qel_MNotifier.h"
#include "vl_UResourceIDs.h"

#include <cstdint>

class bdl_CComponentReference;
class vl_CCaseDataNode;
class vl_CComponent;

// Shows the name of the holder's output node, or the placeholder (string list 512 item 0,
// "no data", unless the placeholder index is -1) while the node has none. Neither holder
// nor node is owned; the view receives the node's -102 (it then forgets the node) and
// its source codes 'Csin', 'Csrm', 'Csch' and 'Cnnc', after each of which it fits itself
// again and sends 'DVch' to its own receivers (the title bar, the collapsed view).
//
// An auto-sized view takes its text's width (at most its super view's, at least 40) and
// height; it draws its background unless flag kNoFill is set, frames its bounds with
// kFramed, and draws the text shortened with an ellipsis to its width less 8, at x = 4
// (centred for a centred alignment), at mid-height (at the bottom for a bottom
// alignment). Binding: right and top follow, size fixed. Main thread only.
class vl_CDataSourceView : public qel_CView, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr uint32_t kFramed = 0x01;
    static constexpr uint32_t kNoFill = 0x10;
    static constexpr uint32_t kChanged = qel_FourChar("DVch");
    static constexpr int16_t kPlaceholderList = vl_UResourceIDs::kCommonWordsList;
    static constexpr double kMinimumWidth = 40;
    static constexpr int32_t kDraggableCursor = vl_UResourceIDs::kOpenHandCursor;

    vl_CDataSourceView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CComponent* holder,
                       bool autoSize, uint32_t flags, const qel_CColor& background);
    ~vl_CDataSourceView() override;

    // The node's name; without one the placeholder, or nothing with index -1.
    void GetText(qel_CString& text) const;
    // The text's size in the application font, 8 wider.
    qel_CPoint GetPreferredSize() const override;
    // The holder's source reference ((0, 0) without holder); whether both ids are nonzero.
    bool GetSourceReference(bdl_CComponentReference& reference) const;
    // False when both are the ones shown; otherwise follows the new node and fits.
    bool SetSource(vl_CComponent* holder, vl_CCaseDataNode* node);
    void SetPlaceholder(int16_t listId, int32_t index);
    void SetAlignment(const qel_CTextAlignment& alignment) { mAlignment = alignment; }
    // Resizes an auto-sized view to its text, else (or when the size stays) redraws.
    void Fit();

    vl_CComponent* GetHolder() const { return mHolder; }
    vl_CCaseDataNode* GetNode() const { return mNode; }

    void Draw(qel_CCanvas& canvas) override;
    // Application cursor 128 over a source that can be dragged, else the arrow.
    bool AdjustCursor(const qel_CPoint& point) override;
    void SuperViewSizeChanged(const qel_CPoint& oldSuperSize, const qel_CPoint& newSuperSize) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    void Follow(vl_CCaseDataNode* node);

    vl_CComponent* mHolder;
    vl_CCaseDataNode* mNode = nullptr;
    bool mAutoSize;
    qel_CTextAlignment mAlignment;
    uint32_t mFlags;
    qel_CColor mBackground;
    int16_t mPlaceholderList = kPlaceholderList;
    int32_t mPlaceholderIndex = 0;
};
