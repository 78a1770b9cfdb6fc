// vl_CNotifyingNamespace: a namespace that tells its formulas about renames and changed
// bindings, and the rename notification it sends.
#pragma once

#include "vl_CNamespace.h"

#include "qel_MNotifier.h"

#include <string_view>

// 'IdNC': an identifier's text changed from the old text to the new one; formulas rewrite
// the name in their expressions. Sender: the namespace. The texts are valid during the
// broadcast only.
inline constexpr qel_FourCC kNotifyIdentifierNameChanged = qel_FourChar("IdNC");
// 'NSdc': the namespace's bindings changed; the owners of its formulas re-evaluate.
inline constexpr qel_FourCC kNotifyNamespaceChanged = qel_FourChar("NSdc");

class vl_CNamespaceNotification : public qel_CNotification {
public:
    vl_CNamespaceNotification(std::string_view oldText, std::string_view newText)
        : qel_CNotification(kNotifyIdentifierNameChanged), mOldText(oldText), mNewText(newText)
    {
    }
    std::string_view GetOldText() const { return mOldText; }
    std::string_view GetNewText() const { return mNewText; }

private:
    std::string_view mOldText;
    std::string_view mNewText;
};

// The base of the global-value and case-data namespaces: a namespace that is also a
// notifier. A copy starts with no receivers. It sends nothing itself; derived namespaces
// broadcast 'IdNC' and 'NSdc' through it.
class vl_CNotifyingNamespace : public vl_CNamespace, public qel_MNotifier {
public:
    explicit vl_CNotifyingNamespace(void* owner = nullptr) : vl_CNamespace(owner) {}
    vl_CNotifyingNamespace(const vl_CNotifyingNamespace& other) : vl_CNamespace(other), qel_MNotifier() {}
    vl_CNamespace* Clone() const override { return new vl_CNotifyingNamespace(*this); }
};
