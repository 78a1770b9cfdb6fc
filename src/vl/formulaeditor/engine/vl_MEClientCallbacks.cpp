// vl_MEClientCallbacks: the installed client and the built-in one.
#include "vl_MEClientCallbacks.h"

#include "qel_UNumberPunctuation.h"

#include <utility>

namespace {
MEClientCallbacks* gClient = nullptr;

// The object is built on first use, so Get also works while other static objects are still being
// initialized.
MEBasicClient& BuiltInClient()
{
    static MEBasicClient client;
    return client;
}

bool IsLetter(char32_t c)
{
    // ASCII letters and the Latin-1 letters (not the multiplication and division signs).
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')
        || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}
} // namespace

MEClientCallbacks* MEClientCallbacks::Install(MEClientCallbacks* callbacks) { return std::exchange(gClient, callbacks); }

MEClientCallbacks& MEClientCallbacks::Get() { return gClient ? *gClient : BuiltInClient(); }

bool MEBasicClient::IsCharOfKind(char32_t c, int32_t kindBits) const
{
    // Characters from 256 up belong to no class here, so names outside Latin-1 need another
    // client.
    if (c >= 256)
        return false;
    const bool letter = IsLetter(c) || c == U'_';
    // The classes are joined by "or": a digit fails with kindBits 1 but passes with 2 or 3, and
    // the degree sign passes with 1 or 3 but fails with 2.
    if ((kindBits & 1) && (letter || c == 0xB0))
        return true;
    return (kindBits & 2) && (letter || (c >= U'0' && c <= U'9'));
}

int64_t MEBasicClient::FindOrAddName(std::string_view) { return -1; }

std::string MEBasicClient::GetStoredName(std::string_view name, int32_t) { return std::string(name); }

std::string MEBasicClient::GetFunctionName(int32_t, int32_t) { return std::string(); }

int32_t MEBasicClient::FindFunction(std::string_view, int32_t) { return -1; }

std::string MEBasicClient::GetDisplayName(std::string_view operatorName) { return std::string(operatorName); }

std::string MEBasicClient::GetKeywordText(std::string_view, std::string_view defaultWord)
{
    return std::string(defaultWord);
}

char32_t MEBasicClient::GetSeparatorChar(char32_t c) const
{
    if (mClassic)
        return c;
    if (c == U'.')
        return static_cast<char32_t>(qel_UNumberPunctuation::GetSystemDecimalPoint());
    if (c == U',')
        return static_cast<char32_t>(qel_UNumberPunctuation::GetListSeparatorChar());
    return c;
}

bool MEBasicClient::SetClassicPunctuation(bool classic)
{
    // The previous setting is returned so that a caller can switch punctuation for a while and
    // then put it back.
    const bool previous = mClassic;
    mClassic = classic;
    return previous;
}

MERGB MEBasicClient::GetNameColor(std::string_view) { return MERGB{}; }

// Multiplying by 257 spreads an 8-bit value over 16 bits: 255 becomes 65535 and 102 becomes 26214.
MERGB MEBasicClient::GetPromptColor() { return MERGB{255 * 257, 102 * 257, 102 * 257}; }

MERGB MEBasicClient::GetKeywordColor() { return MERGB{0, 0, 178 * 257}; }

MERGB MEBasicClient::GetFunctionColor(int32_t functionIndex)
{
    // Goes through the virtual GetKeywordColor, so a derived client that overrides the keyword
    // colour changes registered functions with it.
    return functionIndex == -1 ? MERGB{0, 65535, 0} : GetKeywordColor();
}
