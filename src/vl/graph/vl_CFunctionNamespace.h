// vl_CFunctionNamespace: the namespace of a plotted function, with its free variable
// (vl_MDummyBinding).
#pragma once

#include "vl_CCaseDataNamespace.h"

#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <string_view>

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

// Resolves what the case-data namespace resolves (the attributes of its node, global
// values, unit names) and then, while enabled, the free variable. The owner and the node
// are not owned and may be null. Named operands of a graph (an operand list) are not
// resolved here. Main thread only.
class vl_CFunctionNamespace : public vl_CCaseDataNamespace, public vl_MDummyBinding {
public:
    vl_CFunctionNamespace(void* owner, vl_CCaseDataNode* node);
    // The same owner, node and enabled flag; the variable's value is copied, but nothing
    // is claimed, so that the copy's formula claims its variable again when it compiles.
    vl_CFunctionNamespace(const vl_CFunctionNamespace& other);
    ~vl_CFunctionNamespace() override;
    vl_CNamespace* Clone() const override { return new vl_CFunctionNamespace(*this); }

    // The base's, then the free variable's claim is forgotten.
    void ResetCompilation() override;
    // The base's resolution; when it finds nothing and the namespace is enabled, the free
    // variable (ResolveDummy).
    std::unique_ptr<CIdentifier> Resolve(std::string_view name) override;

    // While disabled no name becomes the free variable. On after construction.
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

private:
    bool mEnabled = true;
};
