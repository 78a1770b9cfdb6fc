// A namespace identifier over a column of case values, for the tests that compile and run
// formulas over plain vectors.
#pragma once

#include "vl_CDataElement.h"
#include "vl_CNamespace.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vl_TestSupport {

// Names a borrowed column; its owner (for dependencies) is the column. A case outside the
// column reads as the empty value.
class CColumnIdentifier : public vl_CNamespace::CIdentifier {
public:
    CColumnIdentifier(std::string_view name, const std::vector<vl_CDataElement>& column)
        : CIdentifier(&column, name, false), mColumn(column)
    {
    }
    bool NeedsCase() const override { return true; }
    bool IsSameBinding(const CIdentifier& other) const override
    {
        return CIdentifier::IsSameBinding(other) && other.GetOwner() == GetOwner();
    }
    void Evaluate(int32_t caseIndex, vl_SStackElement& result) override
    {
        if (caseIndex >= 0 && caseIndex < static_cast<int32_t>(mColumn.size()))
            result.mValue = mColumn[static_cast<size_t>(caseIndex)];
        else
            result.mValue.Clear();
        result.mCategories = nullptr;
    }

private:
    const std::vector<vl_CDataElement>& mColumn;
};

} // namespace vl_TestSupport
