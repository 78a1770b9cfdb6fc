// bdl_CFontTableIO: the font table every document carries.
#pragma once

#include "qel_CFontRegistryIOHelper.h"
#include "qel_LStreamableClass.h"

// Its 'FnTb' layer: a compact count n of the helper's used fonts (one byte below 254;
// else 254 and a 16-bit count below 65536; else 255 and a 32-bit count), then n 'FnIO'
// objects in ascending font-number order. Reading resolves each entry to a local font and
// appends it to the helper's read list. The helper is not owned and may be null (then
// nothing is written but the count 0, and entries read are resolved and dropped).
class bdl_CFontTableIO : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("FnTb");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit bdl_CFontTableIO(qel_CFontRegistryIOHelper* helper) : mHelper(helper) {}

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a count larger than the bytes left can hold, before
    // reading an entry.
    void ReadLayer(qel_CReadStream& stream);

    static int32_t GetCountSize(uint32_t count);
    static void WriteCount(qel_CWriteStream& stream, uint32_t count);
    static uint32_t ReadCount(qel_CReadStream& stream);

private:
    qel_CFontRegistryIOHelper* mHelper;
};

// Registers 'FnTb' and the records it holds.
void bdl_RegisterFontTableClasses();
