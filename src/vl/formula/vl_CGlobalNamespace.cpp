// vl_CGlobalNamespace: resolution of global values and units, and following their changes.
#include "vl_CGlobalNamespace.h"

#include "vl_COperand.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_MGlobalValueScope.h"

#include <typeinfo>
#include <utility>

namespace {
// Binds the names in formulas to true and false words, scope values and simple unit names, and
// keeps those bindings current while the scope changes. The constructors look up the owner's scope
// through a replaceable process-wide lookup and listen to it. Resolving a name makes an
// identifier; adding that identifier as a dependency also listens to the value behind it. Incoming
// notifications then rename, forget or rebind identifiers and tell listeners when a binding or a
// value changed. Value and scope pointers are not owned, so a dying notification has to clear them
// before the next lookup.
class CNoScopes : public vl_MGlobalValueScopeLookup {
public:
    vl_MGlobalValueScope* FindScope(const void*) override { return nullptr; }
};

CNoScopes gNoScopes;
vl_MGlobalValueScopeLookup* gScopeLookup = nullptr;
bool gUseColor = true;
} // namespace

vl_MGlobalValueScopeLookup& vl_MGlobalValueScopeLookup::Get() { return gScopeLookup ? *gScopeLookup : gNoScopes; }

// Answers the lookup that was installed before, so a caller can put it back later. Null brings
// back the fallback that finds no scope.
vl_MGlobalValueScopeLookup* vl_MGlobalValueScopeLookup::Install(vl_MGlobalValueScopeLookup* lookup)
{
    return std::exchange(gScopeLookup, lookup);
}

// --- CGlobal

vl_CGlobalNamespace::CGlobal::CGlobal(std::string_view name, vl_COperand& value)
    : CIdentifier(&value, name, false), mValue(&value)
{
}

qel_CString vl_CGlobalNamespace::CGlobal::GetInternalName() const
{
    return mValue ? mValue->GetInternalNameOrName() : GetName();
}

qel_CString vl_CGlobalNamespace::CGlobal::GetDisplayName() const { return mValue ? mValue->GetName() : GetName(); }

// The typeid test comes first because it makes the cast valid. Names are not compared, so a value
// that only changed its name still counts as the same binding.
bool vl_CGlobalNamespace::CGlobal::IsSameBinding(const CIdentifier& other) const
{
    return typeid(*this) == typeid(other) && static_cast<const CGlobal&>(other).mValue == mValue;
}

// The case index is ignored: a global value is the same for every case.
void vl_CGlobalNamespace::CGlobal::Evaluate(int32_t, vl_SStackElement& result)
{
    if (mValue == nullptr) {
        InitResultNumber(result, kNaN1);
        return;
    }
    result.mValue = mValue->GetValue();
    result.mCategories = nullptr;
}

// --- Namespace

vl_CGlobalNamespace::vl_CGlobalNamespace(void* owner) : vl_CNotifyingNamespace(owner) { ListenToScope(); }

// The receiver part starts fresh instead of being copied, so the copy has to start listening to
// the scope itself. It has no identifiers yet and thus no values to listen to.
vl_CGlobalNamespace::vl_CGlobalNamespace(const vl_CGlobalNamespace& other)
    : vl_CNotifyingNamespace(other), qel_MReceiver()
{
    ListenToScope();
}

vl_CGlobalNamespace::~vl_CGlobalNamespace() = default;

void vl_CGlobalNamespace::ListenToScope()
{
    mScope = vl_MGlobalValueScopeLookup::Get().FindScope(GetOwner());
    ListenTo(mScope, kNotifyGlobalValueAdded);
    ListenTo(mScope, kNotifyGlobalValueRemoved);
    ListenTo(mScope, kNotifyGlobalValueRenamed);
    ListenTo(mScope, kNotifyNotifierDying);
}

void vl_CGlobalNamespace::SetUseColor(bool useColor) { gUseColor = useColor; }
bool vl_CGlobalNamespace::GetUseColor() { return gUseColor; }

void vl_CGlobalNamespace::AddDependency(const CIdentifier& identifier)
{
    vl_CNotifyingNamespace::AddDependency(identifier);
    if (const auto* global = dynamic_cast<const CGlobal*>(&identifier); global && global->GetValue()) {
        ListenTo(global->GetValue(), kNotifyNotifierDying);
        ListenTo(global->GetValue(), kNotifyValueChanged);
    }
}

