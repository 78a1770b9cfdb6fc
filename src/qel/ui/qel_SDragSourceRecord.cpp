/*
 * Writes and reads the drag source record field by field, and tells how close a drop target is to
 * the place where a drag began. InitDragSourceRecord stamps the process and window, leaving the
 * other identities at 0 for its caller to set; ToBytes and FromHolder carry the record through the
 * drag. The comparisons build on one another, from process to frame to view, and rest on one
 * process identity that is kept for the whole run.
 */
#include "qel_SDragSourceRecord.h"

#include "qel_CInterchangeFormatData.h"
#include "qel_CInterchangeStream.h"
#include "qel_UInterchangeFormats.h"

#include <chrono>
#include <cmath>
#include <random>

#include <unistd.h>

namespace {

struct SProcessIdentity {
    uint32_t high;
    uint32_t low;
};

// The process id alone repeats once the process has ended; the number drawn at start
// keeps records of an earlier process with the same id from passing as ours.
const SProcessIdentity& GetProcessIdentity()
{
    // Built on the first call and then kept: a second draw would make records stamped earlier in
    // this run look foreign.
    static const SProcessIdentity identity = [] {
        uint32_t nonce = 0;
        try {
            std::random_device device;
            nonce = device();
        } catch (...) {
            // No entropy source: the clock still differs between processes.
            nonce = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
        return SProcessIdentity{static_cast<uint32_t>(::getpid()), nonce};
    }();
    return identity;
}

int16_t ClampCoordinate(double value)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The limits are tested before
    // the cast because converting an out-of-range double is undefined.
    const double rounded = std::round(value);
    if (rounded <= -32768.0)
        return -32768;
    if (rounded >= 32767.0)
        return 32767;
    return static_cast<int16_t>(rounded);
}

} // namespace

void qel_SDragSourceRecord::SetMouseState(uint16_t modifierKeys, double vertical, double horizontal)
{
    modifiers = modifierKeys;
    mouseV = ClampCoordinate(vertical);
    mouseH = ClampCoordinate(horizontal);
}

std::array<uint8_t, qel_SDragSourceRecord::kSize> qel_SDragSourceRecord::ToBytes() const
{
    std::array<uint8_t, kSize> bytes{};
    qel_CMemorySink sink(bytes.data(), kSize, 0);
    qel_CWriteStream out(sink, true);
    // The order and widths here are the format: seven 4-byte and six 2-byte fields fill the 40
    // bytes. FromBytes reads the same sequence, so both must change together.
    out.WriteUInt32(processHigh);
    out.WriteUInt32(processLow);
    out.WriteUInt32(component);
    out.WriteUInt32(window);
    out.WriteUInt32(frame);
    out.WriteUInt32(view);
    out.WriteUInt32(superView);
    out.WriteUInt16(modifiers);
    out.WriteInt16(mouseV);
    out.WriteInt16(mouseH);
    out.WriteUInt16(reserved1);
    out.WriteUInt16(reserved2);
    out.WriteUInt16(padding);
    return bytes;
}

std::optional<qel_SDragSourceRecord> qel_SDragSourceRecord::FromBytes(const void* bytes, int32_t size)
{
    if (bytes == nullptr || size != kSize)
        return std::nullopt;
    qel_CInterchangeDataSink sink(bytes, size);
    qel_CReadStream in(sink, true);
    qel_SDragSourceRecord record;
    record.processHigh = in.ReadUInt32();
    record.processLow = in.ReadUInt32();
    record.component = in.ReadUInt32();
    record.window = in.ReadUInt32();
    record.frame = in.ReadUInt32();
    record.view = in.ReadUInt32();
    record.superView = in.ReadUInt32();
    record.modifiers = in.ReadUInt16();
    record.mouseV = in.ReadInt16();
    record.mouseH = in.ReadInt16();
    // The reserved fields and the padding are kept as read; a value other than 0 does not reject
    // the record.
    record.reserved1 = in.ReadUInt16();
    record.reserved2 = in.ReadUInt16();
    record.padding = in.ReadUInt16();
    return record;
}

std::optional<qel_SDragSourceRecord> qel_SDragSourceRecord::FromHolder(const qel_CInterchangeFormatData* holder)
{
    if (holder == nullptr || holder->GetFormatCode() != qel_UInterchangeFormats::kDragSourceFormat)
        return std::nullopt;
    return FromBytes(holder->GetData(), holder->GetSize());
}

bool qel_SDragSourceRecord::IsFromThisProcess() const
{
    const SProcessIdentity& self = GetProcessIdentity();
    return processHigh == self.high && processLow == self.low;
}

bool qel_SDragSourceRecord::IsSameOwner(const qel_SDragSourceRecord& target) const
{
    // Without the test for 0, two views outside any component would count as having the same
    // owner.
    return IsFromThisProcess() && component != 0 && component == target.component;
}

bool qel_SDragSourceRecord::IsSameSource(const qel_SDragSourceRecord& target) const
{
    return IsFromThisProcess() && window == target.window && frame != 0 && frame == target.frame;
}

bool qel_SDragSourceRecord::IsSameView(const qel_SDragSourceRecord& target) const
{
    return IsSameSource(target) && view != 0 && view == target.view;
}

bool qel_SDragSourceRecord::IsSameViewOrSubview(const qel_SDragSourceRecord& target) const
{
    // The match goes one level up only: for a dragged view 12 in super view 7, target views 12 and
    // 7 match, but the parent of 7 does not. A target view of 0 is ruled out first, since it would
    // match a dragged view that has no super view.
    return IsSameSource(target) && target.view != 0 && (target.view == view || target.view == superView);
}

void InitDragSourceRecord(qel_SDragSourceRecord& record, uint32_t windowIdentity)
{
    const SProcessIdentity& self = GetProcessIdentity();
    // Resetting the whole record first drops whatever a reused one still held, so this has to come
    // before the identities are set.
    record = qel_SDragSourceRecord{};
    record.processHigh = self.high;
    record.processLow = self.low;
    record.window = windowIdentity;
}
