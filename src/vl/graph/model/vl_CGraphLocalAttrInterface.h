// vl_CGraphLocalAttrInterface: the local-attributes interface of a graph component.
#pragma once

#include "vl_CLocalAttributesInterface.h"

#include <cstdint>

class vl_CGraphContent;

// Answers the graph content's stacked-attributes node, through which the graph's plots
// read their cases and which holds the attributes they add (a residual, for one). The
// graph component makes it on its content when initialised and owns it; the content is
// borrowed and outlives it. Main thread only.
class vl_CGraphLocalAttrInterface : public vl_CLocalAttributesInterface {
public:
    // The owner name is item 33 of the content's text list (714).
    static constexpr int32_t kOwnerNameIndex = 33;

    explicit vl_CGraphLocalAttrInterface(vl_CGraphContent& content) : mContent(content) {}

    vl_CLocalAttributesNode* GetLocalAttributesNode() override;
    const vl_CLocalAttributesNode* GetConstLocalAttributesNode() const override;
    // "Plot".
    void GetOwnerName(qel_CString& name) const override;

private:
    vl_CGraphContent& mContent;
};
