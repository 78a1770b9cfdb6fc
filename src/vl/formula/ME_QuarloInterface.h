// ME_QuarloInterface: the program's answers to the formula editor engine's questions about
// names, functions and punctuation, and the engine's current formula namespace.
#pragma once

#include "vl_MEClientCallbacks.h"

class vl_CNamespace;

// The client installed in the engine when the first formula is made (vl_SExpressionHolder).
// Name questions go to the current formula namespace (set by vl_StFormulaContext around
// every engine operation on a formula's text), function questions to the function registry,
// characters and punctuation to the basic client's rules (letters, "_" and the degree sign
// start names; the user's decimal and list separators unless classic punctuation is on).
// While classic punctuation is on every function lookup is exact (stored names) and names
// are not localized, so stored formula text reads the same in every locale. Without a
// current namespace, names answer neutrally (-1, the name itself). Main thread only.
class ME_QuarloInterface : public MEBasicClient {
public:
    // The one instance of the program.
    static ME_QuarloInterface& Get();

    // AddName in the current namespace.
    int64_t FindOrAddName(std::string_view name) override;
    // The current namespace's identifier text: its internal name for flags 0 (the form
    // written into formula text), its display name for flag 1.
    std::string GetStoredName(std::string_view name, int32_t flags) override;
    // The registry's stored (form 0) or display (form 1) name.
    std::string GetFunctionName(int32_t functionIndex, int32_t form) override;
    // The registry's index by stored (0) or display (1) name; -1 when there is none or the
    // entry has no creator (an operator the machine computes).
    int32_t FindFunction(std::string_view name, int32_t form) override;
    // Whether the current namespace resolves the name; without a namespace, or in a bare
    // one (which resolves nothing), every name is.
    bool IsKnownName(std::string_view name) override;
    // The display name of the entry stored under the operator's name, unless classic
    // punctuation is on or there is none.
    std::string GetDisplayName(std::string_view operatorName) override;
    // The localized "else" of a switch (item 18 of list 1167); else the default word.
    std::string GetKeywordText(std::string_view operatorName, std::string_view defaultWord) override;
    // The colour of what the name stands for in the current namespace (black without one).
    MERGB GetNameColor(std::string_view name) override;

    bool IsClassic() const { return mClassic; }
};

// The namespace name questions go to; null when none.
vl_CNamespace* GetCurrentFormulaNamespace();
void SetCurrentFormulaNamespace(vl_CNamespace* ns);
// Sets the program's classic-punctuation flag and answers the previous value.
bool SetClassicPunctuation(bool classic);
