// vl_MEClientCallbacks: what the formula engine asks of the program: names, functions and
// punctuation.
#pragma once

#include "vl_MENode.h"

#include <cstdint>
#include <string>
#include <string_view>

// The engine knows nothing of documents, namespaces or the function library; it asks one
// process-wide client object, a service (qel_UServices.h). Until one is installed (and
// whenever null is installed) the engine uses a built-in MEBasicClient. Texts are UTF-8.
// Absence is reported in band: -1 for no index, the input text for no other form. The
// installed client is borrowed. Main thread only.
class MEClientCallbacks {
public:
    virtual ~MEClientCallbacks() = default;

    // Character classes for names; kindBits 1: may start a name (letters, "_" and the
    // degree sign), 2: may continue a name (letters, "_" and digits). True when c belongs
    // to any class asked for.
    virtual bool IsCharOfKind(char32_t c, int32_t kindBits) const = 0;
    // Registers an unquoted name of a tree with the current namespace (read from text or
    // typed); the low word of the answer is its index there, -1 without a namespace.
    virtual int64_t FindOrAddName(std::string_view name) = 0;
    // The form in which an unquoted name is written to the formula text (the current
    // namespace's stored form); the name itself without a namespace. flags is 0.
    virtual std::string GetStoredName(std::string_view name, int32_t flags) = 0;
    // The name of a registered function: form 0 as stored in the formula text, 1 as shown.
    virtual std::string GetFunctionName(int32_t functionIndex, int32_t form) = 0;
    // The index of the registered function of that name in that form (0 stored, 1 shown),
    // or -1 when there is none.
    virtual int32_t FindFunction(std::string_view name, int32_t form) = 0;
    // Whether the name stands for a value (an attribute, a slider, a constant) where the
    // formula is edited: a known name before a parenthesis multiplies it, any other name
    // there is the call of a function by that name. Every name is known here.
    virtual bool IsKnownName(std::string_view /*name*/) { return true; }
    // The word under which the program shows a built-in operator (its table name in, e.g.
    // "sin" or "wedge"); the name itself when the program has no other word.
    virtual std::string GetDisplayName(std::string_view operatorName) = 0;
    // The program's word for a part of an operator's display ("else" of "switch"); the
    // default word when it has none.
    virtual std::string GetKeywordText(std::string_view operatorName, std::string_view defaultWord) = 0;
    // The punctuation of the user's locale: "." becomes the decimal separator and "," the
    // list separator, unless classic punctuation is on; other characters are unchanged.
    virtual char32_t GetSeparatorChar(char32_t c) const = 0;
    // Switches classic punctuation (plain "." and ",", whatever the locale) on or off and
    // answers the previous setting. Stored formula text is typed with it on.
    virtual bool SetClassicPunctuation(bool classic) = 0;

    // Colours of the drawn formula: an unquoted name, the "?" of an empty placeholder, the
    // words of built-in functions ("sin", "lim", "log", "if", "switch"), and the name of a
    // registered function (-1: a name that is no registered function).
    virtual MERGB GetNameColor(std::string_view name) = 0;
    virtual MERGB GetPromptColor() = 0;
    virtual MERGB GetKeywordColor() = 0;
    virtual MERGB GetFunctionColor(int32_t functionIndex) = 0;

    // The installed client, or the built-in one.
    static MEClientCallbacks& Get();
    // Installs the client (borrowed; null restores the built-in one) and answers the one it
    // replaces (null when the built-in one was active).
    static MEClientCallbacks* Install(MEClientCallbacks* callbacks);
};

// The client without a namespace or a function library: ASCII and Latin-1 letters, digits,
// "_" and the degree sign for names; no names registered (FindOrAddName answers -1); names,
// operators and keywords unchanged; no functions. Punctuation from the framework's locale
// (qel_UNumberPunctuation): "." gives the system decimal point, "," the list separator
// (";" when the decimal point is ","). Names are black, placeholders (255, 102, 102),
// function words and registered functions (0, 0, 178), unknown functions pure green.
// Tests derive from it to add names and functions.
class MEBasicClient : public MEClientCallbacks {
public:
    bool IsCharOfKind(char32_t c, int32_t kindBits) const override;
    int64_t FindOrAddName(std::string_view name) override;
    std::string GetStoredName(std::string_view name, int32_t flags) override;
    std::string GetFunctionName(int32_t functionIndex, int32_t form) override;
    int32_t FindFunction(std::string_view name, int32_t form) override;
    std::string GetDisplayName(std::string_view operatorName) override;
    std::string GetKeywordText(std::string_view operatorName, std::string_view defaultWord) override;
    char32_t GetSeparatorChar(char32_t c) const override;
    bool SetClassicPunctuation(bool classic) override;
    MERGB GetNameColor(std::string_view name) override;
    MERGB GetPromptColor() override;
    MERGB GetKeywordColor() override;
    MERGB GetFunctionColor(int32_t functionIndex) override;

protected:
    bool mClassic = false;
};
