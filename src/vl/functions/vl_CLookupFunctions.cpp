#include "vl_CLookupFunctions.h"

#include "vl_CNamespace.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_SEvaluationContext.h"
#include "vl_ULookupFunctions.h"

#include <utility>

namespace {

class CNoCollections : public vl_MLookupCollections {
public:
    bool FindCollection(const void*, std::string_view, const vl_CCaseDataNode*&) override { return false; }
};

CNoCollections gNoCollections;
// Borrowed and never deleted here, so a service must stay alive until another Install replaces it.
vl_MLookupCollections* gCollections = nullptr;

// The node of the collection named by the first argument of the call; false when no
// collection has that name.
bool FindNode(const vl_SSimpleEvalContext& context, const vl_SStackElement& name, const vl_CCaseDataNode*& node)
{
    node = nullptr;
    // A formula without a namespace still asks the service, with a null owner.
    const void* owner = context.mNamespace ? context.mNamespace->GetOwner() : nullptr;
    return vl_MLookupCollections::Get().FindCollection(owner, name.mValue.GetString(), node);
}

vl_SStackElement NameNotRecognized()
{
    vl_SStackElement result;
    InitResultNumber(result, kNaN1);
    return result;
}

} // namespace

vl_MLookupCollections& vl_MLookupCollections::Get()
{
    return gCollections != nullptr ? *gCollections : gNoCollections;
}

vl_MLookupCollections* vl_MLookupCollections::Install(vl_MLookupCollections* collections)
{
    // Passing the answer to a later Install puts the earlier service back, null included.
    return std::exchange(gCollections, collections);
}

vl_SStackElement vl_CLookupValueByIndex::Evaluate(vl_SSimpleEvalContext& context)
{
    const vl_SStackElement* args = context.GetArguments();
    vl_SStackElement result;
    // On failure the check's result is the answer, so bad arguments are reported ahead of an
    // unknown collection name.
    if (!vl_ULookupFunctions::CheckIndexArguments(args, result))
        return result;
    const vl_CCaseDataNode* node = nullptr;
    if (!FindNode(context, args[0], node))
        return NameNotRecognized();
    return vl_ULookupFunctions::ReadValueAtCase(node, args[1].mValue.GetString(), args[2].mValue.GetReal());
}

vl_SStackElement vl_CLookupValueByKey::Evaluate(vl_SSimpleEvalContext& context)
{
    const vl_SStackElement* args = context.GetArguments();
    vl_SStackElement result;
    if (!vl_ULookupFunctions::CheckKeyArguments(args, context.mArgCount, result))
        return result;
    const vl_CCaseDataNode* node = nullptr;
    if (!FindNode(context, args[0], node))
        return NameNotRecognized();
    const qel_CString keyName = args[2].mValue.GetString();
    vl_SStackElement key;
    // The count decides: args[3] is read only when a fourth argument was passed, and it then
    // overrides the formula's own case.
    if (context.mArgCount >= 4) {
        key = args[3];
    } else if (context.mNamespace && context.mNamespace->HasCaseData()) {
        vl_CNamespace& ns = *context.mNamespace;
        ns.EvaluateAt(key, ns.FindIdentifier(keyName), context.mCaseIndex);
    } else {
        // A formula outside a collection has no key of its own; the attributes are still
        // looked up first, so a wrong name reports itself.
        InitResultNumber(key, kMissingReal);
    }
    return vl_ULookupFunctions::FindValueByKey(node, args[1].mValue.GetString(), keyName, key.mValue);
}
