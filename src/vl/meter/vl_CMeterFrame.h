// vl_CMeterView and vl_CMeterFrame: a meter on the page: its reading on an axis, with the
// buttons that zero the meter and reverse its sign, and the plug.
#pragma once

#include "vl_CValueObjectFrame.h"
#include "vl_CValueObjectView.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class qel_CIconButtonView;
class vl_CMeterContent;
class vl_CMeterModel;

// The value-object view of a meter: the label row is one line of the default font, 3 from
// the left. While the frame is active the plug shows at the top right and, left of it, the
// zero button 'zero' when the meter's interface can be zeroed and the reverse button 'rvrs'
// when it can reverse its sign (hidden otherwise). Listens to the model for 'MSAC' (the
// meter's channel changed) and to the buttons for 'VwCh'. The model is not owned. Main
// thread only.
class vl_CMeterView : public vl_CValueObjectView {
public:
    static constexpr qel_FourCC kZeroButtonID = qel_FourChar("zero");
    static constexpr qel_FourCC kReverseButtonID = qel_FourChar("rvrs");
    static constexpr int32_t kZeroIcon = 787;
    static constexpr int32_t kZeroPressedIcon = 786;
    static constexpr int32_t kReverseIcon = 789;
    static constexpr int32_t kReversePressedIcon = 788;
    // "Zero the meter using current reading." and "Reverse the sign of the meter reading."
    static constexpr int32_t kZeroTip = 0;
    static constexpr int32_t kReverseTip = 1;
    static constexpr double kButtonGap = 3.0;

    vl_CMeterView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CMeterModel& model,
                  vl_CSliderControlText& text);
    ~vl_CMeterView() override;

    // The base's, then the two buttons, hidden.
    void CreateSubviews() override;
    // The base's, then the shown buttons right to left from the plug's left edge - 3 (or
    // the right edge), the label ending left of them.
    void Layout() override;
    // The base's + the label row (the default font's height + 6).
    double GetPreferredHeight() const override;
    double GetLabelHeight() const override;
    double GetLabelLeftInset() const override { return 3.0; }
    void ShowControls(bool active) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    vl_CMeterModel& GetMeterModel() const;
    qel_CIconButtonView* GetZeroButton() const { return mZeroButton; }
    qel_CIconButtonView* GetReverseButton() const { return mReverseButton; }

private:
    qel_CIconButtonView* mZeroButton = nullptr;
    qel_CIconButtonView* mReverseButton = nullptr;
};

// The meter's frame: the meter view 'mtvw' in the frame inset by 5. Its context menu (3841)
// holds "Format Value...", Inspect and the document's object commands. Layer 'MtrF' is
// empty. Main thread only.
class vl_CMeterFrame : public vl_CValueObjectFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MtrF");
    static constexpr qel_FourCC kMeterViewID = qel_FourChar("mtvw");
    static constexpr int16_t kContextMenuID = 3841;
    static constexpr int16_t kTitleList = vl_UResourceIDs::kValueObjectTitlesList;
    static constexpr int32_t kTitleItem = 6;

    explicit vl_CMeterFrame(qel_CHostWindow* window);
    vl_CMeterFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds);
    ~vl_CMeterFrame() override;

    // The frame archiver's creator: an empty frame for reading.
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);
    // The size of a new frame: 210 by the view's default height + 10.
    static qel_CPoint DefaultSize();

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    void CreateSubviews() override;
    void InstallHandlers() override;
    double GetPreferredFrameHeight() const override;
    qel_CString GetFrameTitle() const override;
    int16_t GetContextMenuID() const override { return kContextMenuID; }

    vl_CMeterContent* GetMeterContent() const;
    vl_CMeterView* GetMeterView() const { return mMeterView; }

private:
    vl_CMeterView* mMeterView = nullptr;
};