void vl_CGlobalNamespace::RemoveDependency(const CIdentifier& identifier)
{
    // A forgotten identifier has a null value and skips this block. Its dependency key still holds
    // the old address as a mere key, so the base can still take the edge out of the graph.
    if (const auto* global = dynamic_cast<const CGlobal*>(&identifier); global && global->GetValue()) {
        StopListeningFor(global->GetValue(), kNotifyNotifierDying);
        StopListeningFor(global->GetValue(), kNotifyValueChanged);
    }
    vl_CNotifyingNamespace::RemoveDependency(identifier);
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CGlobalNamespace::ResolveConstant(std::string_view name)
{
    return ResolveBooleanWord(name);
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CGlobalNamespace::ResolveGlobal(std::string_view name)
{
    return ResolveGlobalValue(name);
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CGlobalNamespace::ResolveBooleanWord(std::string_view name)
{
    const bool isTrue = vl_CDataElement::IsTrueWord(name);
    if (!isTrue && !vl_CDataElement::IsFalseWord(name))
        return nullptr;
    vl_SStackElement value;
    value.mValue.SetBoolean(isTrue);
    return std::make_unique<CConstant>(name, value);
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CGlobalNamespace::ResolveGlobalValue(std::string_view name)
{
    // The scope is asked before the units, so a global value hides a unit of the same name.
    if (mScope != nullptr)
        if (vl_COperand* value = mScope->FindValueByName(name))
            return std::make_unique<CGlobal>(name, *value);
    double factor = 1;
    uint16_t unit = 0;
    // A name found with unit code 0 is not accepted as a unit and stays unresolved.
    if (vl_CUnitRegistry::Instance().LookUpSimpleUnitName(name, factor, unit) && unit != 0)
        return std::make_unique<CUnit>(name, factor, unit);
    return nullptr;
}

void vl_CGlobalNamespace::RenameGlobals()
{
    qel_CChangeBatchScope batch(this);
    for (int32_t i = 0; i < GetIdentifierCount(); ++i) {
        auto* global = dynamic_cast<CGlobal*>(GetIdentifierAt(i));
        if (global == nullptr || global->GetValue() == nullptr)
            continue;
        const qel_CString newName = global->GetValue()->GetName();
        if (newName == global->GetName())
            continue;
        const qel_CString oldName = global->GetName();
        vl_CNamespaceNotification rename(oldName, newName);
        // Sent before the identifier takes the new name, so listeners that look at it during the
        // broadcast still find the old one.
        Broadcast(rename);
        global->SetName(newName);
    }
}

bool vl_CGlobalNamespace::RebindAndAnnounce()
{
    // When every identifier kept its binding nothing is sent, so listeners do not recalculate for
    // an unrelated scope change.
    if (!RebindIdentifiers())
        return false;
    Notify(kNotifyNamespaceChanged);
    return true;
}

void vl_CGlobalNamespace::ReceiveNotification(qel_CNotification& notification)
{
    switch (notification.GetCode()) {
    case kNotifyGlobalValueRenamed:
        // Renaming must come before rebinding. Rebinding resolves the name stored in the
        // identifier, and under the old name the scope would no longer find the value.
        RenameGlobals();
        RebindAndAnnounce();
        break;
    case kNotifyNotifierDying:
        // A bound value ends: its identifiers let go of it before rebinding looks at them.
        for (int32_t i = 0; i < GetIdentifierCount(); ++i)
            if (auto* global = dynamic_cast<CGlobal*>(GetIdentifierAt(i));
                global && global->GetValue() && static_cast<qel_MNotifier*>(global->GetValue()) == notification.GetSender())
                global->Forget();
        // The sender may be the scope itself. It is cleared before rebinding because
        // ResolveGlobalValue would otherwise search a scope that is ending.
        if (notification.GetSender() == mScope)
            mScope = nullptr;
        RebindAndAnnounce();
        break;
    case kNotifyGlobalValueAdded:
    case kNotifyGlobalValueRemoved:
        RebindAndAnnounce();
        break;
    case kNotifyValueChanged:
        // The bindings still hold when only a value changed, so this announces without resolving
        // any name again.
        Notify(kNotifyNamespaceChanged);
        break;
    default:
        break;
    }
}
