// qel_CRadioClusterView: a group of radio buttons, one of which is selected.
#pragma once

#include "qel_CNotifierView.h"
#include "qel_CPen.h"
#include "qel_CString.h"
#include "qel_CTextStyle.h"

#include <cstdint>

class qel_CRadioButtonView;

// Its subviews are radio buttons with view ids 0x52420000 ('RB' and the index) plus their
// index, stacked from the top one line spacing apart. Selecting a button, by a click or
// SetSelectedIndex, turns the previous one off and announces 'VwCh' from the cluster
// (sender the cluster). Owned by its super view; owns its buttons as subviews. Main
// thread only.
class qel_CRadioClusterView : public qel_CNotifierView, public qel_MReceiver {
public:
    static constexpr uint32_t kButtonIdBase = 0x52420000;

    qel_CRadioClusterView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);

    // A new button at the bottom, as wide as the cluster and as high as it prefers.
    void AddButton(const qel_CString& title);
    // Items first ... first + count - 1 of the string list (which throws for a missing
    // item).
    void AddButtonsFromResource(int16_t listId, int32_t first, int32_t count);
    int32_t CountButtons() const { return static_cast<int32_t>(CountSubviews()); }
    // Moves button i to (0, i * s, width, (i + 1) * s) and keeps s for later buttons.
    void SetButtonSpacing(double spacing);
    int32_t GetSelectedIndex() const { return mSelected; }
    // Nothing for the selected index; otherwise the old button off, the new one on, and
    // 'VwCh' announced.
    void SetSelectedIndex(int32_t index);
    // The same without the announcement; answers whether anything changed.
    bool SelectIndexQuietly(int32_t index);
    // The index of the shown button under the local point; -1 for none.
    int32_t FindButtonAt(const qel_CPoint& point);
    // The button's mark and title rectangles in the coordinates of the cluster's super
    // view. The index must name a button.
    qel_CRect GetButtonMarkRect(int32_t index) const;
    qel_CRect GetButtonTitleRect(int32_t index) const;
    // 0 without buttons.
    double GetWidestTitleWidth() const;
    qel_CRadioButtonView* GetButton(int32_t index) const;

    // (0, 0) without buttons; else the last button's size.
    qel_CPoint GetPreferredSize() const override;
    // A click that turned one of the buttons on selects it.
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    double GetLineSpacing();
    void Select(int32_t index);

    qel_CTextStyle mFont;
    qel_CPenColors mPen;
    int32_t mSelected = -1;
    double mSpacing = 0.0;
    bool mSpacingSet = false;
    double mLineHeight = 0.0;
    bool mLineHeightMeasured = false;
};
