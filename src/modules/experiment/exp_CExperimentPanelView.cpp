/*
 * Builds the panel's controls and keeps them and an exp_CExperimentModel in step, both ways. A
 * change the user makes comes in as a notification, goes through HandleControlChange to one of the
 * model's setters, and is kept for Undo by comparing the setup before and after. The model's own
 * notifications come back through ReceiveNotification, which refreshes the controls concerned.
 * ShowControls decides from the collect mode and trigger settings what is visible, and Layout
 * places the controls by that, so it has to run after ShowControls. The updating flag in SImpl
 * marks values set by the panel itself, so that they are neither refused during a run nor recorded
 * as edits.
 */
#include "exp_CExperimentPanelView.h"

#include "exp_CChangeExperimentSetupCmd.h"

#include "exp_CExperimentModel.h"
#include "qel_CCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CFontMetrics.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_CEditFieldView.h"
#include "qel_CGroupBoxView.h"
#include "qel_CPushButtonView.h"
#include "qel_CRadioClusterView.h"
#include "qel_CSpecialViews.h"
#include "qel_CStaticTextView.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextButtonView.h"
#include "qel_CViewContext.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "qel_UTextUtilities.h"
#include "vl_COriginViewCreator.h"
#include "vl_CUnitRegistry.h"
#include "vl_UCommands.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// The items of the two string lists are addressed by number, so the lists and these constants have
// to change together.
constexpr int16_t kTexts = 1600;
constexpr int16_t kStatusTexts = 1605;
constexpr int32_t kReplaceItem = 4;
constexpr int32_t kCollectByItem = 5;
constexpr int32_t kCollectByEventItem = 6;
constexpr int32_t kKeyPressItem = 7;
// First of four consecutive items in the order of ERateUnit, so that the first item plus the unit
// is the unit's text: kCasesPerMinute is 2, giving item 11.
constexpr int32_t kFirstRateUnitItem = 9;
// First of five items in the order of EDurationUnit. kSeconds is 2 and kMinutes 3, which gives
// items 15 and 16, the same that kSecondsItem and kMinutesItem name.
constexpr int32_t kFirstDurationUnitItem = 13;
constexpr int32_t kSecondsItem = 15;
constexpr int32_t kMinutesItem = 16;
constexpr int32_t kForItem = 18;
constexpr int32_t kEquivalentItem = 19;
constexpr int32_t kTriggerItem = 20;
// Trigger directions 2 and 3 show this item and the next one: the item is kRisesItem + direction -
// 2.
constexpr int32_t kRisesItem = 21;
constexpr int32_t kPreTriggerItem = 23;
constexpr int32_t kFirstPreTriggerUnitItem = 24;
// Trigger directions 0 and 1, those of collecting by event, show this item and the next one.
constexpr int32_t kBlockedToClearItem = 32;
constexpr int32_t kTriggersItem = 34;
constexpr int32_t kStateGoesItem = 35;
constexpr int32_t kTurnOnItem = 36;
constexpr int32_t kGroupItem = 39;
constexpr int32_t kFirstSourceCommand = vl_UCommands::kFirstExperimentSource;
constexpr qel_FourCC kEditAccepted = qel_FourChar("EDac");
constexpr qel_FourCC kEditCancelled = qel_FourChar("EDcn");
constexpr qel_FourCC kPopupTextChanged = qel_FourChar("PMtc");
constexpr qel_FourCC kGlobalNamesChanged = qel_FourChar("GVnc");
constexpr double kGap = 5;

qel_CString Item(int32_t item) { return qel_CStringListItem(kTexts, item).GetString(); }
qel_CString StatusItem(int32_t item) { return qel_CStringListItem(kStatusTexts, item).GetString(); }
double TextHeight() { return GetDefaultTextFont().GetSize(); }

// A label's frame that centres its one line of text on a row of controls: a static text
// is drawn from the top of its frame, raised by the font's descent.
qel_CRect RowLabelFrame(double left, double rowTop, double right, double rowHeight)
{
    // Frames are worked out outside of drawing, so the font is measured on the shared temporary
    // canvas; the saver sets the default text font there for the metrics read next.
    qel_CGraphicsContext context(qel_CTemporaryCanvas::GetShared(), qel_CPoint(0, 0));
    const qel_CDrawingStateSaver saver(context, GetDefaultTextFont());
    const qel_CFontMetrics metrics = context.GetPort()->GetFontMetrics();
    const double line = std::ceil(metrics.GetLineHeight());
    // For a row 22 high, a line of 16 and a descent of 3.6, the top is 3 + 3 = 6 below the row's
    // top: half of the spare height, plus the descent that the drawing takes off again.
    const double top = rowTop + std::floor((rowHeight - line) / 2) + std::floor(metrics.GetDescent());
    // In a narrow panel the right edge can lie left of the label's start; the frame is then empty
    // instead of having a negative width.
    return qel_CRect(left, top, std::max(left, right), top + line);
}

// A pop-up's size with room between its longest item and its arrow.
qel_CPoint PopupSize(const qel_CPopupMenuView& popup)
{
    qel_CPoint size = popup.GetPreferredSize();
    size.x += 4;
    return size;
}

// The index of the first of count items of list 1600 from first that equals the text; 0
// for none.
int32_t IndexOfItem(const qel_CString& text, int32_t first, int32_t count)
{
    // The result is used directly as a unit or as an offset to a direction, so the items must stay
    // in the order of the model's values. A text that matches nothing gives the same 0 as the
    // first item: an unknown rate unit becomes kCasesPerSecond.
    for (int32_t i = 0; i < count; ++i)
        if (Item(first + i) == text)
            return i;
    return 0;
}

// Uses the stream's default format of six significant digits without trailing zeros: 4.50 is
// written 4.5, a third 0.333333, and 1234567 becomes 1.23457e+06.
qel_CString FormatReal(double x)
{
    std::ostringstream out;
    out << x;
    return qel_CString(out.str().c_str());
}

// Moves each component halfway to white: 32768 becomes 49151, and 65535 stays 65535. The sum is
// formed as int, so it does not wrap at 16 bits before the division.
qel_CColor Lightened(const qel_CColor& c)
{
    const auto half = [](uint16_t v) { return static_cast<uint16_t>((v + 65535) / 2); };
    return qel_CColor(half(c.red), half(c.green), half(c.blue));
}

} // namespace

