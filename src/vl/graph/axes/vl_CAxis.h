// vl_CAxis: the model behind one dimension of a graph (horizontal, vertical or legend),
// its axis notification and the axis archiver.
#pragma once

#include "qel_CString.h"
#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <functional>
#include <memory>

class vl_COperand;
class vl_COperandList;

// Codes an axis broadcasts through its own notifier.
inline constexpr qel_FourCC kNotifyAxisChanged = qel_FourChar("AXch");         // what it shows
inline constexpr qel_FourCC kNotifyAxisScaleChanged = qel_FourChar("AXsc");    // bounds, interval
inline constexpr qel_FourCC kNotifyAxisIndexChanged = qel_FourChar("AXpc");
inline constexpr qel_FourCC kNotifyAxisFormatChanged = qel_FourChar("AXfc");
inline constexpr qel_FourCC kNotifyAxisLockChanged = qel_FourChar("AXlc");
inline constexpr qel_FourCC kNotifyAxisLinkedChanged = qel_FourChar("ALkC");
inline constexpr qel_FourCC kNotifyAxisLinkSelectionChanged = qel_FourChar("ALSC");
inline constexpr qel_FourCC kNotifyAxisExponentChanged = qel_FourChar("avmc");
inline constexpr qel_FourCC kNotifyAxisGrowthFrame = qel_FourChar("GRne");

// Axis kinds as GetAxisKind answers them and as coordinate-space descriptions ask for them.
enum : int32_t { kAxisKindNull = 0, kAxisKindCell = 3, kAxisKindCellLinear = 4, kAxisKindProportional = 5 };

