/*
 * Models a meter whose value comes from a sensor through its meter info, which holds the
 * interface, source and channel. Being on the page drives it: RegisterGlobal starts the updates,
 * Update reads a value, and UnregisterGlobal stops them and gives the channel up. A change to
 * another channel, whether found while reading, set by the device or claimed from an arrival,
 * refits format and axis through FitToSensor and then posts 'MSAC'.
 */
#include "vl_CMeterModel.h"

#include "qel_CPropertyList.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UFormatProperties.h"
#include "qel_UStringLists.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFormulaValue.h"
#include "vl_CMeterInfoStreamable.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_CMeterSource.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_COperandUpdaterTask.h"
#include "vl_UResourceIDs.h"

#include <limits>

namespace {

constexpr int16_t kDefaultNames = vl_UResourceIDs::kValueObjectTitlesList;
constexpr int32_t kMeterNameItem = 2;
constexpr double kReadingsPerSecond = 2;

qel_CString DefaultName() { return qel_CStringListItem(kDefaultNames, kMeterNameItem).GetString(); }

} // namespace

vl_CMeterModel::vl_CMeterModel(bdl_MComponentOwner* owner)
    : vl_CValueObjectModel(owner, DefaultName(), std::numeric_limits<double>::quiet_NaN(), false),
      mInfo(std::make_unique<vl_CMeterInfoStreamable>())
{
    // The value starts as NaN, meaning no reading yet, and is closed to typing and formulas
    // because readings are its source.
    vl_CFormulaValue& value = GetFormulaValue();
    value.SetEditable(false);
    value.SetAcceptsFormula(false);
    GetMaxUpdatesOperand().SetNumericValue(kReadingsPerSecond);
}

vl_CMeterModel::~vl_CMeterModel()
{
    // The interface may keep the meter to rename it: it must forget it now.
    if (vl_CMeterInterface* interface = mInfo->GetInterface())
        interface->ReleaseChannel(*this);
}

bool vl_CMeterModel::CanDrag() const { return false; }

void vl_CMeterModel::Update()
{
    // A copy, not a reference: ReadValue may change the channel in the meter info, and the
    // comparison needs the old one.
    const vl_SSensorChannel before = mInfo->GetChannel();
    vl_CDataElement reading;
    mInfo->ReadValue(*this, reading);
    if (!mInfo->GetChannel().IsSameChannel(before)) {
        FitToSensor();
        Notify(kNotifyMeterSlotChanged);
    }
    // Set after the fit, so a reading from a new channel meets the format and bounds of its own
    // sensor.
    GetFormulaValue().SetValue(reading);
}

void vl_CMeterModel::UnregisterGlobal()
{
    // Updating stops first, so that no further reading is asked for once the channel is released.
    // The channel is then cleared in the info directly, which avoids the refit and 'MSAC' of
    // SetChannel; interface and source are not reset here.
    StopUpdating();
    if (vl_CMeterInterface* interface = mInfo->GetInterface())
        interface->ReleaseChannel(*this);
    mInfo->SetChannel(vl_SSensorChannel());
    vl_CValueObjectModel::UnregisterGlobal();
}

void vl_CMeterModel::RegisterGlobal()
{
    vl_CValueObjectModel::RegisterGlobal();
    StartUpdating();
}

void vl_CMeterModel::UpdateOperandLists()
{
    vl_COperandList& list = GetOperandList();
    list.AddOperandIfMissing(GetFormulaValue());
    list.AddOperandIfMissing(GetLinearAxis().GetLowerOperand());
    list.AddOperandIfMissing(GetLinearAxis().GetUpperOperand());
}

void vl_CMeterModel::GetName(qel_CString& name) const { name = GetFormulaValue().GetName(); }

void vl_CMeterModel::SetName(const qel_CString& name)
{
    GetFormulaValue().SetName(name);
    RefreshOwnerReference();
}

void vl_CMeterModel::SetChannel(const vl_SSensorChannel& channel)
{
    // Compared before the info is overwritten. A channel with the same number and name but another
    // sensor number is still stored, yet causes no refit and no 'MSAC'.
    const bool sameChannel = channel.IsSameChannel(mInfo->GetChannel());
    mInfo->SetChannel(channel);
    if (sameChannel)
        return;
    FitToSensor();
    Notify(kNotifyMeterSlotChanged);
}

void vl_CMeterModel::SetSource(vl_CMeterSource* source)
{
    mInfo->SetSource(source);
    // Without a source the meter keeps its present name and the saved source name.
    if (source == nullptr)
        return;
    // The source names itself from now on.
    mInfo->SetSavedSourceName("");
    SetUniqueName(source->GetMeterName(), "");
}

