/*
 * Gives a formula one free variable whose name is not known beforehand. Lookup goes to the
 * case-data namespace first, and a name left unresolved is offered to the binding, which claims it
 * and hands out identifiers that refer back to it. A new value therefore reaches those identifiers
 * without compiling again. They hold a plain reference, so the binding must outlive them.
 */
#include "vl_CFunctionNamespace.h"

#include "vl_EngineConstants.h"

namespace {

// What a request other than the claimed one reads.
const vl_CDataElement& SharedMissingValue()
{
    // GetValue returns a reference, so this value needs static storage; it is built once, on the
    // first call.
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
    // The case index is ignored. If this is the first reading, it claims index -1, and a later
    // GetValue(4) then gets the missing value.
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
    // Name and index go together with the flag: had "x" stayed claimed, a formula rewritten in "t"
    // would find its variable refused.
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

vl_CFunctionNamespace::vl_CFunctionNamespace(void* owner, vl_CCaseDataNode* node) : vl_CCaseDataNamespace(owner, node) {}

vl_CFunctionNamespace::vl_CFunctionNamespace(const vl_CFunctionNamespace& other)
    : vl_CCaseDataNamespace(other), mEnabled(other.mEnabled)
{
    // A claim copied without its name would leave the copy's variable unresolvable.
    CopyValueFrom(other);
}

vl_CFunctionNamespace::~vl_CFunctionNamespace() = default;

void vl_CFunctionNamespace::ResetCompilation()
{
    vl_CCaseDataNamespace::ResetCompilation();
    Forget();
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CFunctionNamespace::Resolve(std::string_view name)
{
    // The base is asked first, so a name it knows, such as an attribute's, does not use up the
    // claim.
    std::unique_ptr<CIdentifier> identifier = vl_CCaseDataNamespace::Resolve(name);
    if (identifier == nullptr && mEnabled)
        identifier = ResolveDummy(name);
    return identifier;
}