// The view pointers do not own their views, which are created with the panel as their superview.
// CreateSubviews sets button after the other controls, so a button that is not null tells the
// other methods that the rest can be used too.
struct exp_CExperimentPanelView::SImpl {
    qel_CRadioClusterView* collect = nullptr;
    qel_CStaticTextView* status = nullptr;
    qel_CGroupBoxView* group = nullptr;
    qel_CEditFieldView* rate = nullptr;
    qel_CPopupMenuView* rateUnit = nullptr;
    qel_CEditFieldView* duration = nullptr;
    qel_CPopupMenuView* durationUnit = nullptr;
    qel_CStaticTextView* equivalent = nullptr;
    qel_CCheckBoxView* trigger = nullptr;
    qel_CPopupMenuView* triggerSource = nullptr;
    qel_CPopupMenuView* crossing = nullptr;
    qel_CEditFieldView* triggerValue = nullptr;
    qel_CStaticTextView* triggerUnit = nullptr;
    qel_CCheckBoxView* preTrigger = nullptr;
    qel_CEditFieldView* preTriggerAmount = nullptr;
    qel_CPopupMenuView* preTriggerUnit = nullptr;
    qel_CCheckBoxView* replace = nullptr;
    qel_CPopupMenuView* photogate = nullptr;
    qel_CPopupMenuView* event = nullptr;
    qel_CStaticTextView* triggersLabel = nullptr;
    qel_CStaticTextView* stateLabel = nullptr;
    // "for" before the duration, a view of its own so that the group box's fill, drawn
    // after the panel, leaves it visible.
    qel_CStaticTextView* forLabel = nullptr;
    qel_CPushButtonView* button = nullptr;
    // The photogate pop-up's commands and the sources they choose.
    std::map<int32_t, bdl_CComponentReference> photogates;
    // The text RefreshStatusText chose last, kept for GetStatusText; empty while the status view
    // is hidden.
    qel_CString statusText;
    // Set at the end of Layout: x is the button's right edge, y the bottom of the line that tells
    // the cases collected. The progress bar is drawn below y, so this is not the full height of
    // what the panel draws.
    qel_CPoint contentSize;
    // True while the panel itself puts values into controls. Code that sets it saves the old value
    // and restores that one, since such refreshes can be nested.
    bool updating = false;
    // Whether the panel has the keyboard, remembered for status refreshes that a model
    // notification causes, where no target change tells it.
    bool hasTarget = false;
};

exp_CExperimentPanelView::exp_CExperimentPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                                   exp_CExperimentModel& model)
    : vl_COriginPanelView(superView, bounds, nullptr, &model), mImpl(std::make_unique<SImpl>())
{
    FollowLock();
    // Each of these codes has a branch in ReceiveNotification; a further model notification needs
    // both an entry here and a branch there.
    for (const qel_FourCC code :
         {kNotifyRunStateChanged, kNotifyTriggerOnChanged, kNotifyCollectModeChanged, kNotifyExpSourcesChanged,
          kNotifyKeyCollected, kNotifyStatusDue, kNotifyBatchEnded, kNotifyTimingFarOff, kNotifyTimingNearly,
          kNotifyRateChanged, kNotifyDurationChanged, kNotifySetupRestored})
        ListenTo(&model, code);
}

// Defined here, where SImpl is a complete type, because destroying mImpl needs its definition.
exp_CExperimentPanelView::~exp_CExperimentPanelView() = default;

// The unchecked cast relies on the constructor, which takes no other kind of origin than an
// exp_CExperimentModel. The result can be null, which is why the callers test it before use.
exp_CExperimentModel* exp_CExperimentPanelView::GetModel() const
{
    return static_cast<exp_CExperimentModel*>(GetOrigin());
}

const qel_CString& exp_CExperimentPanelView::GetStatusText() const { return mImpl->statusText; }

// Answers null for an unknown id and for controls not made yet. The status text, the group box and
// the plain labels have no entry, having no id of their own. ReceiveNotification uses this table
// backwards, to find the id of a control that sent something.
qel_CView* exp_CExperimentPanelView::GetControl(qel_FourCC id) const
{
    SImpl& d = *mImpl;
    const std::pair<qel_FourCC, qel_CView*> controls[] = {
        {kCollectID, d.collect},           {kRateID, d.rate},
        {kRateUnitID, d.rateUnit},         {kDurationID, d.duration},
        {kDurationUnitID, d.durationUnit}, {kEquivalentID, d.equivalent},
        {kTriggerID, d.trigger},           {kTriggerSourceID, d.triggerSource},
        {kCrossingID, d.crossing},         {kTriggerValueID, d.triggerValue},
        {kTriggerUnitID, d.triggerUnit},   {kPreTriggerID, d.preTrigger},
        {kPreTriggerAmountID, d.preTriggerAmount}, {kPreTriggerUnitID, d.preTriggerUnit},
        {kReplaceID, d.replace},           {kPhotogateID, d.photogate},
        {kEventID, d.event},               {kButtonID, d.button}};
    for (const auto& [key, view] : controls)
        if (key == id)
            return view;
    return nullptr;
}

