// ME_QuarloInterface: the editor client's answers.
#include "ME_QuarloInterface.h"

#include "vl_CFunctionRegistry.h"
#include "vl_CNamespace.h"

#include "qel_UStringLists.h"

#include <memory>
#include <typeinfo>

namespace {
// Borrowed and shared by every name question; nothing here deletes it, so it must be replaced or
// cleared before the namespace it points to ends.
vl_CNamespace* gCurrentNamespace = nullptr;
constexpr int32_t kElseWordItem = 18;
} // namespace

ME_QuarloInterface& ME_QuarloInterface::Get()
{
    static ME_QuarloInterface client;
    return client;
}

int64_t ME_QuarloInterface::FindOrAddName(std::string_view name)
{
    return gCurrentNamespace ? gCurrentNamespace->AddName(name) : -1;
}

std::string ME_QuarloInterface::GetStoredName(std::string_view name, int32_t flags)
{
    if (!gCurrentNamespace)
        return std::string(name);
    // Only the lowest bit of flags counts: 2 asks for the internal name just as 0 does.
    return gCurrentNamespace->GetIdentifierText(name, (flags & 1) != 0);
}

std::string ME_QuarloInterface::GetFunctionName(int32_t functionIndex, int32_t form)
{
    qel_CString name;
    vl_CFunctionRegistry::Instance().GetFunctionName(functionIndex, form, name);
    return name;
}

int32_t ME_QuarloInterface::FindFunction(std::string_view name, int32_t form)
{
    vl_CFunctionRegistry& registry = vl_CFunctionRegistry::Instance();
    // Classic punctuation overrides the caller's form, so a form 1 request is then matched against
    // stored names.
    const int32_t index = registry.FindFunction(name, mClassic ? 0 : form);
    // The index is tested first, so that GetCreator is not asked about a failed lookup.
    return index >= 0 && registry.GetCreator(index) ? index : -1;
}

std::string ME_QuarloInterface::GetDisplayName(std::string_view operatorName)
{
    if (mClassic)
        return std::string(operatorName);
    vl_CFunctionRegistry& registry = vl_CFunctionRegistry::Instance();
    // Goes from stored name to index, then from index to display name; a miss at either step falls
    // back to the operator's own name.
    const int32_t index = registry.FindFunction(operatorName, 0);
    if (index < 0)
        return std::string(operatorName);
    qel_CString display;
    registry.GetFunctionName(index, 1, display);
    return display.empty() ? std::string(operatorName) : std::string(display);
}

std::string ME_QuarloInterface::GetKeywordText(std::string_view operatorName, std::string_view defaultWord)
{
    if (operatorName == "switch" && defaultWord == "else") {
        // Read once, on the first request for a switch's else, and kept for the rest of the run.
        // An empty item falls through to the default word.
        static const qel_CString elseWord = qel_CStringListItem(kBuiltinNameList, kElseWordItem).GetString();
        if (!elseWord.empty())
            return elseWord;
    }
    return std::string(defaultWord);
}

// The null test must precede typeid, which dereferences the pointer. The type comparison is exact,
// so a class derived from vl_CNamespace goes on to Resolve.
bool ME_QuarloInterface::IsKnownName(std::string_view name)
{
    // A bare namespace resolves no name of its own: it cannot tell a value from a function.
    if (!gCurrentNamespace || typeid(*gCurrentNamespace) == typeid(vl_CNamespace))
        return true;
    // Resolved afresh, so that asking adds nothing to the formula's identifiers.
    const std::unique_ptr<vl_CNamespace::CIdentifier> identifier = gCurrentNamespace->Resolve(name);
    // An identifier that was made but is not bound counts as unknown, like no identifier at all.
    return identifier != nullptr && identifier->IsBound();
}

MERGB ME_QuarloInterface::GetNameColor(std::string_view name)
{
    if (!gCurrentNamespace)
        return MERGB{};
    const qel_CColor colour = gCurrentNamespace->GetIdentifierColor(name);
    return MERGB{colour.red, colour.green, colour.blue};
}

vl_CNamespace* GetCurrentFormulaNamespace() { return gCurrentNamespace; }
void SetCurrentFormulaNamespace(vl_CNamespace* ns) { gCurrentNamespace = ns; }

bool SetClassicPunctuation(bool classic) { return ME_QuarloInterface::Get().SetClassicPunctuation(classic); }
