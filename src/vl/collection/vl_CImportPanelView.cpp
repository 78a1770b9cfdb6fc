/*
 * Builds and runs the inspector panels for imported collections. The shared base makes three
 * controls, places them by fixed offsets and turns their change notifications into calls on the
 * origin, while the two subclasses supply the source text and the repeated import. Construction
 * comes first, then CreateSubviews; until then the control pointers are null and the layout and
 * update methods return early or skip them. The lock state reaches the import button through the
 * base panel's notifications.
 */
#include "vl_CImportPanelView.h"

#include "qel_CEditView.h"
#include "qel_CPushButtonView.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextButtonView.h"
#include "qel_UStringLists.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_COriginViewCreator.h"
#include "vl_CTextFileImportOrigin.h"
#include "vl_CURL.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {

constexpr int16_t kImportTexts = vl_UResourceIDs::kImportTextsList;
constexpr int32_t kReplaceItem = 2;
constexpr int32_t kImportAgainItem = 3;
constexpr double kInset = 4;
// The source field runs from 4 to 38, 34 units tall, and the box starts 4 units below it at 42.
// The button's top at 70 leaves the box 28 units of height before the two could overlap.
constexpr double kSourceBottom = 38;
constexpr double kReplaceTop = 42;
constexpr double kButtonTop = 70;
// Keeps its place when the panel is resized: Layout places it.
constexpr uint16_t kLaidOutBinding = 0x35;

qel_CString Item(int32_t item)
{
    return qel_CString(qel_CStringListItem(kImportTexts, item).GetString());
}

// The source as text the user can select and copy but not change: typing and deleting
// keys are taken and do nothing, and the Edit menu leaves a read-only view's text alone.
class CSourceView final : public qel_CSimpleEditView {
public:
    using qel_CSimpleEditView::qel_CSimpleEditView;

    bool HandleCharKey(const qel_CCharKeyEvent& /*event*/) override { return true; }
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override
    {
        const uint8_t key = event.GetKeyCode();
        // Only the keys that would edit the text are swallowed; the others go on to the base view.
        if (key == kKeyBackspace || key == kKeyForwardDelete || key == kKeyReturn || key == kKeyEnter)
            return true;
        return qel_CSimpleEditView::HandleVirtualKeyDown(event);
    }
};

} // namespace

// ---- vl_CImportPanelView

vl_CImportPanelView::vl_CImportPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                         vl_CCollectionOrigin& origin)
    : vl_COriginPanelView(superView, bounds, nullptr, &origin)
{
    // The base constructor has already stored the origin, which FollowLock needs to find the
    // collection. No control exists yet, so a lock change arriving before CreateSubviews must find
    // UpdateImportAgain tolerant of a null button.
    FollowLock();
}

vl_CImportPanelView::~vl_CImportPanelView() = default;

// Cannot be run from the constructor, because GetSourceText is pure virtual here and is answered
// by the subclass. The controls start with empty frames, and the closing Layout gives them their
// places.
void vl_CImportPanelView::CreateSubviews()
{
    qel_CString source;
    // The answer is ignored: a source that is not usable is still shown as whatever text it left.
    GetSourceText(source);
    mSource = new CSourceView(this, qel_CRect(), source, GetDefaultTextFont(), 0, kSourceID, kEditMaxLength,
                              kEditReadOnly | kEditMultiLine);
    mReplaceBox = new qel_CCheckBoxView(this, qel_CRect(), kReplaceBoxID, Item(kReplaceItem));
    mImportButton = new qel_CPushButtonView(this, qel_CRect(), kImportButtonID, Item(kImportAgainItem));
    for (qel_CView* view : {static_cast<qel_CView*>(mSource), static_cast<qel_CView*>(mReplaceBox),
                            static_cast<qel_CView*>(mImportButton)})
        view->SetBinding(kLaidOutBinding);
    // The box takes the origin's option before the panel listens to it, so this first setting is
    // not received as a click and written back to the origin.
    if (const vl_CCollectionOrigin* origin = GetOrigin())
        mReplaceBox->SetValue(origin->GetReplaceExistingCases());
    ListenTo(mReplaceBox, kNotifyViewChanged);
    ListenTo(mImportButton, kNotifyViewChanged);
    UpdateImportAgain();
    Layout();
}

void vl_CImportPanelView::SizeChanged(const qel_CPoint& oldSize)
{
    vl_COriginPanelView::SizeChanged(oldSize);
    Layout();
}

// The font may change the controls' preferred sizes, so they are placed again after the source
// view takes it.
void vl_CImportPanelView::OnPreferencesChanged()
{
    if (mSource != nullptr)
        mSource->SetFont(GetDefaultTextFont());
    Layout();
}