// Makes the controls with empty frames, fills them from the model and then lays them out. While
// the button is still null, ReceiveNotification and HandleControlChange return early, so a control
// that announces a change during its creation cannot write an empty value into the model.
void exp_CExperimentPanelView::CreateSubviews()
{
    vl_COriginPanelView::CreateSubviews();
    SImpl& d = *mImpl;
    exp_CExperimentModel* model = GetModel();
    // A second call would make every control twice; the button, made after the others, shows that
    // the first call went through.
    if (d.button != nullptr || model == nullptr)
        return;
    const qel_CRect none;
    const qel_CColor light = Lightened(GetPanelBackgroundColor());
    const qel_CPenColors text = GetPanelTextColours();
    const qel_CTextAlignment leftMiddle(kAlignLeft, kAlignMiddle);
    const auto edit = [&](qel_FourCC id) {
        auto* field = new qel_CEditFieldView(this, none, id, qel_CString(), 8, false, 0);
        field->CreateSubviews();
        // The typed value, once Return, Enter or Tab accepts it (or the field gives up the
        // keyboard), comes as the field's 'VwCh'.
        ListenTo(field, kNotifyViewChanged);
        ListenTo(field, kEditAccepted);
        ListenTo(field, kEditCancelled);
        return field;
    };
    const auto popup = [&](qel_FourCC id, int16_t menu, int32_t first, int32_t last, int32_t command) {
        auto* view = new qel_CPopupMenuView(this, none, menu, qel_CString(), id);
        // A range whose last item lies before its first, such as 0 to -1, leaves the menu empty.
        // The source and photogate menus start that way and get their items from RebuildSourceMenu
        // and RebuildPhotogateMenu.
        if (last >= first)
            view->AppendItemsFromStringList(kTexts, first, last, command);
        view->SetMeasureAllItems(true);
        ListenTo(view, kPopupTextChanged);
        return view;
    };
    // A label stands on the panel's colour, or on the group box's where it lies in the box.
    const auto label = [&](const qel_CString& title, qel_FourCC id, const qel_CColor& ground) {
        auto* view = new qel_CStaticTextView(this, none, title, GetDefaultTextFont(), id, leftMiddle, text);
        view->SetFillColor(ground);
        return view;
    };
    const qel_CColor panel = GetPanelBackgroundColor();
    d.collect = new qel_CRadioClusterView(this, none, kCollectID);
    // Takes two items from kKeyPressItem on, so index 0 is key presses and index 1 is time.
    // RefreshAllControls and HandleControlChange rely on this order; collecting by event has no
    // button.
    d.collect->AddButtonsFromResource(kTexts, kKeyPressItem, 2);
    d.status = label(qel_CString(), 0, panel);
    d.status->SetMargin(5);
    d.group = new qel_CGroupBoxView(this, none, 0);
    d.group->SetTitle(Item(kGroupItem));
    d.group->SetFillColor(light);
    d.rate = edit(kRateID);
    d.rateUnit = popup(kRateUnitID, 107, kFirstRateUnitItem, kFirstRateUnitItem + 3,
                       vl_UCommands::kFirstExperimentRateUnit);
    d.forLabel = new qel_CStaticTextView(this, none, Item(kForItem), GetDefaultTextFont(), 0,
                                         qel_CTextAlignment(kAlignRight, kAlignMiddle), text);
    d.forLabel->SetFillColor(light);
    d.duration = edit(kDurationID);
    d.durationUnit = popup(kDurationUnitID, 108, kFirstDurationUnitItem, kFirstDurationUnitItem + 4, 20204);
    d.equivalent = label(qel_CString(), kEquivalentID, light);
    d.trigger = new qel_CCheckBoxView(this, none, kTriggerID, Item(kTriggerItem));
    d.triggerSource = popup(kTriggerSourceID, 109, 0, -1, kFirstSourceCommand);
    d.crossing = popup(kCrossingID, 110, kRisesItem, kRisesItem + 1, 20216);
    d.triggerValue = edit(kTriggerValueID);
    d.triggerUnit = label(qel_CString(), kTriggerUnitID, light);
    d.triggerSource->SetToolTip(StatusItem(1));
    d.crossing->SetToolTip(StatusItem(2));
    d.triggerValue->SetToolTip(StatusItem(3));
    d.preTrigger = new qel_CCheckBoxView(this, none, kPreTriggerID, Item(kPreTriggerItem));
    d.preTriggerAmount = edit(kPreTriggerAmountID);
    d.preTriggerUnit =
        popup(kPreTriggerUnitID, 111, kFirstPreTriggerUnitItem, kFirstPreTriggerUnitItem + 3, 20208);
    d.replace = new qel_CCheckBoxView(this, none, kReplaceID, Item(kReplaceItem));
    d.photogate = popup(kPhotogateID, 112, 0, -1, kFirstPhotogateCommand);
    d.event = popup(kEventID, 113, kBlockedToClearItem, kBlockedToClearItem + 1, kFirstEventCommand);
    d.triggersLabel = label(Item(kTriggersItem), 0, panel);
    d.stateLabel = label(Item(kStateGoesItem), 0, panel);
    d.button = new qel_CPushButtonView(this, none, kButtonID, Item(kTurnOnItem));
    // The braced list needs one element type, hence the casts to the notifier base that ListenTo
    // is given. The pop-ups are missing here because they are listened to for their text change,
    // and the edit fields because their lambda does it.
    for (qel_MNotifier* control : {static_cast<qel_MNotifier*>(d.collect), static_cast<qel_MNotifier*>(d.trigger),
                                   static_cast<qel_MNotifier*>(d.preTrigger), static_cast<qel_MNotifier*>(d.replace),
                                   static_cast<qel_MNotifier*>(d.button)})
        ListenTo(control, kNotifyViewChanged);
    RefreshButtonTitle();
    d.button->SetEnabled(!IsLocked());
    // This comes before Layout because it ends in ShowControls, and Layout leaves out the rows of
    // hidden trigger controls.
    RefreshAllControls();
    RefreshStatusText(true);
    Layout();
}

// Brings the controls up to the model's present state once more, as it may have changed since they
// were made. Both calls do nothing while there are no controls.
void exp_CExperimentPanelView::InstallHandlers()
{
    vl_COriginPanelView::InstallHandlers();
    RefreshAllControls();
    Layout();
}

bool exp_CExperimentPanelView::CanBeTarget() const { return GetModel() != nullptr; }

// Takes keys while the model waits for them and leaves them to others in every other state. During
// the wait even a key that makes no case is answered as handled, so it does not travel on and set
// off something else.
bool exp_CExperimentPanelView::HandleCharKey(const qel_CCharKeyEvent& event)
{
    exp_CExperimentModel* model = GetModel();
    if (model == nullptr || model->GetRunState() != exp_CExperimentModel::kWaitingForKeys)
        return false;
    // The character is preferred, with the char code as the fallback when it is 0. For example
    // 0xE9 fits in one byte and makes a case, while 0x20AC is beyond 0xFF and is swallowed without
    // one.
    const char32_t c = event.GetCharacter() != 0 ? event.GetCharacter() : event.GetCharCode();
    // One byte to a case: printable ASCII and the bytes above it.
    if (c < 0x100 && (c >= 0x80 || qel_UTextUtilities::IsPrintableChar(c)))
        model->CollectKey(static_cast<char>(c));
    return true;
}

bool exp_CExperimentPanelView::DispatchMouseDown(const qel_CMouseEvent& event)
{
    vl_COriginPanelView::DispatchMouseDown(event);
    // Handled, so that the views around the panel do not take the target back.
    return true;
}

// In key-press mode the status text depends on the keyboard focus: during a run it asks for
// something else when the panel is not the target. Gaining and losing the target therefore both
// store the state and choose the text again.
void exp_CExperimentPanelView::OnBecameTarget(bool notify)
{
    vl_COriginPanelView::OnBecameTarget(notify);
    mImpl->hasTarget = true;
    RefreshStatusText(true);
}

void exp_CExperimentPanelView::OnResignedTarget()
{
    vl_COriginPanelView::OnResignedTarget();
    mImpl->hasTarget = false;
    RefreshStatusText(false);
}

void exp_CExperimentPanelView::RefreshButtonTitle()
{
    exp_CExperimentModel* model = GetModel();
    if (mImpl->button == nullptr || model == nullptr)
        return;
    qel_CString title;
    model->GetActionTitle(title);
    mImpl->button->SetTitle(title);
}

