// qel_CStringSink: a sink that collects what is written to it as one text, handed over
// without a copy.
#pragma once

#include "qel_CSink.h"

#include <string>

// Owns its text. Every write appends (the position is always the end); reading gives
// nothing. Reserve takes room for what is announced to come, so that a download whose
// length is known fills memory taken once. It holds up to 0x7FFFFFFF bytes; beyond that a
// write throws qel_XOverflowError.
class qel_CStringSink : public qel_CSink {
public:
    qel_CStringSink() = default;

    int32_t WritableCount() const override { return kUnknownCount; }
    int32_t GetLength() const override { return static_cast<int32_t>(mText.size()); }
    int32_t GetPosition() const override { return static_cast<int32_t>(mText.size()); }
    // Drops the text and its room.
    void Reset() override;
    // Nothing can be read: n becomes 0.
    bool ReadSome(void* dst, int32_t& n) override;
    // Room for n more bytes, at least twice the room there was when it must grow; nothing
    // for n <= 0, when the room is there, or past the largest text.
    void Reserve(int32_t n) override;

    const std::string& GetText() const { return mText; }
    // The text, moved out; the sink is empty afterwards.
    std::string TakeText();

protected:
    void DoWrite(const void* src, int32_t n) override;

private:
    std::string mText;
};
