/*
 * Shows a slider under an optional line naming its source, and takes dropped collections.
 * CreateSubviews makes both views, with the source line hidden; InstallHandlers then lays them out
 * and starts listening to the model. A source notification or an accepted drop leads back to
 * RelayoutForSource, which decides whether the line shows, places the slider's view below it and
 * fits the frame. The heights of both views flow into GetPreferredFrameHeight, which is also the
 * minimum height.
 */
#include "vl_CSliderFrame.h"

#include "bdl_CContainerInterface.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CResourceFile.h"
#include "qel_CStdColors.h"
#include "qel_CString.h"
#include "qel_LStreamableClass.h"
#include "qel_UStringLists.h"
#include "qel_USound.h"
#include "vl_CComponentMenuHandlers.h"
#include "vl_CControlTextView.h"
#include "vl_CDataSourceFormat.h"
#include "vl_CDataSourceView.h"
#include "vl_CDocumentMenuHandler.h"
#include "vl_CSliderComponent.h"
#include "vl_CSliderModel.h"
#include "vl_CSliderView.h"

#include <algorithm>

namespace {
constexpr qel_FourCC kSourceAdded = qel_FourChar("Csin");
constexpr qel_FourCC kSourceRemoved = qel_FourChar("Csrm");
}  // namespace

vl_CSliderFrame::vl_CSliderFrame(qel_CHostWindow* window) : vl_CValueObjectFrame(window) {}

vl_CSliderFrame::vl_CSliderFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
    : vl_CValueObjectFrame(component, window, bounds)
{
    // Within a constructor this call reaches this class's SetComponent even for a derived object.
    // As mListening is still false, nothing is unhooked.
    SetComponent(component);
}

vl_CSliderFrame::~vl_CSliderFrame() = default;

std::unique_ptr<bdl_CComponentFrame> vl_CSliderFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CSliderFrame>(window);
}

qel_CPoint vl_CSliderFrame::DefaultSize()
{
    return DefaultSizeFor(vl_CSliderView::kLabelHeight);
}

const qel_MStreamable::CClassNode& vl_CSliderFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CSliderFrame, vl_CValueObjectFrame>::Instance();
}

vl_CSliderContent* vl_CSliderFrame::GetSliderContent() const
{
    return dynamic_cast<vl_CSliderContent*>(GetValueObjectContent());
}

void vl_CSliderFrame::SetComponent(bdl_CComponent* component)
{
    // Must come before the base takes the new component: afterwards GetSliderContent would answer
    // the new content, and the old model would keep this frame as a receiver. With mListening
    // cleared, InstallHandlers listens again.
    if (mListening && GetSliderContent() != nullptr)
        StopListening(&GetSliderContent()->GetSliderModel());
    mListening = false;
    vl_CValueObjectFrame::SetComponent(component);
}

qel_CString vl_CSliderFrame::GetFrameTitle() const { return qel_CStringListItem(kTitleList, kTitleItem).GetString(); }

void vl_CSliderFrame::CreateSubviews()
{
    vl_CValueObjectFrame::CreateSubviews();
    vl_CSliderContent* content = GetSliderContent();
    // A second call finds the slider's view in place and adds nothing; without a content there is
    // no model to build on.
    if (content == nullptr || mSliderView != nullptr)
        return;
    const qel_CRect bounds = GetContentBounds();
    mSliderView = new vl_CSliderView(this, bounds, kSliderViewID, content->GetSliderModel(), content->GetControlText(),
                                     GetInComponentWindow() == 0);
    mSliderView->SetBinding(kBindLeft | kBindRight | kBindTop | kBindFixedHeight);
    SetValueObjectView(mSliderView);
    mSliderView->BuildContents();
    mSourceView = new vl_CDataSourceView(this, qel_CRect(bounds.left, 0.0, bounds.right, 0.0), kSourceViewID,
                                         GetValueObjectComponent(), false, vl_CDataSourceView::kNoFill,
                                         GetColorScheme().GetEntry(1));
    mSourceView->SetPlaceholder(-1, -1);
    mSourceView->SetShown(false);
    AdoptHandler(new vl_CSliderEditFormulaHdlr(content->GetSliderModel(), GetPlatformWindow(), GetCommandOwner()));
}

