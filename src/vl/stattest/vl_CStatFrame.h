// vl_CStatFrame: the frame that shows a test object on a page: its title bar, the filter
// formula bar and the result text; vl_CStatTestFrame and vl_CStatEstimateFrame, the frames
// of hypothesis tests and of estimates and models.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CFilteredFrame.h"

#include <memory>

class qel_CControlTextView;
class vl_CStatComponent;
class vl_CStatContent;
class vl_CTitleBarView;

// Subviews: the title bar 'stit' along the top and the result text 'stvw' below it, down
// to the filter bar. The result text is the model's (verbose or terse), shown again
// whenever the model replaces its test, toggles verbose or changes state. Layers 'stfr',
// 'staf' and 'stef' are empty: everything is rebuilt from the component. The component,
// its content and the views are not owned. Main thread.
class vl_CStatFrame : public vl_CFilteredFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("stfr");
    static constexpr qel_FourCC kTitleBarID = qel_FourChar("stit");
    static constexpr qel_FourCC kTextViewID = qel_FourChar("stvw");
    // The size of a new frame.
    static qel_CPoint DefaultSize() { return qel_CPoint(280.0, 310.0); }

    vl_CStatFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds);
    // A frame to be read: its component comes with its layers.
    explicit vl_CStatFrame(qel_CHostWindow* window);
    ~vl_CStatFrame() override;

    static const qel_MStreamable::CClassNode& ClassNode();
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    // The base's, then remembers the component as a test object (null for any other).
    void SetComponent(bdl_CComponent* component) override;
    // The stored frame names a component that is not a test object (the placeholder of one
    // holding a test this build lacks): the frame is kept as a placeholder too.
    bool DeclinesStoredRecord() const override;
    // The filter bar, then the title bar and the result text.
    void CreateSubviews() override;
    vl_CCaseDataFilter* GetFilter() const override;
    vl_CCaseDataFilter* GetFilterState() const override;
    void RelayoutForFilter() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // The rectangle of the result text.
    qel_CRect GetTextRect() const;
    vl_CTitleBarView* GetTitleBar() const { return mTitleBar; }
    qel_CControlTextView* GetTextView() const { return mTextView; }

private:
    void ShowResultText();

    vl_CStatComponent* mComponent = nullptr;
    vl_CStatContent* mContent = nullptr;
    vl_CTitleBarView* mTitleBar = nullptr;
    qel_CControlTextView* mTextView = nullptr;
};

class vl_CStatTestFrame : public vl_CStatFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("staf");
    using vl_CStatFrame::vl_CStatFrame;
    // The frame archiver's creator.
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);
    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }
};

class vl_CStatEstimateFrame : public vl_CStatFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("stef");
    using vl_CStatFrame::vl_CStatFrame;
    // The frame archiver's creator.
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);
    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }
};

// Enters the frame creators of test, estimate and model frames and the makers of new
// test objects, so that the tool shelf's tools make them on a page, and the test and
// estimate frames with the frame archiver.
void vl_RegisterStatFrameClasses();
