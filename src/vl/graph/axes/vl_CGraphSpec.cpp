/*
 * Keeps a graph's point-size multiplier, its gridline switches and two lazily filled caches of
 * point symbols. The text scale is copied from the preferences; a notification refreshes the copy
 * and empties the caches, so the next GetPointSymbol builds at the new diameter. SaveDiameters and
 * RestoreDiameters enclose drawing that resizes the cached symbols.
 */
#include "vl_CGraphSpec.h"

#include "qel_CReadStream.h"
#include "qel_CShape.h"
#include "qel_CWriteStream.h"
#include "vl_CAppPreferences.h"
#include "vl_CAxisOperandNameHelper.h"
#include "vl_COperand.h"
#include "vl_CPlotSpec.h"

#include <vector>

struct vl_CGraphSpec::SImpl {
    explicit SImpl(vl_CAppPreferences& prefs) : preferences(prefs) {}

    vl_CAppPreferences& preferences;
    // Sort priorities of the graph's operands in the operand list.
    vl_CGTZeroOperand pointSize{"", "", false, 2};
    vl_COperand showXGridlines{4, true};
    vl_COperand showYGridlines{4, true};
    // Changed only by UpdateScale, which the constructor calls before any symbol can be requested.
    double scale = 1.0;
    // Indexed by slot; a null entry is a symbol not yet made or since discarded.
    std::vector<std::unique_ptr<qel_CShape>> plainSymbols;
    std::vector<std::unique_ptr<qel_CShape>> selectedSymbols;
    // Empty until the first SaveDiameters, which RestoreDiameters takes to mean that there is
    // nothing to put back.
    std::vector<double> savedPlainDiameters;
    std::vector<double> savedSelectedDiameters;
};

namespace {

void InitGridlineOperand(vl_COperand& operand, int32_t nameItem)
{
    vl_CAxisOperandNameHelper::SetOperandNames(vl_CGraphSpec::kOperandNameList, nameItem, operand);
    operand.SetBooleanRequired(true);
    vl_CDataElement value;
    value.SetBoolean(false);
    operand.StoreValue(value);
}

} // namespace

vl_CGraphSpec::vl_CGraphSpec() : vl_CGraphSpec(GetAppPreferences()) {}

vl_CGraphSpec::vl_CGraphSpec(vl_CAppPreferences& preferences) : mImpl(std::make_unique<SImpl>(preferences))
{
    vl_CAxisOperandNameHelper::SetOperandNames(kOperandNameList, 1, mImpl->pointSize);
    InitGridlineOperand(mImpl->showXGridlines, 3);
    InitGridlineOperand(mImpl->showYGridlines, 5);
    // The size and scale are set before listening begins, so this setup does not come back through
    // ReceiveNotification.
    mImpl->pointSize.SetNumericValue(vl_CPlotSpec::GetShared().GetDefaultPointSize());
    UpdateScale();
    ListenTo(&mImpl->pointSize, kNotifyValueChanged);
    ListenTo(&preferences, vl_CAppPreferences::kChangedMessage);
}

// Defined here because destroying the unique_ptr needs the complete SImpl.
vl_CGraphSpec::~vl_CGraphSpec() = default;

vl_COperand& vl_CGraphSpec::GetPointSizeOperand() { return mImpl->pointSize; }
vl_COperand& vl_CGraphSpec::GetShowXGridlinesOperand() { return mImpl->showXGridlines; }
vl_COperand& vl_CGraphSpec::GetShowYGridlinesOperand() { return mImpl->showYGridlines; }
bool vl_CGraphSpec::ShowXGridlines() const { return mImpl->showXGridlines.GetValue().GetBoolean(); }
bool vl_CGraphSpec::ShowYGridlines() const { return mImpl->showYGridlines.GetValue().GetBoolean(); }
double vl_CGraphSpec::GetTextScale() const { return mImpl->scale; }

// A multiplier of 5 with a text scale of 2 gives a diameter of 10.
double vl_CGraphSpec::GetPointDiameter() const { return mImpl->pointSize.GetNumericValue() * mImpl->scale; }

void vl_CGraphSpec::ResetPointSize()
{
    // The caches are not touched here: a changed value returns as a notification, and that
    // discards the symbols.
    mImpl->pointSize.SetNumericValue(vl_CPlotSpec::GetShared().GetDefaultPointSize());
}

