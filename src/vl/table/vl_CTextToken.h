// vl_CTextToken: the character statistics of one line of text that is to become cases.
#pragma once

#include "qel_CString.h"

#include <array>
#include <cstdint>

// Twelve counters and the line's text (without its line end), kept by the import tokenizer
// for every line of its pre-scan and read by the parsers and importers that score a text.
// Counters by index: 0 every character (the line's end characters included), 1 printable,
// 2 letters, 3 digits, 4 white space (line ends included), 5 blanks, 6 tabs, 7 hyphens and
// underscores, 8 commas, 9 commas outside double quotes, 10 blanks under a blank of the
// previous line, 11 digits under a digit of the previous line.
//
// The counters are 32-bit and stop at their largest value, so a long line never makes a
// count wrap round to a small one. A plain value; any thread.
class vl_CTextToken {
public:
    static constexpr int32_t kCounterCount = 12;

    vl_CTextToken() = default;

    // Counter i; 0 for an index outside 0 to 11.
    uint32_t GetCount(int32_t i) const
    {
        return i >= 0 && i < kCounterCount ? mCounts[static_cast<size_t>(i)] : 0;
    }
    const qel_CString& GetText() const { return mText; }
    void SetText(const qel_CString& text) { mText = text; }
    void SetText(qel_CString&& text) { mText = std::move(text); }

    // Adds one character (a byte below 0x80, or the first byte of a longer UTF-8 character;
    // continuation bytes are not counted) with the character of the previous line in the
    // same column (0 when there is none). A character above 0x7F counts as a printable
    // letter. inQuotes keeps a comma out of counter 9.
    void CountChar(unsigned char c, unsigned char partner, bool inQuotes);
    // Counters 0 and back to the empty text.
    void Reset();

private:
    friend class vl_CImportTokenizer;

    void Add(int32_t i)
    {
        uint32_t& n = mCounts[static_cast<size_t>(i)];
        if (n != UINT32_MAX)
            ++n;
    }

    std::array<uint32_t, kCounterCount> mCounts{};
    qel_CString mText;
};
