// vl_CFunctionNamespace: the namespace of a plotted function, with the named operands of
// its operand list and its free variable (vl_MDummyBinding).
#pragma once

#include "vl_CCaseDataNamespace.h"
#include "vl_COperandList.h"

#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <string_view>

class vl_COperand;

// The free variable of a plotted function: the first name of the formula that nothing
// else resolves is claimed as the variable, and the plot sets its value before each
// evaluation. The binding belongs to its namespace. Main thread only.
class vl_MDummyBinding {
public:
    // The identifier of the free variable; it reads the binding's value for the direct
    // request (index -1). Case-sensitive: only the claimed spelling refers to it.
    class CDummy : public vl_CNamespace::CIdentifier {
    public:
        CDummy(vl_MDummyBinding& binding, std::string_view name);
        void Evaluate(int32_t caseIndex, vl_SStackElement& result) override;
        vl_MDummyBinding& GetBinding() const { return mBinding; }

    private:
        vl_MDummyBinding& mBinding;
    };

    vl_MDummyBinding();
    virtual ~vl_MDummyBinding();
    vl_MDummyBinding(const vl_MDummyBinding&) = delete;
    vl_MDummyBinding& operator=(const vl_MDummyBinding&) = delete;

    // A new identifier of the free variable: the first name asked for is claimed; later
    // only that same name (byte for byte) gets one, any other gets null and so stays
    // unresolved.
    std::unique_ptr<CDummy> ResolveDummy(std::string_view name);
    // The first request fixes the claimed index; requests with that index get the value,
    // any other gets the shared missing value (the quiet NaN with payload 1).
    const vl_CDataElement& GetValue(int32_t index);
    // The value becomes the number x in the unit (0: none).
    void SetValue(double x, uint16_t unit);
    // Nothing claimed: no name, no claimed index. The value stays.
    void Forget();
    static bool IsDummy(const vl_CNamespace::CIdentifier& identifier);

    bool IsClaimed() const { return mClaimed; }
    const qel_CString& GetClaimedName() const { return mName; }

protected:
    // The value of another binding, nothing claimed (what a cloned namespace starts with).
    void CopyValueFrom(const vl_MDummyBinding& other);

private:
    bool mClaimed = false;
    qel_CString mName;
    vl_CDataElement mValue;
    int32_t mClaimedIndex = -2;
};

// The namespace of a formula that a graph plots or an engine evaluates over a case-data
// node. Resolves, in this order, what the case-data namespace resolves (the words, the
// case index, the node's attributes, global values, unit names), then the operands of its
// operand list, then, while enabled, the free variable: the first name left unresolved is
// claimed, and every later use of that same spelling refers to it.
//
// A stored (listed) name is looked up by the operands' names, a typed one by their
// alternate names. An operand identifier reads its operand's current value at every
// evaluation; the namespace listens to each operand a formula uses for 'NVvc' and -102,
// so that a change of its value reaches the formula's receivers as 'NSdc', and an operand
// that is destroyed is let go and its name bound again. It listens to the operand list for
// -102 and then forgets it. Adding operands to the list later does not bind names that
// are already unbound until the formula compiles again.
//
// Evaluation goes through the identifiers as in every namespace: the free variable is read
// through its dummy identifiers, operands through theirs.
//
// The owner, the node and the operand list are not owned; each may be null. Main thread
// only.
class vl_CFunctionNamespace : public vl_CCaseDataNamespace, public vl_MDummyBinding {
public:
    // The identifier of a named operand of the list; its dependency key's owner is the
    // operand. After the operand is destroyed it answers its own name and the
    // unrecognized-name error value until rebinding replaces it.
    class COperand : public vl_CNamespace::CIdentifier {
    public:
        COperand(std::string_view name, vl_COperand& operand);
        // The operand's name (its internal name, or its name when that is empty).
        qel_CString GetInternalName() const override;
        // The operand's alternate name (its name, or its internal name when that is empty).
        qel_CString GetDisplayName() const override;
        bool IsSameBinding(const CIdentifier& other) const override;
        // The operand's current value, without categories.
        void Evaluate(int32_t caseIndex, vl_SStackElement& result) override;
        // The global-value colour while coloured names are in use, else the default.
        qel_CColor GetColor() const override;
        vl_COperand* GetOperand() const { return mOperand; }
        void Forget() { mOperand = nullptr; }

    private:
        vl_COperand* mOperand;
    };

    // Enabled; listens to the operand list for -102.
    vl_CFunctionNamespace(void* owner, vl_CCaseDataNode* node, vl_COperandList* operands = nullptr);
    // The same owner, node, operand list and enabled flag; the variable's value is copied,
    // but nothing is claimed, so that the copy's formula claims its variable again when it
    // compiles.
    vl_CFunctionNamespace(const vl_CFunctionNamespace& other);
    ~vl_CFunctionNamespace() override;
    vl_CNamespace* Clone() const override { return new vl_CFunctionNamespace(*this); }

    // The base's, then the free variable's claim is forgotten.
    void ResetCompilation() override;
    // The base's; for an operand identifier, listens to its operand for 'NVvc' and -102.
    void AddDependency(const CIdentifier& identifier) override;
    // A dummy identifier of this namespace gives up the claim; for an operand identifier,
    // stops listening to its operand unless another identifier still reads it; then the
    // base's.
    void RemoveDependency(const CIdentifier& identifier) override;
    // The base's resolution; when it finds nothing and the namespace is enabled, the free
    // variable (ResolveDummy).
    std::unique_ptr<CIdentifier> Resolve(std::string_view name) override;
    // The base's (global values, unit names); when that finds nothing, the operand.
    std::unique_ptr<CIdentifier> ResolveGlobal(std::string_view name) override;
    // An operand that ends is let go by its identifiers, and the operand list when it ends
    // is forgotten, before the base rebinds the names.
    void ReceiveNotification(qel_CNotification& notification) override;

    // A new identifier of the list's operand of that name, or null without a list or such
    // an operand.
    std::unique_ptr<CIdentifier> MakeOperandIdentifier(std::string_view name);

    // Stops listening to the previous list and listens to the new one (null: none) for
    // -102. Names already bound stay bound until the formula compiles again.
    void SetOperandList(vl_COperandList* operands);
    vl_COperandList* GetOperandList() const { return mOperandList; }
    // While disabled no name becomes the free variable. On after construction.
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }
    // Forwards to the operand list; nothing without one.
    void DoToEachOperand(vl_COperandList::COperandFunc& func) const;

private:
    // Whether an identifier of the table other than the one given reads the operand.
    bool IsOperandInUse(const vl_COperand& operand, const CIdentifier& besides) const;

    vl_COperandList* mOperandList = nullptr;
    // The operand whose -102 is being handled: no name may bind to it any more.
    const vl_COperand* mDyingOperand = nullptr;
    bool mEnabled = true;
};