// Needs the views from CreateSubviews: without them the minimum height is just the present height,
// and an old frame would not grow. The mListening flag keeps a repeated call from listening twice.
void vl_CSliderFrame::InstallHandlers()
{
    // Frames of older files were stored one line low.
    if (GetSize().y == kOldFrameHeight)
        SetSize(qel_CPoint(GetSize().x, std::max(GetSize().y, GetMinimumSize().y)));
    vl_CValueObjectFrame::InstallHandlers();
    RelayoutForSource();
    if (vl_CSliderContent* content = GetSliderContent(); content != nullptr && !mListening) {
        mListening = true;
        ListenTo(&content->GetSliderModel(), kSourceAdded);
        ListenTo(&content->GetSliderModel(), kSourceRemoved);
    }
}

// A hidden line counts as 0, so callers can add the result without asking whether it shows.
double vl_CSliderFrame::GetSourceLineHeight() const
{
    return mSourceView != nullptr && mSourceView->IsShown() ? mSourceView->GetPreferredSize().y : 0.0;
}

void vl_CSliderFrame::RelayoutForSource()
{
    if (mSliderView == nullptr || mSourceView == nullptr)
        return;
    vl_CSliderContent* content = GetSliderContent();
    vl_CCaseDataNode* node = content != nullptr ? content->GetInputNode() : nullptr;
    mSourceView->SetSource(GetEngineComponent(), node);
    qel_CString text;
    mSourceView->GetText(text);
    mSourceView->SetShown(!text.empty());
    const qel_CRect bounds = GetContentBounds();
    double top = kInset;
    if (mSourceView->IsShown()) {
        const double height = mSourceView->GetPreferredSize().y;
        mSourceView->SetFrame(qel_CRect(bounds.left, kInset, bounds.right, kInset + height));
        top += height;
    }
    mSliderView->SetFrame(qel_CRect(bounds.left, top, bounds.right, top + mSliderView->GetPreferredHeight()));
    mSliderView->Layout();
    FitHeight();
}

void vl_CSliderFrame::SizeChanged(const qel_CPoint& oldSize)
{
    vl_CValueObjectFrame::SizeChanged(oldSize);
    // Only the sides follow the new width; top and height stay as RelayoutForSource set them.
    if (mSourceView != nullptr && mSourceView->IsShown()) {
        const qel_CRect bounds = GetContentBounds();
        qel_CRect frame = mSourceView->GetFrameInSuper();
        frame.left = bounds.left;
        frame.right = bounds.right;
        mSourceView->SetFrame(frame);
    }
}

qel_CPoint vl_CSliderFrame::GetMinimumSize() const
{
    qel_CPoint size = vl_CValueObjectFrame::GetMinimumSize();
    size.y = GetPreferredFrameHeight();
    return size;
}

// With the slider's view 40 high, insets of 5 and a source line of 16, this gives 40 + 10 + 16 =
// 66. Before the slider's view exists the present height is answered.
double vl_CSliderFrame::GetPreferredFrameHeight() const
{
    if (mSliderView == nullptr)
        return GetSize().y;
    return mSliderView->GetPreferredHeight() + 2.0 * kInset + GetSourceLineHeight();
}

qel_CRect vl_CSliderFrame::GetGrowBoxArea() const
{
    if (mSliderView == nullptr)
        return qel_CRect();
    if (GetSourceLineHeight() == 0.0 && GetSize().y == GetMinimumSize().y)
        return qel_CRect();
    qel_CRect area = GetContentBounds();
    area.top = mSliderView->GetFrameInSuper().top - kInset;
    return area;
}

void vl_CSliderFrame::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kSourceAdded || notification.GetCode() == kSourceRemoved)
        RelayoutForSource();
}

void vl_CSliderFrame::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    codes.push_back(vl_CDataSourceFormat::kFormat);
}

void vl_CSliderFrame::ReadDroppedData(qel_CReadStream& stream, qel_FourCC code)
{
    vl_CSliderContent* content = GetSliderContent();
    if (code != vl_CDataSourceFormat::kFormat || content == nullptr)
        return;
    // The content answers false for a refused collection and for the source already in use, so
    // neither one makes a sound.
    if (content->AcceptSourceDrop(GetCommandOwner(), stream)) {
        RelayoutForSource();
        qel_USound::PlaySoundResource(kDropSound);
    }
}
