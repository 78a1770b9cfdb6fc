// vl_CAnalysisCursor: reads one attribute of a case-data node case by case for the
// analysis engines' walks.
#pragma once

#include "vl_CAttributeReference.h"

#include <cstdint>
#include <memory>

class vl_CCaseDataNode;
class vl_CCaseIterator;
class vl_CDataElement;

// Reads the attribute's values at increasing case indices of the node. It goes through the
// node's case iterator when the node has one that walks exactly the node's cases, and asks
// the node case by case otherwise (nodes that answer no iterator, clients whose iterator
// walks other cases). Numbers are in the attribute's unit, as the node's GetNumber gives
// them; values as stored. The cursor borrows node and reference: both must outlive it, and
// the node's cases must not change while it is used. Main thread.
class vl_CAnalysisCursor {
public:
    vl_CAnalysisCursor(const vl_CCaseDataNode& node, const vl_CAttributeReference& reference);
    ~vl_CAnalysisCursor();
    vl_CAnalysisCursor(const vl_CAnalysisCursor&) = delete;
    vl_CAnalysisCursor& operator=(const vl_CAnalysisCursor&) = delete;

    // The attribute's unit in the node (0: none).
    uint16_t GetUnit() const { return mUnit; }
    // Whether case i holds a value slot for the attribute (always, for a complete node and
    // attribute).
    bool StandsOn(int32_t i) const;
    // The number at case i, NaN when missing. Indices must not decrease between calls.
    double NumberAt(int32_t i);
    // The value at case i as stored. Indices must not decrease between calls.
    void ValueAt(int32_t i, vl_CDataElement& value);

private:
    // Moves the iterator to i; false when there is no usable iterator.
    bool Seek(int32_t i);

    const vl_CCaseDataNode& mNode;
    const vl_CAttributeReference& mReference;
    std::unique_ptr<vl_CCaseIterator> mIterator;
    uint16_t mUnit = 0;
    bool mComplete = true;
};
