// vl_CSliderFrame: the frame that shows a slider on the page: the name of its source
// collection above the slider's view, and the drop of a collection onto it.
#pragma once

#include "bdl_MDroppableComponentView.h"
#include "qel_MNotifier.h"
#include "vl_CValueObjectFrame.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class vl_CDataSourceView;
class vl_CSliderComponent;
class vl_CSliderContent;
class vl_CSliderView;

// Subviews: the data-source view 'dsrc' along the top while the slider has a source (hidden
// otherwise), and under it (5 below the top without a source) the slider's view 'slvw' across
// the frame less 5 on either side. A collection dropped in the data-source format ('DCrf')
// becomes the slider's source, one undoable step (sound 257); a refused one says why. The
// frame's height follows the view's and the source line's; a new frame is 210 wide. Its
// context menu is the slider's menu (3840) with the label's text items. Listens to the model
// for 'Csin' and 'Csrm'. Layer 'SldF' is empty. Main thread only.
class vl_CSliderFrame : public vl_CValueObjectFrame, public bdl_MDroppableComponentView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SldF");
    static constexpr qel_FourCC kSourceViewID = qel_FourChar("dsrc");
    static constexpr qel_FourCC kSliderViewID = qel_FourChar("slvw");
    static constexpr int16_t kContextMenuID = 3840;
    static constexpr int16_t kTitleList = vl_UResourceIDs::kValueObjectTitlesList;
    static constexpr int32_t kTitleItem = 5;
    static constexpr int32_t kDropSound = vl_UResourceIDs::kDropSound;
    // The height of frames of older files, which grow to their minimum height.
    static constexpr double kOldFrameHeight = 61.0;

    explicit vl_CSliderFrame(qel_CHostWindow* window);
    vl_CSliderFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds);
    ~vl_CSliderFrame() override;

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

    void SetComponent(bdl_CComponent* component) override;
    void CreateSubviews() override;
    void InstallHandlers() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    qel_CPoint GetMinimumSize() const override;
    double GetPreferredFrameHeight() const override;
    // From 5 above the view's top to the bottom, inset 5; empty while no source shows and
    // the frame is as low as it may be.
    qel_CRect GetGrowBoxArea() const override;
    qel_CString GetFrameTitle() const override;
    int16_t GetContextMenuID() const override { return kContextMenuID; }

    // The source line shown or hidden for the slider's source, the view placed under it.
    void RelayoutForSource();

    // The frame's command owner (both bases ask for it).
    qel_MCommandOwner* GetCommandOwner() const override { return vl_CValueObjectFrame::GetCommandOwner(); }
    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    // A dropped collection: the content decides; a source taken relays out and sounds.
    void ReadDroppedData(qel_CReadStream& stream, qel_FourCC code) override;

    vl_CSliderContent* GetSliderContent() const;
    vl_CSliderView* GetSliderView() const { return mSliderView; }
    vl_CDataSourceView* GetSourceView() const { return mSourceView; }

private:
    double GetSourceLineHeight() const;

    vl_CSliderView* mSliderView = nullptr;
    vl_CDataSourceView* mSourceView = nullptr;
    bool mListening = false;
};
