// The part the formula tests' namespaces share: true and false as constants, columns of
// case values as per-case names, unit names of the unit registry as global names; and
// values as a formula shows them.
#pragma once

#include "vl_CDataElement.h"
#include "vl_CNamespace.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vl_TestSupport {

// A namespace over borrowed columns of case values. Resolution: the true and false words
// (constants), then the columns (per case), then the simple unit names of the program's
// unit registry. Subclasses say where the columns are and may resolve more names (calling
// these first or last); the columns must outlive every identifier resolved from them.
class CColumnsNamespace : public vl_CNamespace {
public:
    using CColumns = std::map<std::string, std::vector<vl_CDataElement>>;

    bool HasCaseData() const override { return true; }
    std::unique_ptr<CIdentifier> ResolveConstant(std::string_view name) override;
    std::unique_ptr<CIdentifier> ResolveLocal(std::string_view name) override;
    std::unique_ptr<CIdentifier> ResolveGlobal(std::string_view name) override;

protected:
    explicit CColumnsNamespace(void* owner) : vl_CNamespace(owner) {}
    CColumnsNamespace(const CColumnsNamespace& other) = default;

    virtual const CColumns& GetColumns() const = 0;
};

// The missing real (the plain quiet NaN, which shows as nothing).
bool IsMissingReal(const vl_CDataElement& value);
// The text of an error value, or "" for a value that is none (the missing real included).
std::string ErrorText(const vl_CDataElement& value);
// The value as shown: "" for the missing real, the error text for an error value, the
// value's text otherwise ("3.5 m", "true", "b2").
std::string Shown(const vl_CDataElement& value);

} // namespace vl_TestSupport
