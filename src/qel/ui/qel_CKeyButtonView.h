// qel_CKeyButtonView and qel_CKeyButtonPaneView: the keys of a keypad and the pane that lays
// them out in rows and passes their clicks on.
#pragma once

#include "qel_CButtonView.h"
#include "qel_CIcon.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <vector>

// A key of a keypad: a button that never toggles and takes every click of a series (a
// fast double press gives two clicks). It shows its normal icon, and its pressed icon while
// pressed; while the option key is held and it has alternate icons, their pair instead
// (holding or releasing the option key does not redraw it). The icons come from the
// application's icons by resource id (qel_CIcon throws qel_XPlatformError -192 for a
// missing one). Owned by its super view. Main thread only.
class qel_CKeyButtonView : public qel_CButtonView {
public:
    qel_CKeyButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t iconId,
                       int32_t pressedIconId, int32_t sizeClass);
    ~qel_CKeyButtonView() override;

    // Nothing when both ids are the current alternate ids; otherwise both icons are loaded
    // in the key's size class (an id of -1 gives none), replacing the earlier ones, and the
    // key is invalidated. A missing icon throws and changes nothing.
    void SetAlternateIcons(int32_t alternateIconId, int32_t alternatePressedIconId);

    int32_t GetIconID() const { return mIconId; }
    int32_t GetPressedIconID() const { return mPressedIconId; }
    int32_t GetAlternateIconID() const { return mAlternateIconId; }
    int32_t GetAlternatePressedIconID() const { return mAlternatePressedIconId; }

    // The icon at its natural size with its top-left at the bounds' top-left; no bevel.
    void Draw(qel_CCanvas& canvas) override;

private:
    int32_t mIconId;
    int32_t mSizeClass;
    qel_CIcon mIcon;
    int32_t mPressedIconId;
    qel_CIcon mPressedIcon;
    int32_t mAlternateIconId = -1;
    std::unique_ptr<qel_CIcon> mAlternateIcon;
    int32_t mAlternatePressedIconId = -1;
    std::unique_ptr<qel_CIcon> mAlternatePressedIcon;
};

// A keypad: rows of keys on a grid of 29 x 25 cells with a gap of 2 at the left and top,
// each key 27 x 23, the last row of the layout at the top. A key's view id and its icon id
// are its key id. Every 'VwCh' click of a key is broadcast again, unchanged, to the pane's
// own receivers (sender the pane), who read the key id and modifiers from the
// qel_CButtonNotification. The keys are its subviews, made by CreateSubviews
// (qel_CSuperView::BuildContents). Owned by its super view. Main thread only.
class qel_CKeyButtonPaneView : public qel_CSuperView, public qel_MReceiver, public qel_MNotifier {
public:
    struct SKeyEntry {
        int32_t keyId = 0;
        int32_t pressedIconId = 0;
    };
    using KeyRow = std::vector<SKeyEntry>;

    // The pane's view id is 0; the rows are copied.
    qel_CKeyButtonPaneView(qel_CSuperView* superView, const qel_CRect& frame, const std::vector<KeyRow>& rows);

    // Finds the key by its view id; nothing for an unknown key.
    void SetKeyAlternateIcons(int32_t keyId, int32_t alternateIconId, int32_t alternatePressedIconId);
    // The key with the id; null for none.
    qel_CKeyButtonView* FindKey(int32_t keyId);
    const std::vector<KeyRow>& GetRows() const { return mRows; }

    // One key for each entry (size class 0), listened to for 'VwCh'; then the layout.
    void CreateSubviews() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    void LayOutKeys();

    std::vector<KeyRow> mRows;
};
