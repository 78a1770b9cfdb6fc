/*
 * Holds the state common to graph axes in a private struct and turns changes to it into notifier
 * codes. Setters store the new value before they broadcast, so a receiver that queries the axis
 * sees the new state. The lock has no field of its own: it is the inverse of the AutoRescale
 * operand. Exponent and format are tied together, since an exponent is accepted only while the
 * format is 0. Reading first resets the options, then the layer reader overwrites those that are
 * stored. The bounds watches form a chain shared by all axes.
 */
#include "vl_CAxis.h"

#include "vl_COperand.h"

#include <utility>

struct vl_CAxis::SImpl {
    double scaleFactor = 0.0;
    qel_CString label;
    bool customLabel = false;
    int32_t axisIndex = -1;
    vl_COperand autoRescale;
    bool linked = false;
    bool linkSelected = false;
    // Stays 0 while format is nonzero: SetFormat clears it first and SetExponent then refuses
    // changes.
    int32_t exponent = 0;
    int32_t format = 0;
};

namespace {

void StoreBoolean(vl_COperand& operand, bool b)
{
    vl_CDataElement value;
    value.SetBoolean(b);
    operand.StoreValue(value);
}

} // namespace

vl_CAxis::vl_CAxis(int32_t axisIndex) : mImpl(std::make_unique<SImpl>())
{
    mImpl->axisIndex = axisIndex;
    mImpl->autoRescale.SetBooleanRequired(true);
    StoreBoolean(mImpl->autoRescale, true);
    // Listening starts after the initial value is stored, so the constructor's own store does not
    // reach the axis as a change.
    ListenTo(&mImpl->autoRescale, kNotifyValueChanged);
}

vl_CAxis::~vl_CAxis() = default;

namespace {
// The innermost living watch, or null; each watch keeps the one it displaced in mOuter.
vl_CAxis::CBoundsWatch* gBoundsWatch = nullptr;
} // namespace

vl_CAxis::CBoundsWatch::CBoundsWatch(std::function<void()> action) : mAction(std::move(action)), mOuter(gBoundsWatch)
{
    gBoundsWatch = this;
}

// Restores the displaced watch, so watches must be destroyed in the reverse order of their
// creation, as scoped locals are.
vl_CAxis::CBoundsWatch::~CBoundsWatch() { gBoundsWatch = mOuter; }

void vl_CAxis::CBoundsWatch::BoundsAboutToChange()
{
    // A watch whose action has run still hides the outer one until it is destroyed; the outer
    // action is not run in its place.
    if (gBoundsWatch == nullptr || !gBoundsWatch->mAction)
        return;
    // Taken first: the action may change bounds itself.
    const std::function<void()> action = std::move(gBoundsWatch->mAction);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly to keep a
    // nested or later call from running the action again.
    gBoundsWatch->mAction = nullptr;
    action();
}

void vl_CAxis::Read(qel_CReadStream& stream)
{
    mImpl->autoRescale.SetBooleanRequired(true);
    StoreBoolean(mImpl->autoRescale, true);
    mImpl->linked = false;
    mImpl->linkSelected = false;
    mImpl->exponent = 0;
    // Must be 0 before the layers are read, or SetExponent in ReadLayer would drop the stored
    // exponent.
    mImpl->format = 0;
    qel_MStreamable::Read(stream);
}

void vl_CAxis::SetAxisIndex(int32_t index)
{
    if (index == mImpl->axisIndex)
        return;
    mImpl->axisIndex = index;
    // The subclass hook runs before the broadcast, so receivers find the subclass already adjusted
    // to the new index.
    AxisIndexChanged(index);
    Notify(kNotifyAxisIndexChanged);
}

void vl_CAxis::StoreAxisIndex(int32_t index)
{
    mImpl->axisIndex = index;
}

void vl_CAxis::ResetDisplayState()
{
    mImpl->customLabel = false;
}

void vl_CAxis::SetFormat(int32_t format)
{
    if (format == mImpl->format)
        return;
    // Has to come before the format is stored, because SetExponent does nothing once the format is
    // nonzero. Going from format 0 with exponent 3 to format 1 broadcasts 'avmc' for exponent 0,
    // then 'AXfc'.
    if (format != 0)
        SetExponent(0);
    mImpl->format = format;
    Notify(kNotifyAxisFormatChanged);
}

double vl_CAxis::GetScaleFactor() const
{
    return mImpl->scaleFactor;
}

void vl_CAxis::SetScaleFactor(double factor, bool notify)
{
    // Stored without a comparison: with notify set, even an equal factor broadcasts.
    mImpl->scaleFactor = factor;
    if (notify)
        Notify(kNotifyAxisChanged);
}

const qel_CString& vl_CAxis::GetLabelText() const
{
    return mImpl->label;
}

void vl_CAxis::SetDefaultLabel(const qel_CString& label)
{
    if (!mImpl->customLabel)
        SetLabel(label);
}