// Copies the model's whole state into the controls without the result counting as a user's edit.
// It shows and hides controls but does not place them, so a caller whose change can alter what is
// visible calls Layout afterwards.
void exp_CExperimentPanelView::RefreshAllControls()
{
    SImpl& d = *mImpl;
    exp_CExperimentModel* model = GetModel();
    if (d.button == nullptr || model == nullptr)
        return;
    // The earlier value is put back on both ways out, also when a call throws. A flag left true
    // would let later edits pass without an Undo step and without the refusal during a run.
    const bool wasUpdating = d.updating;
    d.updating = true;
    try {
        // Collecting by event matches neither branch and leaves the selection as it was;
        // ShowControls hides the cluster in that mode.
        if (model->GetCollectMode() == exp_CExperimentModel::kKeyPress)
            d.collect->SelectIndexQuietly(0);
        else if (model->GetCollectMode() == exp_CExperimentModel::kTime)
            d.collect->SelectIndexQuietly(1);
        d.rate->SetRealValue(model->GetRate());
        // The clamp keeps an out-of-range unit within the four items: 7 shows the item of unit 3.
        // Only the display is limited, the model keeps its own value.
        d.rateUnit->SetCurrentText(Item(kFirstRateUnitItem + std::clamp(model->GetRateUnit(), 0, 3)));
        d.duration->SetRealValue(model->GetDuration());
        d.durationUnit->SetCurrentText(Item(kFirstDurationUnitItem + std::clamp(model->GetDurationUnit(), 0, 4)));
        RefreshDurationEquivalent();
        d.trigger->SetValue(model->GetTriggerOn() == 1);
        RebuildSourceMenu();
        RefreshCrossingPopup();
        RefreshEventPopup();
        d.triggerValue->SetRealValue(model->GetTriggerValue());
        RefreshTriggerUnit();
        d.replace->SetValue(model->GetReplaceCases());
        d.equivalent->SetToolTip(StatusItem(0));
        d.preTrigger->SetValue(model->GetPreTriggerOn());
        d.preTriggerAmount->SetRealValue(model->GetPreTriggerAmount());
        d.preTriggerUnit->SetCurrentText(
            Item(kFirstPreTriggerUnitItem + std::clamp(model->GetPreTriggerUnit(), 0, 3)));
        RebuildPhotogateMenu();
        RefreshButtonTitle();
        ShowControls();
    } catch (...) {
        d.updating = wasUpdating;
        throw;
    }
    d.updating = wasUpdating;
}

void exp_CExperimentPanelView::MarkDocumentChanged()
{
    if (qel_MCommandOwner* owner = GetCommandOwner())
        owner->MarkChanged();
}

// Answers true when the change must be dropped because the experiment is on. Values the panel sets
// itself pass, otherwise a refresh during a run would raise the alert.
bool exp_CExperimentPanelView::RefuseWhileRunning()
{
    exp_CExperimentModel* model = GetModel();
    if (mImpl->updating || model == nullptr || !model->IsOn())
        return false;
    qel_UAlerts::NoteAlertInWindow(GetPlatformWindow(),
                                   exp_CExperimentModel::GetMessageText(exp_CExperimentModel::kSetupLockedMessage));
    // The control already shows what the user chose, while the model was not touched; reading the
    // model again puts the old value back on the screen.
    RefreshAllControls();
    return true;
}

// The one way from a changed control to the model: it refuses during a run, calls the setter that
// belongs to the id, shows and places the controls for the new state, and then records the change.
// An id without a branch changes nothing in the model.
void exp_CExperimentPanelView::HandleControlChange(qel_FourCC id)
{
    SImpl& d = *mImpl;
    exp_CExperimentModel* model = GetModel();
    if (model == nullptr || d.button == nullptr)
        return;
    // The button is exempt because it is what turns a running experiment off.
    if (id != kButtonID && RefuseWhileRunning())
        return;
    const bool wasUpdating = d.updating;
    // Has to be taken before a setter runs, since it is what Undo goes back to.
    const exp_CExperimentModel::SSetup before = model->GetSetup();
    // Text that is no number counts as 0.
    const auto number = [](const qel_CEditFieldView* field) {
        double x = 0;
        return field->TryGetRealValue(x) ? x : 0.0;
    };
    if (id == kCollectID) {
        model->SetCollectMode(d.collect->GetSelectedIndex() == 0 ? exp_CExperimentModel::kKeyPress
                                                                 : exp_CExperimentModel::kTime);
    } else if (id == kRateID) {
        model->SetRate(number(d.rate));
        RefreshDurationEquivalent();
    } else if (id == kDurationID) {
        model->SetDuration(number(d.duration));
        RefreshDurationEquivalent();
    } else if (id == kTriggerValueID) {
        model->SetTriggerValue(number(d.triggerValue));
    } else if (id == kPreTriggerAmountID) {
        model->SetPreTriggerAmount(number(d.preTriggerAmount));
    } else if (id == kRateUnitID) {
        model->SetRateUnit(IndexOfItem(d.rateUnit->GetCurrentText(), kFirstRateUnitItem, 4));
        RefreshDurationEquivalent();
    } else if (id == kDurationUnitID) {
        model->SetDurationUnit(IndexOfItem(d.durationUnit->GetCurrentText(), kFirstDurationUnitItem, 5));
        RefreshDurationEquivalent();
    } else if (id == kPreTriggerUnitID) {
        model->SetPreTriggerUnit(IndexOfItem(d.preTriggerUnit->GetCurrentText(), kFirstPreTriggerUnitItem, 4));
    } else if (id == kCrossingID) {
        // The pop-up's index 0 or 1 becomes direction 2 or 3; directions 0 and 1 belong to
        // collecting by event and share the same field of the model.
        model->SetTriggerDirection(2 + IndexOfItem(d.crossing->GetCurrentText(), kRisesItem, 2));
    } else if (id == kTriggerSourceID) {
        model->SetTriggerSourceByName(d.triggerSource->GetCurrentText());
        RefreshTriggerUnit();
    } else if (id == kTriggerID) {
        model->SetTriggerOn(d.trigger->GetValue() ? 1 : 0);
    } else if (id == kPreTriggerID) {
        model->SetPreTriggerOn(d.preTrigger->GetValue());
    } else if (id == kReplaceID) {
        model->SetReplaceCases(d.replace->GetValue());
    } else if (id == kPhotogateID) {
        // The pop-up's choice, by its text, when its command does not come this way.
        for (const auto& [command, reference] : d.photogates)
            for (const auto& [gate, name] : model->GetPhotogates())
                if (gate == reference && name == d.photogate->GetCurrentText())
                    model->SetTriggerSource(reference);
    } else if (id == kEventID) {
        // The direction is shared with the crossing pop-up, so outside event mode this pop-up must
        // not overwrite a 2 or 3 with its own 0 or 1.
        if (model->GetCollectMode() == exp_CExperimentModel::kEvent)
            model->SetTriggerDirection(IndexOfItem(d.event->GetCurrentText(), kBlockedToClearItem, 2));
    } else if (id == kButtonID) {
        // An edit in progress gives up its text first.
        BecomeTarget(false);
        // Passing true lets the model act, as it does nothing without confirmation. The branch
        // then returns early: starting or stopping a run is no change of the setup, so there is
        // nothing to record for Undo.
        model->Collect(GetPlatformWindow(), GetCommandOwner(), true);
        RefreshStatusText(true);
        return;
    }
    ShowControls();
    Layout();
    // The collect mode is not part of SSetup, so a comparison of setups would not notice it; the
    // document is marked directly instead. The other settings go through RecordSetupChange.
    if (!wasUpdating) {
        if (id == kCollectID)
            MarkDocumentChanged();
        else
            RecordSetupChange(before);
    }
}

