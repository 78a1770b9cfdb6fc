// qel_CControl: a view with an integer value that tells its receivers when the value
// changes.
#pragma once

#include "qel_CNotifierView.h"

#include <cstdint>
#include <limits>

// The value lies in [GetMinValue, GetMaxValue]; ChangeValue clamps into it. A change made
// through SetValue calls ValueChanged, which broadcasts a plain notification with the
// control's message code (none when the code is 0). Enable and Disable change the
// handler's enabled flag (a disabled control takes no clicks) and redraw, only when the
// state changes. Over any control the cursor is the arrow. Owned by its super view. Main
// thread only.
class qel_CControl : public qel_CNotifierView {
public:
    qel_CControl(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, uint32_t messageCode,
                 int32_t value);

    int32_t GetValue() const { return mValue; }
    uint32_t GetMessageCode() const { return mMessageCode; }
    void SetMessageCode(uint32_t code) { mMessageCode = code; }

    virtual int32_t GetMinValue() const { return std::numeric_limits<int32_t>::min(); }
    virtual int32_t GetMaxValue() const { return std::numeric_limits<int32_t>::max(); }
    // ChangeValue, then ValueChanged(0) when it changed; answers whether it did.
    virtual bool SetValue(int32_t value);
    // Clamps the value into the range and stores it, redrawing; answers false (and does
    // nothing) when that is the value already.
    virtual bool ChangeValue(int32_t value);
    // The part of the control that changed it (0 when set from code).
    virtual void ValueChanged(int32_t part);

    void Enable() override;
    void Disable() override;
    // Sets the arrow cursor and answers true.
    bool AdjustCursor(const qel_CPoint& point) override;

protected:
    // Stores without clamping, redrawing or notifying (for subclasses that keep the range).
    void StoreValue(int32_t value) { mValue = value; }

private:
    uint32_t mMessageCode;
    int32_t mValue;
};