void vl_CAxis::SetLabel(const qel_CString& label)
{
    // The custom flag is left alone here; a caller that sets a user's title must also call
    // SetCustomLabelFlag, or the next default title replaces it.
    if (label == mImpl->label)
        return;
    mImpl->label = label;
    Notify(kNotifyAxisChanged);
}

bool vl_CAxis::HasCustomLabel() const
{
    return mImpl->customLabel;
}

void vl_CAxis::SetCustomLabelFlag(bool custom)
{
    mImpl->customLabel = custom;
}

int32_t vl_CAxis::GetAxisIndex() const
{
    return mImpl->axisIndex;
}

bool vl_CAxis::IsLocked() const
{
    return !mImpl->autoRescale.GetValue().GetBoolean();
}

vl_COperand& vl_CAxis::GetAutoRescaleOperand() const
{
    return mImpl->autoRescale;
}

bool vl_CAxis::IsLinked() const
{
    return mImpl->linked;
}

void vl_CAxis::SetLinked(bool linked)
{
    if (linked == mImpl->linked)
        return;
    mImpl->linked = linked;
    Notify(kNotifyAxisLinkedChanged);
}

bool vl_CAxis::IsLinkSelected() const
{
    return mImpl->linkSelected;
}

void vl_CAxis::SetLinkSelected(bool selected)
{
    if (selected == mImpl->linkSelected)
        return;
    mImpl->linkSelected = selected;
    Notify(kNotifyAxisLinkSelectionChanged);
}

int32_t vl_CAxis::GetExponent() const
{
    return mImpl->exponent;
}

void vl_CAxis::SetExponent(int32_t exponent)
{
    if (exponent == mImpl->exponent || mImpl->format != 0)
        return;
    mImpl->exponent = exponent;
    CAxisNotification notification(mImpl->axisIndex);
    Broadcast(notification);
}

int32_t vl_CAxis::GetFormat() const
{
    return mImpl->format;
}

int32_t vl_CAxis::GetLayerSize() const
{
    // The 18 bytes are the scale factor (8), axis index (4), locked and linked bytes (1 each) and
    // exponent (4); keep this in step with WriteLayer.
    return qel_CString().GetStreamedSize() + mImpl->label.GetStreamedSize() + 18;
}

void vl_CAxis::WriteLayer(qel_CWriteStream& stream) const
{
    qel_CString().WriteToStream(stream);
    mImpl->label.WriteToStream(stream);
    stream.WriteDouble(mImpl->scaleFactor);
    stream.WriteInt32(mImpl->axisIndex);
    // Link selection and format are not written, so a read axis has the values Read gave them.
    stream.WriteBool(IsLocked());
    stream.WriteBool(mImpl->linked);
    stream.WriteInt32(mImpl->exponent);
}

void vl_CAxis::ReadLayer(qel_CReadStream& stream)
{
    // Each field is stored as soon as it is read: a layer cut short keeps the rest.
    qel_CString ignored;
    // Both strings are consumed only to reach the scale factor; the current title stays.
    ignored.ReadFromStream(stream);
    ignored.ReadFromStream(stream);
    mImpl->scaleFactor = stream.ReadDouble();
    // Views and the graph index their tables by it: an index no graph has reads as not
    // placed.
    const int32_t index = stream.ReadInt32();
    // Set directly, without AxisIndexChanged or 'AXpc'. An index of 255 is kept, 256 becomes -1.
    mImpl->axisIndex = (index >= -1 && index <= kMaxStoredAxisIndex) ? index : -1;
    const bool locked = stream.ReadUInt8() != 0;
    if (locked != IsLocked()) {
        // The byte holds the lock, the operand its opposite: a stored 1 turns AutoRescale false.
        StoreBoolean(mImpl->autoRescale, !locked);
        Notify(kNotifyAxisLockChanged);
    }
    const bool linked = stream.ReadUInt8() != 0;
    if (linked != mImpl->linked) {
        mImpl->linked = linked;
        Notify(kNotifyAxisLinkedChanged);
    }
    // Comes after the index, which the 'avmc' notification carries.
    SetExponent(stream.ReadInt32());
}

void vl_CAxisArchiver::Register(qel_FourCC id, Creator creator)
{
    Archiver::Instance().Register(id, creator);
}

bool vl_CAxisArchiver::IsRegistered(qel_FourCC id)
{
    return Archiver::Instance().IsRegistered(id);
}

void vl_CAxisArchiver::Write(qel_CWriteStream& stream, const vl_CAxis& axis)
{
    Archiver::Instance().WriteObject(stream, axis);
}

int32_t vl_CAxisArchiver::GetSize(const vl_CAxis& axis)
{
    return Archiver::Instance().GetObjectSize(axis);
}

std::unique_ptr<vl_CAxis> vl_CAxisArchiver::Read(qel_CReadStream& stream)
{
    return Archiver::Instance().ReadObject(stream);
}
