// vl_CStatTestNode: the case-data filter between a test object's source collection and its
// test, through which the test's operands are also seen as a thing.
#pragma once

#include "vl_CCaseDataFilter.h"
#include "vl_CStatTest.h"

#include <cstdint>
#include <memory>

class vl_CFunctionNamespace;
class vl_COperandList;
class vl_COperandThing;
class vl_MGlobalValueScope;

// Filters the cases of its upstream node (the source's output node; none for a test of
// typed summary values) by the frame's filter formula, and is the node the test listens
// to: it is active while it has an upstream node, and looks busy (IsInChangeBatch) while
// the test computes. It borrows the current test's operand list, passes each 'NVvc' of the
// list on as its own 'NVvc', and owns the operand thing that shows the operands as
// attributes (made on first request). Its name is a template of string list 843 (item 20
// "Test of <1>", 21 "Estimate of <1>" or 22 "Model of <1>") with <1> the upstream node's
// name, or "Summary Statistics" (item 23) without one. Streamed as a vl_CCaseDataFilter,
// with no layer of its own. Owned by the test object's content. Main thread.
class vl_CStatTestNode : public vl_CCaseDataFilter, public vl_MStatTestNode {
public:
    explicit vl_CStatTestNode(vl_MGlobalValueScope* scope);
    ~vl_CStatTestNode() override;
    vl_CStatTestNode(const vl_CStatTestNode&) = delete;
    vl_CStatTestNode& operator=(const vl_CStatTestNode&) = delete;

    // The item of list 843 that names the node; -1 until set (the name is then the
    // upstream's, as for any filter).
    void SetNameIndex(int32_t index);
    int32_t GetNameIndex() const;
    void GetName(qel_CString& name) const override;

    vl_COperandList* GetOperandList() const;
    // Nothing when it is the list it has; otherwise listens to the new list (null allowed)
    // for 'NVvc' instead of the old one, gives it to the operand thing when there is one,
    // and announces 'Talc'.
    void SetOperandList(vl_COperandList* list);
    // The operand thing, or null before MakeOperandThing.
    vl_COperandThing* GetOperandThing() const;
    // The operand thing over the operand list, the scope and the node, made on the first
    // call.
    vl_COperandThing& MakeOperandThing();
    // A function namespace over the scope, the node and the operand list, so that formulas
    // on the node see the test's operands by name. The caller owns it.
    std::unique_ptr<vl_CFunctionNamespace> MakeNamespace() const;

    // The filter's batch, or the test computing.
    bool IsInChangeBatch() const override;
    // 'NVvc' of the operand list is announced as the node's own 'NVvc'; everything goes on
    // to the filter.
    void ReceiveNotification(qel_CNotification& notification) override;

    // --- The test's face of the node
    qel_MNotifier& GetNodeNotifier() override { return *this; }
    vl_CCaseDataNode* GetCaseDataNode() override { return this; }
    // It has an upstream node.
    bool IsActive() const override;
    void MarkComputing() override;
    void ClearComputing() override;
    bool IsComputing() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
