// vl_CMeterModel: the model of a meter, a value object that shows a live sensor reading.
#pragma once

#include "vl_CMeterInterface.h"
#include "vl_CValueObjectModel.h"

#include <memory>

class vl_CMeterInfoStreamable;
class vl_CMeterSource;

// 'MSAC': the meter now shows another channel (or device); it fitted its axis and format.
inline constexpr qel_FourCC kNotifyMeterSlotChanged = qel_FourChar("MSAC");

// What GetMeterInfo copies out: the choice of a meter (interface and source not owned).
struct vl_SMeterInfo {
    vl_CMeterInterface* interface = nullptr;
    vl_CMeterSource* source = nullptr;
    vl_SSensorChannel channel;
    qel_CString sourceName;
};

// A value object named "M1" (counted up while taken) without a value, which cannot be
// dragged nor given a formula. While it is on the page (RegisterGlobal) its update task
// takes two readings per second; leaving the page stops the readings and releases it from
// its device. It owns its meter info; the interface and source it names belong to the
// program's registries. A missing device is no error: the reading stays empty until a
// registered interface serves the meter's source. Posts 'MSAC' when it shows another
// channel, besides the value-object notifications. Main thread only.
//
// Layer 'MtMd': two empty operands and an empty string (kept for older readers), then the
// meter info ('MtIn').
class vl_CMeterModel : public vl_CValueObjectModel, public vl_MMeterSlotHolder {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MtMd");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMeterModel, vl_CValueObjectModel>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CMeterModel(bdl_MComponentOwner* owner);
    ~vl_CMeterModel() override;

    // False: a reading cannot be dragged.
    bool CanDrag() const override;
    // Takes a reading: see the class comment. A reading that comes from another channel
    // than before fits the meter to it and posts 'MSAC'.
    void Update() override;
    // Stops reading, releases the meter from its interface and clears the channel.
    void UnregisterGlobal() override;
    // Enters the value and starts reading.
    void RegisterGlobal() override;
    // The value and the axis bounds; no rate, no restriction.
    void UpdateOperandLists() override;

    // --- vl_MMeterSlotHolder
    void GetName(qel_CString& name) const override;
    // Through the value's notifying name setter.
    void SetName(const qel_CString& name) override;
    // Shows the channel; another channel than before (number or name) fits the meter and
    // posts 'MSAC'.
    void SetChannel(const vl_SSensorChannel& channel) override;

    // Shows the source (null: none), with the interface registered under its key; a source
    // clears the saved source name and gives the meter its meter name, made unique in the
    // document.
    void SetSource(vl_CMeterSource* source);
    // Offers the meter the source on the channel; true when it shows them afterwards.
    // False without a source or for another source name. Without a channel of its own the meter asks the registry for an
    // interface serving the source on that channel; on success it keeps interface and
    // channel, fits itself and posts 'MSAC'. With a channel: whether it is that one (same
    // number and name).
    bool TakeSourceOnChannel(const vl_CMeterSource& source, const vl_SSensorChannel& channel);
    void GetMeterInfo(vl_SMeterInfo& info) const;
    const vl_CMeterInfoStreamable& GetInfo() const;
    // Asked of the interface for the channel; false without an interface.
    bool CanZero() const;
    bool CanReverse() const;
    // The current reading becomes the channel's zero. Nothing without an interface.
    void Zero();
    // The channel's direction changes sign. Nothing without an interface.
    void ReverseSign();

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    std::unique_ptr<qel_CTask> MakeUpdateTask() override;

private:
    // Decimal places and range of the channel become the meter's format and axis bounds.
    void FitToSensor();

    std::unique_ptr<vl_CMeterInfoStreamable> mInfo;
};
