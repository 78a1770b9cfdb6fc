// vl_CGenClientCaseIterator: the case iterator of client nodes whose numbering differs
// from their upstream node's.
#pragma once

#include "vl_CAttributeReference.h"
#include "vl_CCaseIterator.h"

class vl_CCaseDataNode;

// Walks a node's cases by index and reads each value through the node (unit mode 1), so
// that iteration follows the node's own numbering (a filter's, a sorter's, a stacked
// node's). Cases for which the node has no value of the attribute are skipped in both
// directions. The node is not owned and must outlive the iterator; the attribute
// reference is copied. Valid while the node's case count does not change. Main thread.
class vl_CGenClientCaseIterator final : public vl_CCaseIterator {
public:
    vl_CGenClientCaseIterator(const vl_CCaseDataNode& node, const vl_CAttributeReference& attribute);

    bool IsDone() const override;
    int32_t GetCount() const override;
    int32_t GetIndex() const override { return mIndex; }
    void First() override;
    void Last() override;
    void Next() override;
    void Previous() override;
    bool IsMissing() const override;
    bool IsNumeric() const override;
    bool IsString() const override;
    bool IsTypeSix() const override;
    bool IsExternalPointer() const override;
    bool HasUnit() const override;
    // The node's GetNumber: the number in the attribute's unit.
    double GetReal() const override;
    void GetUnit(uint16_t& unit) const override;
    double GetRealInUnit(uint16_t unit) const override;
    void GetString(qel_CString& text) const override;
    void GetValue(vl_CDataElement& value) const override;
    // Without a unit, the rest of the cases (at most count) in one read of the node where
    // its chain reaches a column of plain numbers (vl_CCaseDataNode::ReadPlainNumbers):
    // those have a value for every case and no unit, so the numbers and the position
    // after them are those of reading one by one, which the base does otherwise.
    int32_t ReadReals(double* out, int32_t count, uint16_t unit) override;

private:
    bool HasValueHere() const;
    vl_CDataElement Current() const;

    const vl_CCaseDataNode& mNode;
    vl_CAttributeReference mAttribute;
    int32_t mIndex = -1;
};
