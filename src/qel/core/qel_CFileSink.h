// qel_CFileSink: a sink over a file, so that streams read and write files.
#pragma once

#include "qel_CSink.h"

class qel_CBaseFile;

// Reads and writes at the file's position. The file is borrowed: the sink never closes
// it and must not outlive it. The readable and writable counts are taken from the file
// when the sink is made and whenever the position or length is set, and lowered by the
// bytes read and written in between; a failed read or write drops its count to 0, so that
// CanRead or CanWrite turn false. Errors of the file pass on as qel_XPlatformError.
class qel_CFileSink : public qel_CSink {
public:
    explicit qel_CFileSink(qel_CBaseFile& file);

    int32_t ReadableCount() const override { return mReadableCount; }
    int32_t WritableCount() const override { return mWritableCount; }
    int32_t GetLength() const override;
    void SetLength(int32_t length) override;
    int32_t GetPosition() const override;
    void SetPosition(int32_t position) override;
    // Moves to the start; the file keeps its content.
    void Reset() override;
    // Answers whether all n bytes asked for were read.
    bool ReadSome(void* dst, int32_t& n) override;

protected:
    void DoWrite(const void* src, int32_t n) override;

private:
    void RefreshCounts();

    qel_CBaseFile& mFile;
    int32_t mReadableCount = 0;
    int32_t mWritableCount = 0;
};
