// qel_CEditFieldView: a one-line labelled edit field, sized in characters, with integer
// and real value access.
#pragma once

#include "qel_CString.h"
#include "qel_CTextStyle.h"
#include "qel_CView.h"
#include "qel_MNotifier.h"

#include <cstdint>

class qel_CSimpleEditView;

// The label is drawn left of the field (position 0) or right of it (1), 5 units apart,
// centred on the field's height. The edit view, a subview made by CreateSubviews, takes
// at most the width in characters when length-limited, else 31744 characters. The field
// passes on every notification of its edit view ('EDac', 'EDch', 'EDcn') from its own
// notifier, with 'VwCh' before an 'EDac'. Typed values are read with a check: text that is
// not a number is reported, never taken as 0. Owned by its super view. Main thread only.
class qel_CEditFieldView : public qel_CSuperView, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr int32_t kUnlimitedLength = 31744;

    qel_CEditFieldView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, const qel_CString& label,
                       int16_t widthInChars, bool lengthLimited, uint16_t keyFilter);
    ~qel_CEditFieldView() override;

    void SetLabel(const qel_CString& label);
    const qel_CString& GetLabel() const { return mLabel; }
    void SetLabelStyle(const qel_CTextStyle& style);
    // 0 left of the field, 1 right of it.
    void SetLabelPosition(int32_t position);
    qel_CSimpleEditView* GetEditView() const { return mEditView; }

    // Forwarded to the edit view (which CreateSubviews must have made).
    void SetTextStyle(const qel_CTextStyle& style);
    void SetText(const qel_CString& text);
    qel_CString GetText() const;
    // The decimal text of the value.
    void SetIntegerValue(int32_t value);
    // The value with 4 significant digits, trailing zeros of a fraction trimmed.
    void SetRealValue(double value);
    // The text as a whole decimal integer or a number; false (out unchanged) when it is
    // not one.
    bool TryGetIntegerValue(int32_t& out) const;
    bool TryGetRealValue(double& out) const;
    // The same; text that is not a number throws qel_XErrorReport naming the text and the
    // field's label.
    int32_t GetIntegerValue() const;
    double GetRealValue() const;
    // When the edit view holds the keyboard target, it gives it up, which ends typing.
    void EndEditing();
    // count letters "M" in the default text style, the height increased by 6.
    static qel_CPoint GetCharsSize(int32_t count);

    void CreateSubviews() override;
    void InstallHandlers() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Draw(qel_CCanvas& canvas) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    qel_CPoint GetLabelSize() const;
    void Layout();
    void UpdatePreferredSize();

    qel_CString mLabel;
    qel_CTextStyle mLabelStyle;
    int32_t mLabelPosition = 0;
    int16_t mWidthInChars;
    bool mLengthLimited;
    uint16_t mKeyFilter;
    qel_CSimpleEditView* mEditView = nullptr;
};
