// qel_SDragSourceRecord: the 'Qdrg' record that every drag of the framework carries, so
// that a drop target can tell where the drag came from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

class qel_CInterchangeFormatData;

// 40 bytes, written big-endian like every other interchange format:
//   0  uint32 x2  process identity (the process that started the drag)
//   8  uint32     component identity (0 when the source view is not in a component)
//   12 uint32     window identity
//   16 uint32     frame identity (the frame view enclosing the source view)
//   20 uint32     view identity
//   24 uint32     identity of the view's super view
//   28 uint16     modifier keys of the mouse event that started the drag
//   30 int16      vertical mouse position (window-local, clamped to 16 bits)
//   32 int16      horizontal mouse position (same rule)
//   34 uint16 x2  reserved, 0
//   38 uint16     padding
// Identities are qel_CObjectIdentity numbers, never addresses: they are unique within the
// process, and 0 stands for "none". The process identity is this process's id and a
// number drawn once at start, so a record from another process (or an earlier one with
// the same id) never matches. A value type.
struct qel_SDragSourceRecord {
    static constexpr int32_t kSize = 40;

    uint32_t processHigh = 0;
    uint32_t processLow = 0;
    uint32_t component = 0;
    uint32_t window = 0;
    uint32_t frame = 0;
    uint32_t view = 0;
    uint32_t superView = 0;
    uint16_t modifiers = 0;
    int16_t mouseV = 0;
    int16_t mouseH = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint16_t padding = 0;

    // Sets the modifier keys and the mouse position, each coordinate rounded and clamped to
    // -32768..32767 (NaN gives 0).
    void SetMouseState(uint16_t modifierKeys, double vertical, double horizontal);

    // The record's 40 bytes.
    std::array<uint8_t, kSize> ToBytes() const;
    // The record in bytes of exactly kSize bytes; none for any other size.
    static std::optional<qel_SDragSourceRecord> FromBytes(const void* bytes, int32_t size);
    // The record in a 'Qdrg' holder; none when the holder is null, of another code or not
    // kSize bytes long.
    static std::optional<qel_SDragSourceRecord> FromHolder(const qel_CInterchangeFormatData* holder);

    // The record was made in this process.
    bool IsFromThisProcess() const;

    // The same-source tests of a drop target: this is the dragged record, target the record
    // the target builds for itself. Each is false unless this record comes from this
    // process.
    // Same component, and it is not 0.
    bool IsSameOwner(const qel_SDragSourceRecord& target) const;
    // Same window, and same frame that is not 0.
    bool IsSameSource(const qel_SDragSourceRecord& target) const;
    // As IsSameSource, and the same view that is not 0.
    bool IsSameView(const qel_SDragSourceRecord& target) const;
    // As IsSameSource, and the target's view is not 0 and is the dragged view or its super
    // view.
    bool IsSameViewOrSubview(const qel_SDragSourceRecord& target) const;
};

// Fills a blank record: this process's identity, the given window identity, every other
// field 0.
void InitDragSourceRecord(qel_SDragSourceRecord& record, uint32_t windowIdentity);
