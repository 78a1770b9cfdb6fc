/*
 * Keeps a graph's point size and gridline switches as operands, so that they can be changed from
 * outside like other named values. The text scale is cached from the preferences and refreshed by
 * notifications, and the point diameter is worked out from it on request. The saved layer holds
 * the operands' values but not the scale, which belongs to the preferences.
 */
#include "vl_CGraphSpec.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CAppPreferences.h"
#include "vl_CAxisOperandNameHelper.h"
#include "vl_COperand.h"

struct vl_CGraphSpec::SImpl {
    explicit SImpl(vl_CAppPreferences& prefs) : preferences(prefs) {}

    vl_CAppPreferences& preferences;
    // Sort priorities of the graph's operands in the operand list.
    vl_CGTZeroOperand pointSize{"", "", false, 2};
    vl_COperand showXGridlines{4, true};
    vl_COperand showYGridlines{4, true};
    double scale = 1.0;
};

namespace {

void InitGridlineOperand(vl_COperand& operand, int32_t nameItem)
{
    vl_CAxisOperandNameHelper::SetOperandNames(vl_CGraphSpec::kOperandNameList, nameItem, operand);
    // The operand is made boolean before its first value is stored; gridlines start switched off.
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
    mImpl->pointSize.SetNumericValue(kDefaultPointSize);
    // The default size and the scale are in place before listening starts, so construction does
    // not trigger this object's own notification handling.
    UpdateScale();
    ListenTo(&mImpl->pointSize, kNotifyValueChanged);
    ListenTo(&preferences, vl_CAppPreferences::kChangedMessage);
}

// Defined here because destroying the unique_ptr needs the complete SImpl.
vl_CGraphSpec::~vl_CGraphSpec() = default;

vl_COperand& vl_CGraphSpec::GetPointSizeOperand() const { return mImpl->pointSize; }
vl_COperand& vl_CGraphSpec::GetShowXGridlinesOperand() const { return mImpl->showXGridlines; }
vl_COperand& vl_CGraphSpec::GetShowYGridlinesOperand() const { return mImpl->showYGridlines; }
bool vl_CGraphSpec::ShowXGridlines() const { return mImpl->showXGridlines.GetValue().GetBoolean(); }
bool vl_CGraphSpec::ShowYGridlines() const { return mImpl->showYGridlines.GetValue().GetBoolean(); }
double vl_CGraphSpec::GetTextScale() const { return mImpl->scale; }

// A multiplier of 5 at a text scale of 2 gives a diameter of 10.
double vl_CGraphSpec::GetPointDiameter() const { return mImpl->pointSize.GetNumericValue() * mImpl->scale; }

void vl_CGraphSpec::ResetPointSize() { mImpl->pointSize.SetNumericValue(kDefaultPointSize); }

void vl_CGraphSpec::UpdateScale() { mImpl->scale = mImpl->preferences.GetTextScale(); }

void vl_CGraphSpec::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyValueChanged || code == vl_CAppPreferences::kChangedMessage)
        UpdateScale();
}

// The 2 stands for the two gridline bytes, so this sum must change together with WriteLayer.
int32_t vl_CGraphSpec::GetLayerSize() const { return mImpl->pointSize.GetStreamedSize() + 2; }

void vl_CGraphSpec::WriteLayer(qel_CWriteStream& stream) const
{
    mImpl->pointSize.Write(stream);
    stream.WriteBool(ShowXGridlines());
    stream.WriteBool(ShowYGridlines());
}

void vl_CGraphSpec::ReadLayer(qel_CReadStream& stream)
{
    mImpl->pointSize.Read(stream);
    // The reads follow the order of WriteLayer, x before y; swapping them would exchange the two
    // settings.
    const bool x = stream.ReadBool();
    mImpl->showXGridlines.SetBooleanValue(x);
    const bool y = stream.ReadBool();
    mImpl->showYGridlines.SetBooleanValue(y);
}