// Adds an Undo step when the setup really differs from the one before. Typing the rate that is
// already set, or an update that ends in equal values, leaves neither a step nor a changed
// document.
void exp_CExperimentPanelView::RecordSetupChange(const exp_CExperimentModel::SSetup& before)
{
    exp_CExperimentModel* model = GetModel();
    qel_MCommandOwner* owner = GetCommandOwner();
    if (model == nullptr || model->GetSetup() == before)
        return;
    // The change is made; the command only keeps it for Undo (and marks the document).
    if (owner == nullptr)
        return;
    (new exp_CChangeExperimentSetupCmd(owner, *model, before))->Do(true);
}

// Handles the commands from kFirstPhotogateCommand to kFirstEventCommand + 1, the gates followed
// by the two directions, and leaves others to the base class. The choice takes the same steps as a
// control change: refuse during a run, keep the old setup, set, record.
bool exp_CExperimentPanelView::ObeyCommand(const qel_CMenuEvent& event)
{
    const int32_t command = event.GetCommand();
    exp_CExperimentModel* model = GetModel();
    if (command < kFirstPhotogateCommand || command > kFirstEventCommand + 1 || model == nullptr)
        return vl_COriginPanelView::ObeyCommand(event);
    // The command still counts as handled, since the alert has already answered it.
    if (RefuseWhileRunning())
        return true;
    const exp_CExperimentModel::SSetup before = model->GetSetup();
    if (command < kFirstEventCommand) {
        const auto found = mImpl->photogates.find(command);
        // A command with no gate in the map clears the trigger source by setting an empty
        // reference. The map is the one RebuildPhotogateMenu filled along with the menu.
        model->SetTriggerSource(found != mImpl->photogates.end() ? found->second : bdl_CComponentReference());
    } else {
        // The first event command gives direction 0 and the next one direction 1, in the order of
        // the pop-up's items.
        model->SetTriggerDirection(command - kFirstEventCommand);
    }
    RecordSetupChange(before);
    Layout();
    return true;
}

// Picks one item of the status list by collect mode, run state and, for key presses, whether the
// panel has the keyboard. Combinations without a text leave item at -1, which empties the text and
// hides its view.
void exp_CExperimentPanelView::RefreshStatusText(bool hasTarget)
{
    SImpl& d = *mImpl;
    exp_CExperimentModel* model = GetModel();
    if (d.status == nullptr || model == nullptr)
        return;
    const int32_t state = model->GetRunState();
    int32_t item = -1;
    switch (model->GetCollectMode()) {
    case exp_CExperimentModel::kKeyPress:
        // Off gives item 4, on without the keyboard item 5, and waiting with the keyboard item 11.
        // The focus is tested before the waiting state because keys cannot reach the panel without
        // it.
        if (state == 0)
            item = 4;
        else if (!hasTarget)
            item = 5;
        else if (state == exp_CExperimentModel::kWaitingForKeys)
            item = 11;
        break;
    case exp_CExperimentModel::kEvent:
        item = state == 0 ? 6 : 7;
        break;
    case exp_CExperimentModel::kTime:
        if (state == 0)
            item = 9;
        else if (state == exp_CExperimentModel::kWaitingForTrigger)
            item = 12;
        else
            item = model->IsBatchRun() ? 8 : 10;
        break;
    default:
        break;
    }
    d.statusText = item >= 0 ? StatusItem(item) : qel_CString();
    d.status->SetText(d.statusText);
    d.status->SetShown(!d.statusText.empty());
    Invalidate();
}

// Fills the menu anew with the model's source names, numbering the commands upwards from
// kFirstSourceCommand. The current text is set last, from the model, because the old items are
// gone; it is empty when the trigger source is none of the sources.
void exp_CExperimentPanelView::RebuildSourceMenu()
{
    SImpl& d = *mImpl;
    exp_CExperimentModel* model = GetModel();
    if (d.triggerSource == nullptr || model == nullptr)
        return;
    d.triggerSource->RemoveAllItems();
    int32_t command = kFirstSourceCommand;
    for (const qel_CString& name : model->GetSourceNames())
        d.triggerSource->AppendItem(name, command++);
    qel_CString name;
    model->GetTriggerSourceName(name);
    d.triggerSource->SetCurrentText(name);
}

void exp_CExperimentPanelView::RebuildPhotogateMenu()
{
    SImpl& d = *mImpl;
    exp_CExperimentModel* model = GetModel();
    if (d.photogate == nullptr || model == nullptr)
        return;
    // The map and the menu are emptied and filled together, so that a command in the menu leads to
    // the gate whose name it shows.
    d.photogates.clear();
    d.photogate->RemoveAllItems();
    qel_CString shown;
    qel_CString last;
    bool matched = false;
    // Two photogate commands: at most two gates can be chosen.
    int32_t command = kFirstPhotogateCommand;
    for (const auto& [reference, name] : model->GetPhotogates()) {
        // One more gate would get the number of the first event command, and ObeyCommand would
        // take its choice for a direction.
        if (command >= kFirstEventCommand)
            break;
        d.photogates[command] = reference;
        d.photogate->AppendItem(name, command++);
        last = name;
        if (reference == model->GetTriggerSource()) {
            shown = name;
            matched = true;
        }
    }
    // If no gate listed is the trigger source, the name of the last one listed is shown, and an
    // empty text without gates. With gates A and B and another trigger source the pop-up reads B,
    // while the model's trigger source stays as it is.
    d.photogate->SetCurrentText(matched ? shown : last);
}

// Offers both directions for a single photogate but just the first one for several. Without a
// photogate the items stay as they are.
void exp_CExperimentPanelView::RefreshEventPopup()
{
    SImpl& d = *mImpl;
    exp_CExperimentModel* model = GetModel();
    if (d.event == nullptr || model == nullptr)
        return;
    int32_t others = 0;
    int32_t photogates = 0;
    int32_t nonMeters = 0;
    model->CountSources(others, photogates, nonMeters);
    if (photogates == 1) {
        d.event->RemoveAllItems();
        d.event->AppendItemsFromStringList(kTexts, kBlockedToClearItem, kBlockedToClearItem + 1, kFirstEventCommand);
    } else if (photogates > 1) {
        d.event->RemoveAllItems();
        d.event->AppendItemsFromStringList(kTexts, kBlockedToClearItem, kBlockedToClearItem, kFirstEventCommand);
    }
    const int32_t direction = model->GetTriggerDirection();
    // Directions 2 and 3 mean a crossing of a value and have no item here; RefreshCrossingPopup
    // shows those and in turn skips 0 and 1.
    if (direction == 0 || direction == 1)
        d.event->SetCurrentText(Item(kBlockedToClearItem + direction));
}

void exp_CExperimentPanelView::RefreshCrossingPopup()
{
    exp_CExperimentModel* model = GetModel();
    if (mImpl->crossing == nullptr || model == nullptr)
        return;
    const int32_t direction = model->GetTriggerDirection();
    if (direction == 2 || direction == 3)
        mImpl->crossing->SetCurrentText(Item(kRisesItem + direction - 2));
}

