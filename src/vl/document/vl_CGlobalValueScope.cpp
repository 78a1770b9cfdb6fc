#include "vl_CGlobalValueScope.h"

#include "vl_CNameDependencyRegistry.h"
#include "vl_COperand.h"

#include "qel_UTextUtilities.h"

#include <utility>

namespace {

// The scopes by owner id; made on first use with the null scope under id 0 and destroyed
// at exit with every scope still in it.
std::map<uint32_t, std::unique_ptr<vl_CGlobalValueScope>>& Scopes()
{
    static std::map<uint32_t, std::unique_ptr<vl_CGlobalValueScope>> scopes = [] {
        std::map<uint32_t, std::unique_ptr<vl_CGlobalValueScope>> made;
        made.emplace(0, std::make_unique<vl_CNullGlobalScope>());
        return made;
    }();
    return scopes;
}

} // namespace

vl_CGlobalValueScope::vl_CGlobalValueScope() : mNames(std::make_shared<vl_CNameDependencyRegistry>()) {}

vl_CGlobalValueScope::~vl_CGlobalValueScope() = default;

vl_CGlobalValueScope* vl_CGlobalValueScope::GetScopeFor(uint32_t ownerId) { return Scopes()[ownerId].get(); }

vl_CGlobalValueScope* vl_CGlobalValueScope::CreateScope(uint32_t ownerId)
{
    auto scope = std::make_unique<vl_CGlobalValueScope>();
    vl_CGlobalValueScope* made = scope.get();
    // The old scope dies after the entry holds the new one, so that receivers that hear
    // its -102 and look again find the new scope.
    std::unique_ptr<vl_CGlobalValueScope> old = std::exchange(Scopes()[ownerId], std::move(scope));
    old.reset();
    return made;
}

void vl_CGlobalValueScope::DestroyScope(uint32_t ownerId)
{
    auto& scopes = Scopes();
    const auto found = scopes.find(ownerId);
    if (found == scopes.end())
        return;
    std::unique_ptr<vl_CGlobalValueScope> old = std::move(found->second);
    scopes.erase(found);
    old.reset();
}

bool vl_CGlobalValueScope::HasScopeEntry(uint32_t ownerId) { return Scopes().count(ownerId) != 0; }

std::map<std::string, vl_CGlobalValueScope::SEntry>::iterator vl_CGlobalValueScope::FindEntryOf(const vl_COperand* value)
{
    for (auto entry = mValues.begin(); entry != mValues.end(); ++entry)
        if (entry->second.value == value)
            return entry;
    return mValues.end();
}

void vl_CGlobalValueScope::Hold(vl_COperand& value)
{
    SEntry& slot = mValues[value.GetName()];
    // A value that held the name before is no longer in the scope; stop hearing it.
    if (slot.value != nullptr && slot.value != &value)
        StopListening(slot.notifier);
    slot.value = &value;
    slot.notifier = &value;
}

void vl_CGlobalValueScope::AddValue(vl_COperand& value)
{
    ListenTo(&value, kNotifyNotifierDying);
    ListenTo(&value, kNotifyNameChanged);
    ListenTo(&value, kNotifyValueChanged);
    // A value added again under a new name keeps one entry only.
    if (const auto held = FindEntryOf(&value); held != mValues.end() && held->first != value.GetName())
        mValues.erase(held);
    Hold(value);
    value.SetNameDependencies(mNames);
    CNotification added(kNotifyGlobalValueAdded, &value);
    Broadcast(added);
}

void vl_CGlobalValueScope::RemoveValue(vl_COperand& value)
{
    StopListening(&value);
    if (const auto held = FindEntryOf(&value); held != mValues.end())
        mValues.erase(held);
    CNotification removed(kNotifyGlobalValueRemoved, &value);
    Broadcast(removed);
}

vl_COperand* vl_CGlobalValueScope::FindValueByName(std::string_view name) const
{
    if (const auto exact = mValues.find(std::string(name)); exact != mValues.end())
        return exact->second.value;
    for (const auto& [key, entry] : mValues)
        if (qel_UTextUtilities::StringEqualNoCase(key, name))
            return entry.value;
    return nullptr;
}

bool vl_CGlobalValueScope::IsNameFree(const vl_COperand* value, std::string_view name) const
{
    const vl_COperand* holder = FindValueByName(name);
    return holder == nullptr || holder == value;
}

void vl_CGlobalValueScope::MakeUniqueName(std::string& name) const
{
    while (HasName(name))
        qel_UTextUtilities::IncrementNameSuffix(name, "");
}

void vl_CGlobalValueScope::ForEachValue(const std::function<void(const std::string&, vl_COperand&)>& visitor) const
{
    // A copy, so that a visitor may add or remove values.
    const std::map<std::string, SEntry> values = mValues;
    for (const auto& [name, entry] : values)
        visitor(name, *entry.value);
}

bool vl_CGlobalValueScope::ContainsValue(const vl_COperand* value) const
{
    for (const auto& entry : mValues)
        if (entry.second.value == value)
            return true;
    return false;
}

void vl_CGlobalValueScope::ReceiveNotification(qel_CNotification& notification)
{
    // Found by its notifier: a dying value is no operand any more when its -102 comes.
    auto held = mValues.begin();
    while (held != mValues.end() && held->second.notifier != notification.GetSender())
        ++held;
    if (held == mValues.end())
        return;
    vl_COperand* value = held->second.value;
    switch (notification.GetCode()) {
    case kNotifyNameChanged: {
        // The operand has moved its name dependencies to the new name itself
        // (vl_COperand::StoreName); here only the key follows.
        std::string oldName;
        if (held->first != value->GetName()) {
            oldName = held->first;
            mValues.erase(held);
            Hold(*value);
        }
        CNotification renamed(kNotifyGlobalValueRenamed, value, std::move(oldName));
        Broadcast(renamed);
        break;
    }
    case kNotifyNotifierDying:
        mValues.erase(held);
        break;
    default:
        // 'NVvc': the operand has told the name dependency registry already
        // (vl_COperand::SetValue), so the formulas that use it are brought up to date.
        break;
    }
}

vl_CGlobalValueScopeLookup& vl_CGlobalValueScopeLookup::Instance()
{
    static vl_CGlobalValueScopeLookup lookup;
    return lookup;
}

vl_MGlobalValueScope* vl_CGlobalValueScopeLookup::FindScope(const void* key)
{
    if (key == nullptr)
        return vl_CGlobalValueScope::GetScopeFor(0);
    const auto owner = mOwners.find(key);
    return owner == mOwners.end() ? nullptr : vl_CGlobalValueScope::GetScopeFor(owner->second);
}