void vl_CImportPanelView::Layout()
{
    // The three controls are made together, so the source view stands for all of them. A size
    // change before CreateSubviews ends here.
    if (mSource == nullptr)
        return;
    const double width = GetSize().x;
    // At a width of 200 the field spans 4 to 196. At a width of 5 the right edge would be 1, left
    // of the left edge, so the maximum holds it at 4 and the field is empty rather than inverted.
    mSource->SetFrame(qel_CRect(kInset, kInset, std::max(kInset, width - kInset), kSourceBottom));
    const qel_CPoint box = mReplaceBox->GetPreferredSize();
    mReplaceBox->SetFrame(qel_CRect(kInset, kReplaceTop, kInset + box.x, kReplaceTop + box.y));
    const qel_CPoint button = mImportButton->GetPreferredSize();
    // The button is placed from its right edge: at a width of 200, a button 80 wide spans 116 to
    // 196.
    const double right = width - kInset;
    mImportButton->SetFrame(qel_CRect(right - button.x, kButtonTop, right, kButtonTop + button.y));
}

void vl_CImportPanelView::UpdateImportAgain()
{
    if (mImportButton == nullptr)
        return;
    const vl_CCollectionOrigin* origin = GetOrigin();
    // The collection is tested separately because IsLocked answers false for an origin that has no
    // collection.
    mImportButton->SetEnabled(origin != nullptr && origin->GetCollection() != nullptr && !IsLocked());
}

void vl_CImportPanelView::ReceiveNotification(qel_CNotification& notification)
{
    // The base goes first: when the origin announces its end, the base forgets it, and GetOrigin
    // below then answers null instead of a dying object.
    vl_COriginPanelView::ReceiveNotification(notification);
    if (notification.GetCode() != kNotifyViewChanged)
        return;
    qel_MNotifier* sender = notification.GetSender();
    vl_CCollectionOrigin* origin = GetOrigin();
    if (origin == nullptr)
        return;
    if (sender == static_cast<qel_MNotifier*>(mReplaceBox)) {
        origin->SetReplaceExistingCases(mReplaceBox->GetValue());
        return;
    }
    // The conditions that enable the button are tested again here, so ImportAgain can rely on an
    // origin with an unlocked collection.
    if (sender == static_cast<qel_MNotifier*>(mImportButton) && !IsLocked() && origin->GetCollection() != nullptr)
        ImportAgain(GetCommandOwner());
}

// ---- vl_CTextImportPanelView

vl_CTextImportPanelView::vl_CTextImportPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                                 vl_CTextFileImportOrigin& origin)
    : vl_CImportPanelView(superView, bounds, origin)
{
}

bool vl_CTextImportPanelView::GetSourceText(qel_CString& text) const
{
    // The cast needs no check because the constructor accepts only a text file origin.
    const auto* origin = static_cast<const vl_CTextFileImportOrigin*>(GetOrigin());
    text = origin != nullptr ? origin->GetSourcePath() : qel_CString();
    return !text.empty();
}

void vl_CTextImportPanelView::ImportAgain(qel_MCommandOwner* owner)
{
    // The origin is not tested for null; the caller, ReceiveNotification, has done so.
    static_cast<vl_CTextFileImportOrigin*>(GetOrigin())->Reimport(owner);
}

// ---- vl_CInternetImportPanelView

vl_CInternetImportPanelView::vl_CInternetImportPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                                         vl_CInternetImportOrigin& origin)
    : vl_CImportPanelView(superView, bounds, origin)
{
}

bool vl_CInternetImportPanelView::GetSourceText(qel_CString& text) const
{
    const auto* origin = static_cast<const vl_CInternetImportOrigin*>(GetOrigin());
    if (origin == nullptr) {
        text.clear();
        return false;
    }
    std::string decoded;
    const bool valid = origin->GetURL().GetDecodedText(decoded);
    // The text is set whether or not decoding succeeded, so the field can show an address even
    // when the answer is false.
    text = qel_CString(decoded);
    return valid;
}

void vl_CInternetImportPanelView::ImportAgain(qel_MCommandOwner* owner)
{
    static_cast<vl_CInternetImportOrigin*>(GetOrigin())->Reimport(owner);
}

// ---- Registration

void vl_RegisterImportPanels()
{
    // The registry function takes a base-class pointer by reference and moves out of it. Each
    // creator therefore needs a named variable of the base pointer type, which is empty after the
    // call.
    vl_COriginViewCreatorRegistry& registry = GetOriginViewCreatorRegistry();
    std::unique_ptr<vl_COriginViewCreator> file =
        std::make_unique<vl_LStdOriginViewCreator<vl_CTextFileImportOrigin, vl_CTextImportPanelView>>();
    RegisterOriginViewCreator(registry, vl_CTextFileImportOrigin::kClassID, file);
    std::unique_ptr<vl_COriginViewCreator> web =
        std::make_unique<vl_LStdOriginViewCreator<vl_CInternetImportOrigin, vl_CInternetImportPanelView>>();
    RegisterOriginViewCreator(registry, vl_CInternetImportOrigin::kClassID, web);
}
