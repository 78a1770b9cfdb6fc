// vl_CGlobalValueScope: the named values of one document that formulas anywhere in it use
// by name, the program-wide table of scopes by document, and the lookup that gives
// namespaces their scope.
#pragma once

#include "vl_MGlobalValueScope.h"

#include "qel_MNotifier.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class vl_COperand;

// Keeps the document's global values (slider and meter values and other operands; not
// owned) by name, ordered by bytes, and follows their renames ('NVnc') and deaths (-102).
// Broadcasts 'GVva' when a value is added, 'GVvr' when one is removed and 'GVnc' after a
// value was renamed (also to its own name), each as a CNotification naming the value.
// A value that dies without removing itself leaves silently.
//
// Names: two values may bear names that differ only in case (a and A keep two entries).
// A lookup answers the value of exactly that name first and only then the first one, in
// byte order, that matches ignoring case, so a formula naming a never binds to A while a
// exists.
//
// The program-wide table maps a document's owner id to its scope (made on first use with
// the null scope under id 0, whose AddValue does nothing); the document creates its scope
// and destroys it. Each scope holds its document's name dependency registry and gives it
// to every value added (the null scope keeps the standalone one). Main thread only.
class vl_CGlobalValueScope : public vl_MGlobalValueScope, public qel_MReceiver {
public:
    class CNotification : public qel_CNotification {
    public:
        CNotification(uint32_t code, vl_COperand* value, std::string oldName = {})
            : qel_CNotification(code), mValue(value), mOldName(std::move(oldName))
        {
        }
        vl_COperand* GetValue() const { return mValue; }
        // For 'GVnc', the name the value bore before (empty when the name is unchanged).
        const std::string& GetOldName() const { return mOldName; }

    private:
        vl_COperand* mValue;
        std::string mOldName;
    };

    vl_CGlobalValueScope();
    ~vl_CGlobalValueScope() override;

    // The scope registered for the id. An id without entry gets an empty one and answers
    // null, as do later lookups of it.
    static vl_CGlobalValueScope* GetScopeFor(uint32_t ownerId);
    // A new scope under the id; an earlier scope of the id is destroyed.
    static vl_CGlobalValueScope* CreateScope(uint32_t ownerId);
    // Destroys the id's scope and removes the entry (nothing for an unknown id).
    static void DestroyScope(uint32_t ownerId);
    // Whether the table holds an entry for the id (empty or not).
    static bool HasScopeEntry(uint32_t ownerId);

    // Listens to the value for -102, 'NVnc' and 'NVvc'; the entry under exactly its name
    // holds it from now on (a value held there before loses its entry); the value reports
    // to the scope's name dependencies from now on, also once removed; then 'GVva'.
    virtual void AddValue(vl_COperand& value);
    // Stops listening, erases the value's entry (nothing when it has none); then 'GVvr'.
    virtual void RemoveValue(vl_COperand& value);

    // Exact name first, then the first value in byte order whose name equals the name
    // under the user's collation ignoring case; null when none.
    vl_COperand* FindValueByName(std::string_view name) const override;
    std::shared_ptr<vl_CNameDependencyRegistry> GetNameDependencies() const override { return mNames; }
    bool HasName(std::string_view name) const { return FindValueByName(name) != nullptr; }
    // No value has the name, or the one that has it is value.
    bool IsNameFree(const vl_COperand* value, std::string_view name) const;
    // While a value has the name (ignoring case), counts its suffix up: a trailing number
    // keeps its width (speed9 to speed10, x09 to x10), otherwise 2 is appended.
    void MakeUniqueName(std::string& name) const;
    // (name, value) of every entry in byte order of the names.
    void ForEachValue(const std::function<void(const std::string&, vl_COperand&)>& visitor) const;
    bool ContainsValue(const vl_COperand* value) const;
    int32_t CountValues() const { return static_cast<int32_t>(mValues.size()); }

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    // The value and, taken while it was whole, its notifier (what its -102 comes from).
    struct SEntry {
        vl_COperand* value = nullptr;
        qel_MNotifier* notifier = nullptr;
    };

    std::map<std::string, SEntry>::iterator FindEntryOf(const vl_COperand* value);
    // The entry under exactly the value's name holds it.
    void Hold(vl_COperand& value);

    std::map<std::string, SEntry> mValues;
    std::shared_ptr<vl_CNameDependencyRegistry> mNames;
};

// The scope of owner id 0: nothing can be added to it, and what finds it records its names
// in the standalone registry.
class vl_CNullGlobalScope : public vl_CGlobalValueScope {
public:
    void AddValue(vl_COperand&) override {}
    std::shared_ptr<vl_CNameDependencyRegistry> GetNameDependencies() const override
    {
        return vl_MGlobalValueScope::GetNameDependencies();
    }
};

// Gives formula namespaces the scope of their document. Objects that own namespaces (a
// slider's model, a collection) are bound to their document's owner id; a null key finds
// the null scope, an unbound key none. vl_RegisterAppClasses installs the program's one
// (Instance) as the vl_MGlobalValueScopeLookup service; it does not own the keys. Main
// thread only.
class vl_CGlobalValueScopeLookup : public vl_MGlobalValueScopeLookup {
public:
    // The program's lookup, made on first use.
    static vl_CGlobalValueScopeLookup& Instance();

    // Later lookups of key find the scope of ownerId; a second binding replaces the first.
    void BindKey(const void* key, uint32_t ownerId) { mOwners[key] = ownerId; }
    void UnbindKey(const void* key) { mOwners.erase(key); }
    // The scope of the key's document, the null scope for a null key, else null.
    vl_MGlobalValueScope* FindScope(const void* key) override;

private:
    std::map<const void*, uint32_t> mOwners;
};
