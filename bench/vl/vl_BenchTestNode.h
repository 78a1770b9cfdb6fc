// The test node a benchmark gives a test or model whose source holds the cases.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CStatTest.h"

class vl_CCaseDataNode;

class CBenchTestNode : public vl_MStatTestNode {
public:
    explicit CBenchTestNode(vl_CCaseDataNode* cases) : mCases(cases) {}
    qel_MNotifier& GetNodeNotifier() override { return mNotifier; }
    vl_CCaseDataNode* GetCaseDataNode() override { return mCases; }
    bool IsActive() const override { return true; }
    void MarkComputing() override {}
    void ClearComputing() override {}

private:
    qel_MNotifier mNotifier;
    vl_CCaseDataNode* mCases;
};
