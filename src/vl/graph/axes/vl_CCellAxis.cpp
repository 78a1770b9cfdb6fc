/*
 * Answers cell and sub-cell queries by forwarding them to two outside engines, and turns what
 * those engines broadcast into one change notice for the axis's own receivers. Callers attach the
 * engines through the two setters; counts, iteration and reordering then go straight to the
 * engines, and nothing about the categories is cached here. The state is two non-owning pointers,
 * either of which may be null, and three drawing options. Queries therefore test the pointer first
 * and fall back to a single cell. Neither the engines nor the options are written to the layer.
 */
#include "vl_CCellAxis.h"

#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CNominalAnalysisEngine.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr qel_FourCC kNotifyCategoriesChanged = qel_FourChar("NMcc");
constexpr qel_FourCC kNotifyCategorySetChanged = qel_FourChar("CStC");
// The breakdown's category engine that splits each cell.
constexpr int32_t kSubCellSelector = 3;

} // namespace

struct vl_CCellAxis::SImpl {
    vl_CNominalAnalysisEngine* nominal = nullptr;
    vl_CBreakdownAnalysisEngine* breakdown = nullptr;
    bool tickOption = true;
    bool labelOption = true;
    bool groupOption = false;
};

std::unique_ptr<vl_CAxis> vl_CCellAxis::Create(const void* /*context*/)
{
    return std::make_unique<vl_CCellAxis>(-1);
}

vl_CCellAxis::vl_CCellAxis(int32_t axisIndex) : vl_CAxis(axisIndex), mImpl(std::make_unique<SImpl>()) {}

// Defaulted here because deleting the unique_ptr needs the complete SImpl, which the header only
// declares.
vl_CCellAxis::~vl_CCellAxis() = default;

void vl_CCellAxis::ResetDisplayState()
{
    vl_CAxis::ResetDisplayState();
    mImpl->tickOption = true;
    mImpl->labelOption = true;
    mImpl->groupOption = false;
}

void vl_CCellAxis::SetNominalEngine(vl_CNominalAnalysisEngine* engine)
{
    mImpl->nominal = engine;
    // The dying notice marks a full registration, so setting the same engine twice does not listen
    // twice. 'NMcc' could not serve as the mark: the engine may already be heard for it as the
    // breakdown's sub-cell engine.
    if (engine != nullptr && !engine->HasReceiver(this, kNotifyNotifierDying)) {
        ListenTo(engine, kNotifyNotifierDying);
        ListenTo(engine, kNotifyCategoriesChanged);
        ListenTo(engine, kNotifyCategorySetChanged);
    }
}

vl_CNominalAnalysisEngine* vl_CCellAxis::SubCellEngine() const
{
    return mImpl->breakdown == nullptr ? nullptr : mImpl->breakdown->GetCategoryEngine(kSubCellSelector);
}

void vl_CCellAxis::SetBreakdownEngine(vl_CBreakdownAnalysisEngine* engine)
{
    if (mImpl->breakdown != nullptr) {
        // Must run before the pointer changes, since SubCellEngine() goes through the old
        // breakdown. A sub-cell engine that also supplies the cells stays connected, or the axis
        // would no longer hear its own categories change.
        if (vl_CNominalAnalysisEngine* sub = SubCellEngine(); sub != nullptr && sub != mImpl->nominal)
            StopListening(sub);
        StopListening(mImpl->breakdown);
    }
    mImpl->breakdown = engine;
    if (engine != nullptr && !engine->HasReceiver(this, kNotifyNotifierDying)) {
        ListenTo(engine, kNotifyNotifierDying);
        vl_CNominalAnalysisEngine* sub = SubCellEngine();
        // Tested for 'NMcc' because that is what is registered here; an engine that also supplies
        // the cells already has it.
        if (sub != nullptr && !sub->HasReceiver(this, kNotifyCategoriesChanged)) {
            ListenTo(sub, kNotifyCategoriesChanged);
            ListenTo(sub, kNotifyCategorySetChanged);
        }
    }
}

void vl_CCellAxis::ReceiveNotification(qel_CNotification& notification)
{
    // The pointers are cleared before the notice goes out, so a receiver that queries the axis in
    // response gets the answers for no engine.
    if (notification.GetCode() == kNotifyNotifierDying) {
        qel_MNotifier* sender = notification.GetSender();
        if (sender == static_cast<qel_MNotifier*>(mImpl->nominal))
            mImpl->nominal = nullptr;
        if (sender == static_cast<qel_MNotifier*>(mImpl->breakdown))
            mImpl->breakdown = nullptr;
    }
    Notify(kNotifyAxisChanged);
}

