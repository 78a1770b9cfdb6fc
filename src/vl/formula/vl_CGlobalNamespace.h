// vl_CGlobalNamespace: the namespace of formulas that see the document's global values:
// the true and false words, global values and unit names.
#pragma once

#include "vl_CNotifyingNamespace.h"

#include "qel_MNotifier.h"

#include <memory>
#include <string_view>

class vl_COperand;
class vl_MGlobalValueScope;

// Resolves, in this order, the true and false words, the global values of its owner's
// scope (vl_MGlobalValueScopeLookup) and the unit registry's own unit names. It listens to the
// scope for 'GVva', 'GVvr' and 'GVnc' and to each bound value for 'NVvc' and -102: it
// rebinds when values come and go, broadcasts 'IdNC' when a bound value is renamed, and
// 'NSdc' whenever its bindings or a bound value changed. Slider, meter and test formulas
// use it; the case-data namespace extends it. The owner and the scope are not owned.
// Main thread only.
class vl_CGlobalNamespace : public vl_CNotifyingNamespace, public qel_MReceiver {
public:
    // An identifier bound to a global value (not owned); its dependency key's owner is the
    // value.
    class CGlobal : public CIdentifier {
    public:
        CGlobal(std::string_view name, vl_COperand& value);
        qel_CString GetInternalName() const override;
        qel_CString GetDisplayName() const override;
        bool IsSameBinding(const CIdentifier& other) const override;
        void Evaluate(int32_t caseIndex, vl_SStackElement& result) override;
        qel_CColor GetColor() const override { return qel_CColor::From8Bit(153, 102, 102); }
        vl_COperand* GetValue() const { return mValue; }
        // The value ended: the identifier answers its own name and the unrecognized-name
        // error value until the next rebinding replaces it.
        void Forget() { mValue = nullptr; }

    private:
        vl_COperand* mValue;
    };

    // Listens to the owner's scope.
    explicit vl_CGlobalNamespace(void* owner = nullptr);
    vl_CGlobalNamespace(const vl_CGlobalNamespace& other);
    ~vl_CGlobalNamespace() override;
    vl_CNamespace* Clone() const override { return new vl_CGlobalNamespace(*this); }

    // The base's, then for a global value: listen to it for -102 and 'NVvc'.
    void AddDependency(const CIdentifier& identifier) override;
    // For a global value: stop listening to it; then the base's.
    void RemoveDependency(const CIdentifier& identifier) override;
    std::unique_ptr<CIdentifier> ResolveConstant(std::string_view name) override;
    std::unique_ptr<CIdentifier> ResolveGlobal(std::string_view name) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // A true or false word: a constant of that name; else null.
    std::unique_ptr<CIdentifier> ResolveBooleanWord(std::string_view name);
    // A value of the owner's scope, else a unit of the registry's own names; else null.
    std::unique_ptr<CIdentifier> ResolveGlobalValue(std::string_view name);
    // Inside one change batch: 'IdNC' for every identifier whose value now has another
    // name, and the identifier takes it.
    void RenameGlobals();
    // Rebinds, then announces 'NSdc' when anything changed; answers whether it did.
    bool RebindAndAnnounce();

    vl_MGlobalValueScope* GetScope() const { return mScope; }

    // Whether the case-data identifiers are drawn in their colours (the application's
    // colour preference); on at start-up. Global values keep their colour always.
    static void SetUseColor(bool useColor);
    static bool GetUseColor();

private:
    void ListenToScope();

    vl_MGlobalValueScope* mScope = nullptr;
};