// The abstract axis: its title, its place in the coordinate space (0 horizontal,
// 1 vertical, 2 legend, -1 not placed), the AutoRescale operand (the axis is locked while
// it is false), the linked and link-selected flags, the exponent by which tick labels are
// divided (a multiple of 3) and the label format (0 plain numbers, 1 date and time).
//
// The axis owns its operands and title. Created by the graph's axis factory with an
// index, or by vl_CAxisArchiver with index -1 and then read. Listens to its AutoRescale
// operand for 'NVvc'. Destroying it broadcasts -102. Main thread only.
//
// Layer 'AXIS': a reserved string (written empty, ignored), the title as plain text (read
// and ignored: the graph sets titles again), the scale factor (double), the axis index
// (int32), the locked byte, the linked byte and the exponent (int32).
class vl_CAxis : public qel_LArchivable<vl_CAxis>, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("AXIS");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CAxis, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetArchiveID() const override { return GetClassID(); }

    // The 'avmc' notification: carries the index of the axis whose exponent changed.
    class CAxisNotification : public qel_CNotification {
    public:
        explicit CAxisNotification(int32_t axisIndex) : qel_CNotification(kNotifyAxisExponentChanged), mAxisIndex(axisIndex) {}
        int32_t GetAxisIndex() const { return mAxisIndex; }

    private:
        int32_t mAxisIndex;
    };

    // The highest axis index a stored axis may carry (as the axis list allows); a stored
    // index outside -1 ... this reads as -1.
    static constexpr int32_t kMaxStoredAxisIndex = 255;

    explicit vl_CAxis(int32_t axisIndex);
    ~vl_CAxis() override;
    vl_CAxis(const vl_CAxis&) = delete;
    vl_CAxis& operator=(const vl_CAxis&) = delete;

    // Resets AutoRescale (true), the linked, link-selected, exponent and format fields
    // before the layers are read.
    void Read(qel_CReadStream& stream) override;

    virtual qel_FourCC GetClassID() const = 0;
    // When the index differs: stores it, calls AxisIndexChanged, broadcasts 'AXpc'.
    virtual void SetAxisIndex(int32_t index);
    virtual int32_t GetAxisKind() const = 0;
    virtual bool IsNumeric() const { return false; }
    virtual bool HasCells() const { return false; }
    // Called when the graph keeps the axis across a change of plot: clears the custom
    // title flag (subclasses reset their options too).
    virtual void ResetDisplayState();
    // When the format differs: a nonzero format first sets the exponent to 0; then stores
    // and broadcasts 'AXfc'.
    virtual void SetFormat(int32_t format);
    // The span of a plot's data; nothing here (numeric axes rescale). An axis whose bounds
    // are about to change for it calls CBoundsWatch::BoundsAboutToChange first.
    virtual void SetBounds(double /*lower*/, double /*upper*/, bool /*replace*/, bool /*overrideLock*/) {}

    // While a watch lives, the first axis about to change its bounds in SetBounds runs the
    // watch's action, once, before anything changed: what keeps the state of a graph can
    // take it as it was. Watches nest; the innermost one is asked. Main thread.
    class CBoundsWatch {
    public:
        explicit CBoundsWatch(std::function<void()> action);
        ~CBoundsWatch();
        CBoundsWatch(const CBoundsWatch&) = delete;
        CBoundsWatch& operator=(const CBoundsWatch&) = delete;
        static void BoundsAboutToChange();

    private:
        std::function<void()> mAction;
        CBoundsWatch* mOuter;
    };
    virtual bool HasNumericScale() const { return false; }
    bool HasNumericScaleFlag() const { return HasNumericScale(); }
    // Adds the axis's operands to the list, each unless one of its name is there; nothing
    // here.
    virtual void AddOperandsTo(vl_COperandList& /*list*/) {}
    void ReceiveNotification(qel_CNotification& /*notification*/) override {}
    virtual void AxisIndexChanged(int32_t /*index*/) {}

    // The fraction (0 to 1) of its full size at which the axis is drawn while it grows in;
    // 0 for a new axis. With notify broadcasts 'AXch'.
    double GetScaleFactor() const;
    void SetScaleFactor(double factor, bool notify);

    // The title. While the custom-title flag is set (the user edited it), default titles
    // are ignored. A changed title broadcasts 'AXch'.
    const qel_CString& GetLabelText() const;
    void SetDefaultLabel(const qel_CString& label);
    void SetLabel(const qel_CString& label);
    bool HasCustomLabel() const;
    void SetCustomLabelFlag(bool custom);

    int32_t GetAxisIndex() const;
    bool IsLocked() const;
    vl_COperand& GetAutoRescaleOperand() const;
    bool IsLinked() const;
    // When it differs: stores and broadcasts 'ALkC'.
    void SetLinked(bool linked);
    bool IsLinkSelected() const;
    // When it differs: stores and broadcasts 'ALSC'.
    void SetLinkSelected(bool selected);
    int32_t GetExponent() const;
    // Only when the value differs and the format is 0: stores and broadcasts the 'avmc'
    // CAxisNotification with the axis index.
    void SetExponent(int32_t exponent);
    int32_t GetFormat() const;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    // Stores the index without calling anything (for readers).
    void StoreAxisIndex(int32_t index);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// The archiver of axes: creators by class id ('axcd', 'axcl', 'axnl', 'axpr'), with the
// null axis registered as the fallback for unknown ids. Filled by vl_RegisterGraphClasses.
class vl_CAxisArchiver {
public:
    using Creator = std::unique_ptr<vl_CAxis> (*)(const void* context);

    // The first registration of an id wins.
    static void Register(qel_FourCC id, Creator creator);
    static bool IsRegistered(qel_FourCC id);
    // The class id and the axis; qel_XFormatError for an unregistered class.
    static void Write(qel_CWriteStream& stream, const vl_CAxis& axis);
    // 4 and the axis's streamed size.
    static int32_t GetSize(const vl_CAxis& axis);
    // The axis of the id read, made by its creator or the fallback's; null, with the stored
    // object skipped, when neither is registered. Errors of the object format pass through.
    static std::unique_ptr<vl_CAxis> Read(qel_CReadStream& stream);

private:
    using Archiver = qel_LArchiver<vl_CAxis>;
};
