// qel_CAsyncProgressView: the busy indicator shown while a request runs.
#pragma once

#include "qel_CColor.h"
#include "qel_CView.h"

#include <cstdint>
#include <memory>

// Eight dots in a ring on the background colour, one of them dark and the two behind it
// fading, the dark one moving on a place every kStepMs while the view is visible (an idle
// task it owns, on the idle task list while the view lives). It keeps its place and size
// (binding 0x35). Owned by its super view. Main thread only.
class qel_CAsyncProgressView : public qel_CView {
public:
    static constexpr double kStepMs = 100.0;
    static constexpr int32_t kDotCount = 8;

    qel_CAsyncProgressView(qel_CSuperView* superView, const qel_CRect& frame, const qel_CColor& background,
                           qel_FourCC viewId);
    ~qel_CAsyncProgressView() override;

    // Which dot is dark, 0 to 7.
    int32_t GetPhase() const { return mPhase; }
    // Moves the dark dot on and redraws; nothing while the view is not visible.
    void Advance();
    // The centre of dot i in local coordinates.
    qel_CPoint GetDotCentre(int32_t index) const;

    void Draw(qel_CCanvas& canvas) override;

private:
    class CSpinTask;

    qel_CColor mBackground;
    int32_t mPhase = 0;
    std::unique_ptr<CSpinTask> mTask;
};