void vl_CCellAxis::AnimateGrowth()
{
    if (GetScaleFactor() >= 1.0)
        return;
    using Clock = std::chrono::steady_clock;
    // Dividing by 10.0 gives 0, 0.1 and so on up to exactly 1.0, so a full run ends at full size.
    for (int step = 0; step <= 10; ++step) {
        const Clock::time_point start = Clock::now();
        SetScaleFactor(step / 10.0, true);
        Notify(kNotifyAxisGrowthFrame);
        if (Clock::now() - start > std::chrono::milliseconds(250)) {
            SetScaleFactor(1.0, true);
            return;
        }
    }
}

vl_CNominalAnalysisEngine* vl_CCellAxis::GetNominalEngine() const
{
    return mImpl->nominal;
}

vl_CBreakdownAnalysisEngine* vl_CCellAxis::GetBreakdownEngine() const
{
    return mImpl->breakdown;
}

int32_t vl_CCellAxis::GetCellCount() const
{
    if (mImpl->nominal == nullptr)
        return 1;
    // An engine with no categories still gives one cell; HasCategories() tells that case from a
    // real single category.
    return std::max(mImpl->nominal->GetCategoryCount(), 1);
}

int32_t vl_CCellAxis::GetLastCellIndex() const
{
    if (mImpl->nominal == nullptr)
        return 0;
    // Five categories give 4; none gives -1, raised to 0 so that the index stays usable.
    return std::max(mImpl->nominal->GetCategoryCount() - 1, 0);
}

bool vl_CCellAxis::HasCategories() const
{
    return mImpl->nominal != nullptr && mImpl->nominal->GetCategoryCount() > 0;
}

int32_t vl_CCellAxis::GetSubCellCount() const
{
    vl_CNominalAnalysisEngine* sub = SubCellEngine();
    return sub == nullptr ? 1 : std::max(sub->GetCategoryCount(), 1);
}

void vl_CCellAxis::DoToEachCell(vl_UNominal::CDoToEachCategoryFunc& func) const
{
    if (mImpl->nominal == nullptr) {
        const vl_SNominalCategory none;
        func(0, none, 0, 0);
        return;
    }
    mImpl->nominal->DoToEachCategory(func);
}

void vl_CCellAxis::DoToEachSubCell(vl_UNominal::CDoToEachCategoryFunc& func) const
{
    vl_CNominalAnalysisEngine* sub = SubCellEngine();
    if (sub == nullptr) {
        const vl_SNominalCategory none;
        func(0, none, 0, 0);
        return;
    }
    sub->DoToEachCategory(func);
}

void vl_CCellAxis::GetCellAttributeName(qel_CString& name) const
{
    // Cleared first so that a name left in the caller's string does not survive when there are no
    // categories.
    name.clear();
    if (HasCategories())
        mImpl->nominal->GetAttributeName(0, name);
}

void vl_CCellAxis::MoveCell(int32_t from, int32_t to)
{
    if (mImpl->nominal != nullptr)
        mImpl->nominal->MoveCategory(from, to);
}

void vl_CCellAxis::SetCellOrder(const std::vector<int32_t>& order)
{
    if (mImpl->nominal != nullptr)
        mImpl->nominal->SetCategoryOrder(order);
}

bool vl_CCellAxis::GetCellTickOption() const
{
    return mImpl->tickOption;
}

bool vl_CCellAxis::GetCellLabelOption() const
{
    return mImpl->labelOption;
}

bool vl_CCellAxis::GetCellGroupOption() const
{
    return mImpl->groupOption;
}

void vl_CCellAxis::SetCellTickOption(bool on)
{
    // Stored and broadcast even when the value is the same; the two setters below do likewise.
    mImpl->tickOption = on;
    Notify(kNotifyAxisChanged);
}

void vl_CCellAxis::SetCellLabelOption(bool on)
{
    mImpl->labelOption = on;
    Notify(kNotifyAxisChanged);
}

void vl_CCellAxis::SetCellGroupOption(bool on)
{
    mImpl->groupOption = on;
    Notify(kNotifyAxisChanged);
}

void vl_CCellAxis::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(0);
}

void vl_CCellAxis::ReadLayer(qel_CReadStream& stream)
{
    // Each skipped value costs four bytes of the layer, so a false count ends with the
    // layer.
    const int32_t count = stream.ReadInt32();
    // A zero or negative count skips nothing.
    for (int32_t i = 0; i < count; ++i)
        stream.ReadInt32();
}
