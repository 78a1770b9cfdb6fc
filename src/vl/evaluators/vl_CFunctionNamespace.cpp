/*
 * Binds the names of a plotted function's formula and supplies their values. Resolve tries the
 * base first, which covers operands through ResolveGlobal, and then lets ResolveDummy claim the
 * first name left over as the free variable. A caller stores x with SetValue, and the identifiers
 * read it, or an operand's current value, when the formula evaluates. The claim is shared by the
 * dummy identifiers of one namespace, so it has to be forgotten before a changed formula binds its
 * names. When an operand or the list dies, the pointers to it are cleared before the base rebinds.
 */
#include "vl_CFunctionNamespace.h"

#include "vl_COperand.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"

#include <typeinfo>

namespace {

// What a request other than the claimed one reads.
const vl_CDataElement& SharedMissingValue()
{
    // GetValue returns a reference, so the missing value needs static storage; a local one would
    // be gone when the caller reads it.
    static const vl_CDataElement missing = [] {
        vl_CDataElement value;
        value.SetReal(MakeNaN(1));
        return value;
    }();
    return missing;
}

} // namespace

vl_MDummyBinding::CDummy::CDummy(vl_MDummyBinding& binding, std::string_view name)
    : CIdentifier(nullptr, name, true), mBinding(binding)
{
}

void vl_MDummyBinding::CDummy::Evaluate(int32_t /*caseIndex*/, vl_SStackElement& result)
{
    // The case index is ignored. Asking with -1 makes -1 the claimed index on a first read, so the
    // variable has the same value whatever case is evaluated.
    result.mValue = mBinding.GetValue(-1);
    result.mCategories = nullptr;
}

vl_MDummyBinding::vl_MDummyBinding()
{
    mValue.SetReal(0.0);
}

vl_MDummyBinding::~vl_MDummyBinding() = default;

std::unique_ptr<vl_MDummyBinding::CDummy> vl_MDummyBinding::ResolveDummy(std::string_view name)
{
    // If x is asked for first, x is claimed. A later x gets another identifier on this same
    // binding, while X or t gets null.
    if (!mClaimed) {
        mClaimed = true;
        mName.assign(name);
    } else if (std::string_view(mName) != name) {
        return nullptr;
    }
    return std::make_unique<CDummy>(*this, name);
}

const vl_CDataElement& vl_MDummyBinding::GetValue(int32_t index)
{
    // -2 means that no index is claimed yet. After Forget, GetValue(-1) fixes -1 and answers the
    // value; GetValue(3) then answers the missing value.
    if (mClaimedIndex == -2)
        mClaimedIndex = index;
    return index == mClaimedIndex ? mValue : SharedMissingValue();
}

void vl_MDummyBinding::SetValue(double x, uint16_t unit)
{
    mValue.SetReal(x);
    mValue.SetUnit(unit);
}

void vl_MDummyBinding::Forget()
{
    mClaimed = false;
    mName.clear();
    mClaimedIndex = -2;
}

bool vl_MDummyBinding::IsDummy(const vl_CNamespace::CIdentifier& identifier)
{
    return dynamic_cast<const CDummy*>(&identifier) != nullptr;
}

void vl_MDummyBinding::CopyValueFrom(const vl_MDummyBinding& other)
{
    mValue = other.mValue;
    Forget();
}

// --- Operand identifier

vl_CFunctionNamespace::COperand::COperand(std::string_view name, vl_COperand& operand)
    : CIdentifier(&operand, name, false), mOperand(&operand)
{
}

qel_CString vl_CFunctionNamespace::COperand::GetInternalName() const
{
    return mOperand ? mOperand->GetInternalNameOrName() : GetName();
}

qel_CString vl_CFunctionNamespace::COperand::GetDisplayName() const
{
    if (mOperand == nullptr)
        return GetName();
    return mOperand->GetName().empty() ? mOperand->GetInternalName() : mOperand->GetName();
}

bool vl_CFunctionNamespace::COperand::IsSameBinding(const CIdentifier& other) const
{
    // The type test must come first, because the static_cast is valid only for the same class.
    // Names are not compared, so two spellings of one operand count as the same binding.
    return typeid(*this) == typeid(other) && static_cast<const COperand&>(other).mOperand == mOperand;
}

void vl_CFunctionNamespace::COperand::Evaluate(int32_t /*caseIndex*/, vl_SStackElement& result)
{
    if (mOperand == nullptr) {
        InitResultNumber(result, kNaN1);
        return;
    }
    result.mValue = mOperand->GetValue();
    result.mCategories = nullptr;
}

qel_CColor vl_CFunctionNamespace::COperand::GetColor() const
{
    return vl_CGlobalNamespace::GetUseColor() ? qel_CColor::From8Bit(153, 102, 102) : qel_CColor();
}

// --- Namespace

vl_CFunctionNamespace::vl_CFunctionNamespace(void* owner, vl_CCaseDataNode* node, vl_COperandList* operands)
    : vl_CCaseDataNamespace(owner, node)
{
    SetOperandList(operands);
}

vl_CFunctionNamespace::vl_CFunctionNamespace(const vl_CFunctionNamespace& other)
    : vl_CCaseDataNamespace(other), mEnabled(other.mEnabled)
{
    // mOperandList is still null at this point, so the call registers the copy as a listener in
    // its own right. Copying just the pointer would leave it dangling once the list dies.
    SetOperandList(other.mOperandList);
    // A claim copied without its name would leave the copy's variable unresolvable.
    CopyValueFrom(other);
}