void exp_CExperimentPanelView::RefreshTriggerUnit()
{
    exp_CExperimentModel* model = GetModel();
    if (mImpl->triggerUnit == nullptr || model == nullptr)
        return;
    const uint16_t unit = model->GetTriggerSourceUnit();
    const vl_CUnitRegistry& units = vl_CUnitRegistry::Instance();
    // Both 0, which stands for no unit, and an id the registry does not know give an empty label;
    // the record is looked up after the id has been checked.
    mImpl->triggerUnit->SetText(unit != 0 && units.IsValidUnitID(unit) ? units.GetUnitRecord(unit).GetLabel(2)
                                                                          : qel_CString());
}

// Turns the duration into its counterpart at the current rate: a number of cases into a time, a
// time into a number of cases. n cases have n - 1 intervals between them, hence the one taken off
// in one direction and added in the other.
qel_CString exp_CExperimentPanelView::FormatDurationEquivalent() const
{
    exp_CExperimentModel* model = GetModel();
    if (model == nullptr)
        return qel_CString();
    const double r = model->GetRate();
    const double d = model->GetDuration();
    const int32_t rateUnit = model->GetRateUnit();
    qel_CString number;
    qel_CString word;
    if (model->GetDurationUnit() == exp_CExperimentModel::kCases) {
        // The time that d cases span: d - 1 intervals.
        const double spans[] = {(d - 1) / r, (d - 1) * r, (d - 1) / r, (d - 1) * r};
        // The array is in the order of ERateUnit, with dividing and multiplying in turn. 11 cases
        // at 2 cases per second span 10 / 2 = 5, at 2 seconds per case 10 * 2 = 20. An unknown
        // unit shows 0.
        number = FormatReal(rateUnit >= 0 && rateUnit < 4 ? spans[rateUnit] : 0);
        // The result is in the time unit of the rate, so the per-minute units, 2 and 3, are
        // labelled minutes and need no conversion.
        word = Item(rateUnit >= 2 ? kMinutesItem : kSecondsItem);
    } else {
        // The duration in seconds, then as intervals of the rate; the cases are one more.
        const double toSeconds[] = {0, 0.001, 1, 60, 3600};
        // Cases, unit 0, were dealt with above, so the clamp starts at 1; a unit beyond the table
        // is taken as hours.
        const int32_t unit = std::clamp(model->GetDurationUnit(), 1, 4);
        const double seconds = d * toSeconds[unit];
        double intervals = 0;
        switch (rateUnit) {
        case exp_CExperimentModel::kCasesPerSecond:
            intervals = seconds * r;
            break;
        case exp_CExperimentModel::kSecondsPerCase:
            intervals = seconds / r;
            break;
        case exp_CExperimentModel::kCasesPerMinute:
            // The rate counts per minute and the duration is in seconds, hence the division: 10
            // seconds at 30 cases per minute are 300 / 60 = 5 intervals, shown as 6 cases.
            intervals = seconds * r / 60;
            break;
        case exp_CExperimentModel::kMinutesPerCase:
            intervals = seconds / 60 / r;
            break;
        default:
            break;
        }
        // Rounding comes before the one is added: 10 seconds at 0.33 cases per second are 3.3
        // intervals, which round to 3 and show as 4 cases. An unknown rate unit leaves 0 intervals
        // and shows 1.
        number = FormatReal(std::round(intervals) + 1);
        word = Item(kFirstDurationUnitItem);
    }
    qel_CString text = Item(kEquivalentItem);
    ReplaceParamToken(text, 1, number);
    ReplaceParamToken(text, 2, word);
    return text;
}

void exp_CExperimentPanelView::RefreshDurationEquivalent()
{
    if (mImpl->equivalent != nullptr)
        mImpl->equivalent->SetText(FormatDurationEquivalent());
}

// Visibility is nested: the trigger's details need time mode with the trigger on, and the
// pre-trigger amount and unit need the pre-trigger on as well. Hidden controls keep their values.
// The status text, the replace box and the button are not touched here.
void exp_CExperimentPanelView::ShowControls()
{
    SImpl& d = *mImpl;
    exp_CExperimentModel* model = GetModel();
    if (d.button == nullptr || model == nullptr)
        return;
    const bool event = model->GetCollectMode() == exp_CExperimentModel::kEvent;
    const bool time = model->GetCollectMode() == exp_CExperimentModel::kTime;
    const bool trigger = time && model->GetTriggerOn() == 1;
    const bool pre = trigger && model->GetPreTriggerOn();
    for (qel_CView* view : {static_cast<qel_CView*>(d.photogate), static_cast<qel_CView*>(d.event),
                            static_cast<qel_CView*>(d.triggersLabel), static_cast<qel_CView*>(d.stateLabel)})
        view->SetShown(event);
    d.collect->SetShown(!event);
    for (qel_CView* view : {static_cast<qel_CView*>(d.group), static_cast<qel_CView*>(d.rate),
                            static_cast<qel_CView*>(d.rateUnit), static_cast<qel_CView*>(d.duration),
                            static_cast<qel_CView*>(d.durationUnit), static_cast<qel_CView*>(d.equivalent),
                            static_cast<qel_CView*>(d.trigger), static_cast<qel_CView*>(d.forLabel)})
        view->SetShown(time);
    for (qel_CView* view : {static_cast<qel_CView*>(d.triggerSource), static_cast<qel_CView*>(d.crossing),
                            static_cast<qel_CView*>(d.triggerValue), static_cast<qel_CView*>(d.triggerUnit),
                            static_cast<qel_CView*>(d.preTrigger)})
        view->SetShown(trigger);
    d.preTriggerAmount->SetShown(pre);
    d.preTriggerUnit->SetShown(pre);
}

// Takes over the timing that the started run really achieves, as the device may not manage what
// was asked. The alert comes after the refresh, so the fields behind it already show the new
// values.
void exp_CExperimentPanelView::AdoptDeviceTiming(bool withAlert)
{
    exp_CExperimentModel* model = GetModel();
    if (model == nullptr)
        return;
    model->AdoptActualParameters();
    // Adopting also sets the units to cases per second and seconds. The handler of the rate and
    // duration notifications updates just the two numbers, so the unit pop-ups need this refresh.
    RefreshAllControls();
    if (withAlert)
        qel_UAlerts::NoteAlertInWindow(GetPlatformWindow(),
                                       exp_CExperimentModel::GetMessageText(exp_CExperimentModel::kTimingResetMessage));
}

void exp_CExperimentPanelView::SizeChanged(const qel_CPoint& oldSize)
{
    vl_COriginPanelView::SizeChanged(oldSize);
    Layout();
}