qel_CShape& vl_CGraphSpec::GetPointSymbol(int32_t index, bool selected)
{
    // Index -1 lands in slot 20. Index 25 keeps a slot of its own, although it is drawn as symbol
    // 4.
    constexpr int32_t kCount = vl_CPlotSpec::kSymbolCount;
    // A negative index names the same symbol as its remainder, which is where it is kept.
    const size_t slot = static_cast<size_t>(index >= 0 ? index : (index % kCount + kCount) % kCount);
    auto& cache = selected ? mImpl->selectedSymbols : mImpl->plainSymbols;
    // Growing the vector moves the owning pointers, not the shapes, so references handed out
    // earlier stay valid.
    if (cache.size() <= slot)
        cache.resize(slot + 1);
    if (cache[slot] == nullptr)
        cache[slot] = vl_CPlotSpec::GetShared().MakePointSymbol(index, GetPointDiameter(), selected);
    return *cache[slot];
}

void vl_CGraphSpec::DiscardSymbols()
{
    // Deletes the shapes, so a reference from GetPointSymbol must not be kept across this call.
    for (auto* cache : {&mImpl->plainSymbols, &mImpl->selectedSymbols}) {
        for (auto& symbol : *cache)
            symbol.reset();
    }
}

int32_t vl_CGraphSpec::GetSymbolCacheSize(bool selected) const
{
    return static_cast<int32_t>((selected ? mImpl->selectedSymbols : mImpl->plainSymbols).size());
}

namespace {

// A shape without the diameter interface reports 0; RestoreDiameters skips it through the same
// cast, so that 0 is never applied.
double DiameterOf(const qel_CShape& shape)
{
    const auto* sized = dynamic_cast<const qel_MShapeWithDiameter*>(&shape);
    return sized != nullptr ? sized->GetDiameter() : 0.0;
}

} // namespace

void vl_CGraphSpec::SaveDiameters()
{
    mImpl->savedPlainDiameters.assign(vl_CPlotSpec::kSymbolCount, 0.0);
    mImpl->savedSelectedDiameters.assign(vl_CPlotSpec::kSymbolCount, 0.0);
    // Records whatever diameter each symbol has at this moment, so it must run before a view
    // starts resizing them.
    for (int32_t i = 0; i < vl_CPlotSpec::kSymbolCount; ++i) {
        mImpl->savedSelectedDiameters[static_cast<size_t>(i)] = DiameterOf(GetPointSymbol(i, true));
        mImpl->savedPlainDiameters[static_cast<size_t>(i)] = DiameterOf(GetPointSymbol(i, false));
    }
}

void vl_CGraphSpec::RestoreDiameters()
{
    const auto restore = [](std::vector<std::unique_ptr<qel_CShape>>& cache, const std::vector<double>& saved) {
        if (saved.empty())
            return;
        // An entry past the 21 symbols shows the symbol of its remainder.
        for (size_t i = 0; i < cache.size(); ++i) {
            // The cast of an empty slot gives null, so slots without a symbol are passed over.
            // Entry 25 takes saved diameter 4.
            if (auto* sized = dynamic_cast<qel_MShapeWithDiameter*>(cache[i].get()))
                sized->SetDiameter(saved[i % saved.size()]);
        }
    };
    restore(mImpl->plainSymbols, mImpl->savedPlainDiameters);
    restore(mImpl->selectedSymbols, mImpl->savedSelectedDiameters);
}

bool vl_CGraphSpec::PutsInterceptFirst() const { return mImpl->preferences.GetLinearEquationForm() != 0; }

void vl_CGraphSpec::UpdateScale() { mImpl->scale = mImpl->preferences.GetTextScale(); }

void vl_CGraphSpec::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    // The scale is refreshed before the symbols go, so one requested afterwards has the new
    // diameter. Any preference change discards them, even one that leaves the text scale as it
    // was.
    if (code == kNotifyValueChanged || code == vl_CAppPreferences::kChangedMessage) {
        UpdateScale();
        DiscardSymbols();
    }
}

// The 2 covers the gridline bytes that WriteLayer adds after the multiplier; the two methods must
// change together.
int32_t vl_CGraphSpec::GetLayerSize() const { return mImpl->pointSize.GetStreamedSize() + 2; }

void vl_CGraphSpec::WriteLayer(qel_CWriteStream& stream) const
{
    mImpl->pointSize.Write(stream);
    stream.WriteBool(ShowXGridlines());
    stream.WriteBool(ShowYGridlines());
}

void vl_CGraphSpec::ReadLayer(qel_CReadStream& stream)
{
    // The reading order must match WriteLayer: multiplier, x gridlines, y gridlines.
    mImpl->pointSize.Read(stream);
    const bool x = stream.ReadBool();
    mImpl->showXGridlines.SetBooleanValue(x);
    const bool y = stream.ReadBool();
    mImpl->showYGridlines.SetBooleanValue(y);
}