vl_CFunctionNamespace::~vl_CFunctionNamespace() = default;

void vl_CFunctionNamespace::SetOperandList(vl_COperandList* operands)
{
    if (operands == mOperandList)
        return;
    if (mOperandList != nullptr)
        StopListeningFor(mOperandList, kNotifyNotifierDying);
    mOperandList = operands;
    ListenTo(mOperandList, kNotifyNotifierDying);
}

void vl_CFunctionNamespace::DoToEachOperand(vl_COperandList::COperandFunc& func) const
{
    if (mOperandList != nullptr)
        mOperandList->DoToEachOperand(func);
}

void vl_CFunctionNamespace::ResetCompilation()
{
    vl_CCaseDataNamespace::ResetCompilation();
    // With the claim kept, a formula changed from x to t could not compile: ResolveDummy would
    // compare t with the stored x and answer null.
    Forget();
}

bool vl_CFunctionNamespace::IsOperandInUse(const vl_COperand& operand, const CIdentifier& besides) const
{
    for (int32_t i = 0; i < GetIdentifierCount(); ++i) {
        const auto* entry = dynamic_cast<const COperand*>(GetIdentifierAt(i));
        // The given identifier is left out by address, since it may still be in the table while
        // its dependency is being removed.
        if (entry != nullptr && entry != &besides && entry->GetOperand() == &operand)
            return true;
    }
    return false;
}

void vl_CFunctionNamespace::AddDependency(const CIdentifier& identifier)
{
    vl_CCaseDataNamespace::AddDependency(identifier);
    if (const auto* entry = dynamic_cast<const COperand*>(&identifier); entry && entry->GetOperand()) {
        ListenTo(entry->GetOperand(), kNotifyValueChanged);
        ListenTo(entry->GetOperand(), kNotifyNotifierDying);
    }
}

void vl_CFunctionNamespace::RemoveDependency(const CIdentifier& identifier)
{
    // Only a dummy bound to this namespace may clear the claim; one that refers to another binding
    // goes straight on to the base.
    if (const auto* dummy = dynamic_cast<const CDummy*>(&identifier); dummy && &dummy->GetBinding() == this) {
        Forget();
    } else if (const auto* entry = dynamic_cast<const COperand*>(&identifier); entry && entry->GetOperand()) {
        // One registration serves every identifier of the operand (a stored and a typed
        // spelling may both be bound): only the last one lets go of it.
        if (!IsOperandInUse(*entry->GetOperand(), identifier))
            StopListening(entry->GetOperand());
    }
    vl_CCaseDataNamespace::RemoveDependency(identifier);
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CFunctionNamespace::Resolve(std::string_view name)
{
    std::unique_ptr<CIdentifier> identifier = vl_CCaseDataNamespace::Resolve(name);
    // The variable comes last, so an operand or global value named x keeps x from being claimed.
    if (identifier == nullptr && mEnabled)
        identifier = ResolveDummy(name);
    return identifier;
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CFunctionNamespace::ResolveGlobal(std::string_view name)
{
    if (auto identifier = vl_CCaseDataNamespace::ResolveGlobal(name))
        return identifier;
    // Operands come after the base's names, so a global value or unit of the same name hides an
    // operand.
    return MakeOperandIdentifier(name);
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CFunctionNamespace::MakeOperandIdentifier(std::string_view name)
{
    if (mOperandList == nullptr)
        return nullptr;
    // Stored text names the operand by its name; typed text by the name the user sees.
    vl_COperand* operand = mOperandList->FindOperand(name, !IsListedName(name));
    // The list may still hold an operand whose destruction is being announced. Binding to it again
    // would leave an identifier that reads a destroyed object.
    if (operand == nullptr || operand == mDyingOperand)
        return nullptr;
    return std::make_unique<COperand>(name, *operand);
}

void vl_CFunctionNamespace::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != kNotifyNotifierDying) {
        vl_CCaseDataNamespace::ReceiveNotification(notification);
        return;
    }
    // The base rebinds on every -102: nothing may reach the dying notifier by then.
    qel_MNotifier* const sender = notification.GetSender();
    if (mOperandList != nullptr && sender == static_cast<qel_MNotifier*>(mOperandList))
        mOperandList = nullptr;
    const vl_COperand* dying = nullptr;
    // The loop runs to the end even after a match, because several spellings may have given
    // several identifiers for the same operand.
    for (int32_t i = 0; i < GetIdentifierCount(); ++i) {
        auto* entry = dynamic_cast<COperand*>(GetIdentifierAt(i));
        // The sender is known as a qel_MNotifier, so the operand is converted to that base before
        // the addresses are compared.
        if (entry != nullptr && entry->GetOperand() != nullptr &&
            static_cast<qel_MNotifier*>(entry->GetOperand()) == sender) {
            dying = entry->GetOperand();
            entry->Forget();
        }
    }
    // The list may learn of the operand's end after this namespace does.
    const vl_COperand* const previous = mDyingOperand;
    // A nested notification that matches no operand here keeps the outer dying operand barred, and
    // the restore below hands the outer call its own state back.
    mDyingOperand = dying != nullptr ? dying : previous;
    vl_CCaseDataNamespace::ReceiveNotification(notification);
    mDyingOperand = previous;
}
