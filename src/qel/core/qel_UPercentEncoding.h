// qel_UPercentEncoding: text written with percent escapes, for web addresses and form data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Percent encoding writes a byte either unchanged or as "%" and two upper-case hexadecimal
// digits, high nibble first. Rule bits choose the bytes that pass unchanged; only bytes of
// 0x20 to 0x7E can. Any thread.
namespace qel_UPercentEncoding {

enum ERuleBits : uint32_t {
    // The letters, the digits and "*", "-", ".", "@", "_".
    kWordSet = 1,
    // kWordSet and "+".
    kPlusSet = 2,
    // kPlusSet and "/": the bytes a path keeps.
    kPathSet = 4,
    // Form data: the space is written as "+" before any other test, and so a "+" of the
    // text is always written "%2B", since a server reads a plus sign in form data as a
    // space.
    kFormSpaces = 8,
    // The encoding of form names and values in a request body.
    kFormRules = kPathSet | kFormSpaces,
};

// Appends the text, up to its first zero byte, to out. Bits above kFormSpaces are ignored.
// Without kFormSpaces the space is escaped like every byte outside the chosen sets. Costs
// two passes over the text; out grows once.
void PercentEncode(std::string_view text, std::string& out, uint32_t ruleBits);

// The number of bytes PercentEncode would append.
size_t EncodedLength(std::string_view text, uint32_t ruleBits);

} // namespace qel_UPercentEncoding
