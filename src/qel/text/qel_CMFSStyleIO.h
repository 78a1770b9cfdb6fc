// qel_CMFSStyleIO: the stream form of a styled math-text style record, class 'MfsS'.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MStreamable.h"
#include "qel_SMFSStyle.h"

// A short-lived adapter: set the source to write a record, or the target to read one.
// The layer is a count (11) and the eleven fields as compact signed integers: -126..127
// in one byte, else 0x80 and 16 bits, else 0x81 and 32 bits; the font goes as its
// document font-table index. A layer with fewer values leaves the rest 0 (inherit);
// values past the eleventh are read and dropped. Neither pointer is owned.
class qel_CMFSStyleIO : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MfsS");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CMFSStyleIO, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit qel_CMFSStyleIO(const qel_SMFSStyle* source = nullptr, qel_SMFSStyle* target = nullptr)
        : mSource(source), mTarget(target) {}

    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    static void WriteCompact(qel_CWriteStream& stream, int32_t value);
    // Throws qel_XFormatError for a marker byte other than 0x80 and 0x81 ... none exist:
    // every byte below 0x80 or above 0x81 is a one-byte value.
    static int32_t ReadCompact(qel_CReadStream& stream);

private:
    const qel_SMFSStyle* mSource;
    qel_SMFSStyle* mTarget;
};

// Registers 'MfsS' with the class registry (called by the framework's registration).
void qel_RegisterMFSClasses();