// Places the controls from the top down, with top as the running position and row as the one
// inside the group box. It reads IsShown for the trigger rows, so they take no height while
// hidden. It ends by storing contentSize, which Draw and InvalidateStatusLine depend on.
void exp_CExperimentPanelView::Layout()
{
    SImpl& d = *mImpl;
    exp_CExperimentModel* model = GetModel();
    if (d.button == nullptr || model == nullptr)
        return;
    const double h = TextHeight();
    const double left = kGap;
    const double right = std::max(left, GetSize().x - kGap);
    // Leaves room for the heading that Draw writes at kGap from the top: with a text size of 12
    // the first control starts at 22.
    double top = kGap + h + kGap;
    const auto place = [](qel_CView* view, double x, double y, const qel_CPoint& size) {
        view->SetFrame(qel_CRect(x, y, x + size.x, y + size.y));
    };
    const auto statusHeight = [&](double width) {
        const qel_CPoint size = d.status->GetTextSize();
        // Estimates the wrapped lines from the width of the unwrapped text: 500 wide in a frame of
        // 200 gives 3 lines. An empty text or a width of 0 or less counts as one line, which also
        // avoids dividing by zero.
        const double lines = size.x > 0 && width > 0 ? std::ceil(size.x / width) : 1;
        return std::max(3 * h, lines * size.y + 8);
    };
    if (model->GetCollectMode() == exp_CExperimentModel::kEvent) {
        const qel_CPoint gate = PopupSize(*d.photogate);
        place(d.photogate, left, top, gate);
        d.triggersLabel->SetFrame(RowLabelFrame(left + gate.x + kGap, top, right, gate.y));
        top += gate.y + kGap;
        const qel_CPoint labelSize = d.stateLabel->GetTextSize();
        const qel_CPoint event = PopupSize(*d.event);
        d.stateLabel->SetFrame(RowLabelFrame(left, top, left + labelSize.x + kGap, event.y));
        place(d.event, left + labelSize.x + 2 * kGap, top, event);
        top += event.y + kGap;
        const double height = statusHeight(right - left - 2 * kGap);
        d.status->SetFrame(qel_CRect(left + kGap, top, right - kGap, top + height));
        top += height + kGap;
    } else {
        const double s = h + 6;
        const double width = d.collect->GetWidestTitleWidth() + 20;
        d.collect->SetFrame(qel_CRect(left, top, left + width, top + 2 * s));
        d.collect->SetButtonSpacing(s);
        // The status text stands beside the radio buttons and is three button rows high to their
        // two, so what follows moves down by 3 * s and not 2 * s.
        d.status->SetFrame(qel_CRect(left + width + kGap, top - kGap, right - kGap, top + 3 * s - kGap));
        top += 3 * s;
        if (model->GetCollectMode() == exp_CExperimentModel::kTime) {
            const double groupLeft = left + 20;
            const double groupTop = top;
            double row = groupTop + h + 10;
            const double inner = groupLeft + kGap;
            const double innerRight = right - kGap;
            const qel_CPoint field = qel_CEditFieldView::GetCharsSize(6);
            const qel_CPoint popup = PopupSize(*d.durationUnit);
            // The taller of field and pop-up sets the height, so that neither reaches into the
            // next row.
            const double rowHeight = std::max(field.y, popup.y);
            place(d.rate, inner, row, field);
            place(d.rateUnit, inner + field.x + kGap, row, PopupSize(*d.rateUnit));
            row += rowHeight + kGap;
            const double forWidth = qel_CGraphicsContext::MeasureStringOffscreen(
                                        std::string_view(Item(kForItem).c_str()), GetDefaultTextFont())
                                        .x;
            const double duraLeft = inner + forWidth + kGap;
            d.forLabel->SetFrame(RowLabelFrame(inner, row, duraLeft - 2, rowHeight));
            place(d.duration, duraLeft, row, field);
            place(d.durationUnit, duraLeft + field.x + kGap, row, popup);
            const double equivalentLeft = duraLeft + field.x + popup.x + 2 * kGap;
            d.equivalent->SetFrame(RowLabelFrame(equivalentLeft, row, innerRight, rowHeight));
            row += rowHeight + kGap;
            place(d.trigger, inner, row, d.trigger->GetPreferredSize());
            row += d.trigger->GetPreferredSize().y + kGap;
            // ShowControls has decided this beforehand; called the other way round, Layout would
            // keep a gap for hidden rows or leave newly shown ones where they were.
            if (d.triggerSource->IsShown()) {
                const double indent = inner + 20;
                const qel_CPoint source = PopupSize(*d.triggerSource);
                const qel_CPoint crossing = PopupSize(*d.crossing);
                place(d.triggerSource, indent, row, source);
                place(d.crossing, indent + source.x + kGap, row, crossing);
                const double valueLeft = indent + source.x + crossing.x + 2 * kGap;
                place(d.triggerValue, valueLeft, row, field);
                d.triggerUnit->SetFrame(RowLabelFrame(valueLeft + field.x + 2, row, innerRight, rowHeight));
                row += rowHeight + kGap;
                place(d.preTrigger, indent, row, d.preTrigger->GetPreferredSize());
                row += d.preTrigger->GetPreferredSize().y + kGap;
                if (d.preTriggerAmount->IsShown()) {
                    place(d.preTriggerAmount, inner + 40, row, field);
                    place(d.preTriggerUnit, inner + 40 + field.x + kGap, row, PopupSize(*d.preTriggerUnit));
                    row += rowHeight + kGap;
                }
            }
            // The box is framed after its rows because its bottom is the position they ended at.
            d.group->SetFrame(qel_CRect(groupLeft, groupTop, right, row));
            top = row + kGap;
        }
    }
    const qel_CPoint box = d.replace->GetPreferredSize();
    const qel_CPoint button = d.button->GetPreferredSize();
    double boxRight = left + box.x;
    double buttonLeft = right - 10 - button.x;
    // When the box and the button would meet, each starts from its side of the centre. In a panel
    // 200 wide, a box 110 wide ends at 115 and a button 80 wide starts at 105: the box is cut to
    // end at 95 and the button stays at 105.
    if (boxRight + kGap > buttonLeft - kGap) {
        const double centre = GetSize().x / 2;
        boxRight = centre - kGap;
        buttonLeft = centre + kGap;
    }
    d.replace->SetFrame(qel_CRect(left, top, boxRight, top + box.y));
    d.button->SetFrame(qel_CRect(buttonLeft, top, buttonLeft + button.x, top + button.y));
    d.contentSize = qel_CPoint(buttonLeft + button.x, top + button.y + kGap + h);
    Invalidate();
}