bool vl_CMeterModel::TakeSourceOnChannel(const vl_CMeterSource& source, const vl_SSensorChannel& channel)
{
    if (mInfo->GetSource() == nullptr || mInfo->GetSource()->GetName() != source.GetName())
        return false;
    // A bound meter is only compared, not moved: one on channel 1 answers false to channel 2, and
    // true to channel 1 with nothing changed.
    if (!mInfo->GetChannel().IsEmpty())
        return mInfo->GetChannel().IsSameChannel(channel);
    // The search may fill or empty the channel it is given, so it works on a copy; on failure the
    // meter info stays as it was.
    vl_SSensorChannel claimed = channel;
    vl_CMeterInterface* found =
        vl_CMeterInterfaceRegistry::Instance().FindInterfaceFor(this, &source, claimed, mInfo->GetInterface());
    if (found == nullptr)
        return false;
    // Interface and channel must both be in place before FitToSensor, which asks the interface
    // about the slot.
    mInfo->SetInterface(found);
    mInfo->SetChannel(claimed);
    FitToSensor();
    Notify(kNotifyMeterSlotChanged);
    return true;
}

void vl_CMeterModel::GetMeterInfo(vl_SMeterInfo& info) const
{
    info.interface = mInfo->GetInterface();
    info.source = mInfo->GetSource();
    info.channel = mInfo->GetChannel();
    info.sourceName = mInfo->GetSourceName();
}

const vl_CMeterInfoStreamable& vl_CMeterModel::GetInfo() const { return *mInfo; }

bool vl_CMeterModel::CanZero() const
{
    const vl_CMeterInterface* interface = mInfo->GetInterface();
    return interface != nullptr && interface->CanZero(mInfo->GetSlot());
}

bool vl_CMeterModel::CanReverse() const
{
    const vl_CMeterInterface* interface = mInfo->GetInterface();
    return interface != nullptr && interface->CanReverse(mInfo->GetSlot());
}

void vl_CMeterModel::Zero()
{
    if (vl_CMeterInterface* interface = mInfo->GetInterface())
        interface->Zero(mInfo->GetSlot(), GetValue());
}

void vl_CMeterModel::ReverseSign()
{
    // Negates the current factor, so 1 becomes -1 and a second call restores 1, provided the
    // interface stores it.
    if (vl_CMeterInterface* interface = mInfo->GetInterface())
        interface->SetDirection(mInfo->GetSlot(), -interface->GetDirection(mInfo->GetSlot()));
}

void vl_CMeterModel::FitToSensor()
{
    const vl_CMeterInterface* interface = mInfo->GetInterface();
    if (interface == nullptr)
        return;
    const vl_SMeterSlot& slot = mInfo->GetSlot();
    const int32_t digits = interface->GetDecimalPlaces(slot);
    // 0 is a valid count and gives whole numbers; a negative one leaves the format alone.
    if (digits >= 0) {
        qel_CSimplePropertyList format;
        qel_UFormatProperties::SetFormatBsFr(format, qel_UFormatProperties::kNotationFixed);
        qel_UFormatProperties::SetFormatDigits(format, digits);
        ApplyFormat(format);
    }
    double lower = 0;
    double upper = 0;
    // Bounds change only when the interface reports a range, so the zeros above do not reach the
    // axis.
    if (interface->GetRange(slot, lower, upper))
        GetLinearAxis().SetBoundsSilently(lower, upper);
}

int32_t vl_CMeterModel::GetLayerSize() const
{
    // Must add up exactly what WriteLayer writes: two operands, one string, the meter info. A
    // change to one needs the same change in the other and in ReadLayer.
    const vl_COperand placeholder;
    return 2 * placeholder.GetStreamedSize() + qel_CString().GetStreamedSize() + mInfo->GetStreamedSize();
}

void vl_CMeterModel::WriteLayer(qel_CWriteStream& stream) const
{
    const vl_COperand placeholder;
    placeholder.Write(stream);
    placeholder.Write(stream);
    qel_CString().WriteToStream(stream);
    mInfo->Write(stream);
}

void vl_CMeterModel::ReadLayer(qel_CReadStream& stream)
{
    // The old choice is dropped before reading. This calls the info's SetSource, not the meter's
    // own, so the meter is not renamed.
    mInfo->SetSavedSourceName("");
    mInfo->SetSource(nullptr);
    vl_COperand placeholder;
    // The two operands and the string are read only to move the stream on to the meter info; their
    // contents are discarded.
    placeholder.Read(stream);
    placeholder.Read(stream);
    qel_CString dropped;
    dropped.ReadFromStream(stream);
    mInfo->Read(stream);
    // A device that is connected now may serve the stored source and channel at once.
    if (mInfo->GetSource() != nullptr)
        mInfo->FindInterface(*this);
}

std::unique_ptr<qel_CTask> vl_CMeterModel::MakeUpdateTask()
{
    return std::make_unique<vl_COperandUpdaterTask>(*this, false);
}
