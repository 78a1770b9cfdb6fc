// vl_MGlobalValueScope: the document-global values that formulas name, as namespaces see
// them, and the lookup of the scope for a key object.
#pragma once

#include "qel_MNotifier.h"

#include <memory>
#include <string_view>

class vl_CNameDependencyRegistry;
class vl_COperand;

// 'GVva', 'GVvr', 'GVnc': a global value was added, removed, or changed its name.
inline constexpr qel_FourCC kNotifyGlobalValueAdded = qel_FourChar("GVva");
inline constexpr qel_FourCC kNotifyGlobalValueRemoved = qel_FourChar("GVvr");
inline constexpr qel_FourCC kNotifyGlobalValueRenamed = qel_FourChar("GVnc");

// The global values (sliders, formula values) registered for one key object of a document.
// The document layer owns the scopes and installs the lookup that finds them
// (vl_MGlobalValueScopeLookup); while none is installed, namespaces know no global values.
// A scope notifies 'GVva', 'GVvr' and 'GVnc'. Main thread only.
class vl_MGlobalValueScope : public qel_MNotifier {
public:
    // The value whose name equals the name under the user's collation ignoring case, or
    // null. The value is not owned by the caller.
    virtual vl_COperand* FindValueByName(std::string_view name) const = 0;
    // The registry of name dependencies of the scope's document; here the standalone one
    // (vl_CNameDependencyRegistry::Standalone), shared by everything outside a document.
    virtual std::shared_ptr<vl_CNameDependencyRegistry> GetNameDependencies() const;
};

// Finds the scope of a key object; a service (qel_UServices.h) the document layer installs.
// Main thread only.
class vl_MGlobalValueScopeLookup {
public:
    virtual ~vl_MGlobalValueScopeLookup() = default;
    // The scope for a key object (null: the default scope), or null when it has none.
    virtual vl_MGlobalValueScope* FindScope(const void* key) = 0;

    // The installed lookup; without one, a lookup that finds no scope.
    static vl_MGlobalValueScopeLookup& Get();
    // Installs the lookup (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static vl_MGlobalValueScopeLookup* Install(vl_MGlobalValueScopeLookup* lookup);
};