// Draws what is not a view of its own: the heading, the line with the number of cases and the
// progress bar. Their places come from contentSize, so Layout must have run for the current state.
void exp_CExperimentPanelView::Draw(qel_CCanvas& canvas)
{
    vl_COriginPanelView::Draw(canvas);
    SImpl& d = *mImpl;
    exp_CExperimentModel* model = GetModel();
    if (d.button == nullptr || model == nullptr)
        return;
    qel_CViewContext context(canvas, *this);
    const qel_CTextStyle& font = GetDefaultTextFont();
    const double h = TextHeight();
    const bool event = model->GetCollectMode() == exp_CExperimentModel::kEvent;
    // The string Item returns lives until the end of this statement, which is long enough for the
    // view of its characters passed to DrawString; kept in a variable, that view would dangle.
    context.DrawString(std::string_view(Item(event ? kCollectByEventItem : kCollectByItem).c_str()),
                       qel_CPoint(kGap, kGap), font, qel_CTextAlignment(), 1, GetPanelTextColours());
    qel_CString text;
    const double progress = model->GetStatusText(text);
    const double bottom = d.contentSize.y;
    if (model->GetRun() != nullptr && !text.empty())
        context.DrawString(std::string_view(text.c_str()), qel_CPoint(kGap, bottom), font,
                           qel_CTextAlignment(kAlignLeft, kAlignBottom), 1,
                           GetPanelTextColours());
    // The part done is NaN when it is unknown, and then neither frame nor bar is drawn. This is
    // separate from the text above, which needs a run.
    if (std::isfinite(progress)) {
        const qel_CRect frame(kGap, bottom + kGap, std::max(kGap + 2, d.contentSize.x), bottom + kGap + h);
        // Framed in black (flag 1 frames, 2 fills), the bar filled.
        context.DrawRect(frame, 1);
        const qel_CColor panel = GetPanelBackgroundColor();
        qel_CPenColors fill;
        InitPenColors(fill,
                      qel_CColor(static_cast<uint16_t>(panel.red / 2), static_cast<uint16_t>(panel.green / 2),
                                 static_cast<uint16_t>(panel.blue / 2)),
                      panel, kTransferCopy);
        // Limits the bar to its frame should the part done lie outside 0 to 1.
        const double fraction = std::clamp(progress, 0.0, 1.0);
        // Stays one unit inside the frame on each side: in a frame 202 wide, half done gives a bar
        // of (202 - 2) * 0.5 = 100.
        const qel_CRect bar(frame.left + 1, frame.top + 1, frame.left + 1 + (frame.GetWidth() - 2) * fraction,
                            frame.bottom - 1);
        if (bar.GetWidth() > 0)
            context.DrawRect(bar, 2, fill);
    }
}

// Covers the text line above contentSize.y and the progress bar below it, with one unit more for
// the frame's edge. The numbers repeat the places used in Draw, so the two have to be changed
// together.
void exp_CExperimentPanelView::InvalidateStatusLine()
{
    const double h = TextHeight();
    const double bottom = mImpl->contentSize.y;
    InvalidateRect(qel_CRect(0, bottom - h, GetSize().x, bottom + kGap + h + 1));
}

// Receives both directions of traffic: changes of the panel's controls, which go on to
// HandleControlChange, and changes of the model, which refresh the controls. The base class sees
// each notification first, and nothing more happens before the controls exist.
void exp_CExperimentPanelView::ReceiveNotification(qel_CNotification& notification)
{
    vl_COriginPanelView::ReceiveNotification(notification);
    SImpl& d = *mImpl;
    exp_CExperimentModel* model = GetModel();
    if (model == nullptr || d.button == nullptr)
        return;
    const qel_FourCC code = notification.GetCode();
    qel_MNotifier* sender = notification.GetSender();
    // Finds which control sent the notification. The view is cast to its notifier part before
    // comparing, as the two base parts of one object can have different addresses. 0 means that no
    // control of the list sent it, and the change is then ignored.
    const auto idOf = [&](qel_MNotifier* notifier) -> qel_FourCC {
        for (const qel_FourCC id :
             {kCollectID, kRateID, kRateUnitID, kDurationID, kDurationUnitID, kTriggerID, kTriggerSourceID, kCrossingID,
              kTriggerValueID, kPreTriggerID, kPreTriggerAmountID, kPreTriggerUnitID, kReplaceID, kPhotogateID,
              kEventID, kButtonID})
            if (qel_CView* view = GetControl(id); view != nullptr && dynamic_cast<qel_MNotifier*>(view) == notifier)
                return id;
        return 0;
    };
    if (code == kNotifyViewChanged || code == kPopupTextChanged) {
        if (const qel_FourCC id = idOf(sender); id != 0)
            HandleControlChange(id);
    } else if (code == kEditAccepted || code == kEditCancelled) {
        // Return, Enter or Tab and a cancelled edit end the editing alike. No value is read here:
        // an accepted one arrives separately as the field's view change.
        if (auto* field = dynamic_cast<qel_CEditFieldView*>(sender))
            field->EndEditing();
    } else if (code == kNotifyCollectModeChanged) {
        RefreshAllControls();
        RefreshStatusText(d.hasTarget);
        Layout();
    } else if (code == kNotifySetupRestored) {
        RefreshAllControls();
        RefreshStatusText(d.hasTarget);
        Layout();
    } else if (code == kNotifyRateChanged || code == kNotifyDurationChanged) {
        // The fields are set under the flag because the change came from the model: if they
        // announce it in turn, no second Undo step results from it.
        const bool wasUpdating = d.updating;
        d.updating = true;
        d.rate->SetRealValue(model->GetRate());
        d.duration->SetRealValue(model->GetDuration());
        d.updating = wasUpdating;
        RefreshDurationEquivalent();
    } else if (code == kGlobalNamesChanged || code == kNotifyExpSourcesChanged) {
        // A changed list or name of the sources touches three menus. The event pop-up depends on
        // the number of photogates, and Layout follows because the pop-ups' widths depend on their
        // items.
        RebuildPhotogateMenu();
        RefreshEventPopup();
        RebuildSourceMenu();
        Layout();
    } else if (code == kNotifyRunStateChanged) {
        RefreshButtonTitle();
        RefreshStatusText(d.hasTarget);
    } else if (code == kNotifyBatchEnded || code == kNotifyStatusDue || code == kNotifyKeyCollected) {
        InvalidateStatusLine();
    } else if (code == kNotifyTimingFarOff || code == kNotifyTimingNearly) {
        // Both cases take over the achieved timing; the user is told by an alert only when it is
        // far off.
        AdoptDeviceTiming(code == kNotifyTimingFarOff);
    } else if (code == kNotifyTriggerOnChanged) {
        const bool wasUpdating = d.updating;
        d.updating = true;
        d.trigger->SetValue(model->GetTriggerOn() == 1);
        d.updating = wasUpdating;
        // Turning the trigger on brings its source, crossing and value controls into view, so the
        // menus are refreshed first, then shown and placed.
        RebuildSourceMenu();
        RefreshCrossingPopup();
        ShowControls();
        Layout();
    }
    Invalidate();
}

// Registers the panel under the model's class id, so that an origin with that id gets this view.
// The pointer is declared with the base type, the one the registration is handed, though the
// object made is the template's.
void exp_RegisterExperimentPanel()
{
    std::unique_ptr<vl_COriginViewCreator> creator =
        std::make_unique<vl_LStdOriginViewCreator<exp_CExperimentModel, exp_CExperimentPanelView>>();
    RegisterOriginViewCreator(GetOriginViewCreatorRegistry(), exp_CExperimentModel::kClassID, creator);
}
