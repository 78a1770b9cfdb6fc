// vl_CStatSharedModel: the attribute selection of a test object's attribute panel, and the
// context in which its tests add attributes of their own.
#pragma once

#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class vl_CAttributeReference;
class vl_CHomoCaseArray;
class vl_CLocalAttributesNode;
class vl_MGlobalValueScope;

// 'SMsc': the selected role or the selected references changed. Sender: the shared model.
inline constexpr qel_FourCC kNotifySharedSelectionChanged = qel_FourChar("SMsc");

// One selected role (-1 for none) and copies of the selected references of that role, in
// the order they were selected; references count as the same when their names are equal as
// texts. Also holds the test context the model sets: the global value scope, the content's
// local-attributes node and that node's case array (none of them owned). Owned by the test
// model. Notifies 'SMsc' from the Select and Clear operations only; the Set operations are
// silent. Main thread.
class vl_CStatSharedModel : public qel_MNotifier {
public:
    vl_CStatSharedModel();
    ~vl_CStatSharedModel() override;
    vl_CStatSharedModel(const vl_CStatSharedModel&) = delete;
    vl_CStatSharedModel& operator=(const vl_CStatSharedModel&) = delete;

    void SetContext(vl_MGlobalValueScope* scope, vl_CLocalAttributesNode* node, vl_CHomoCaseArray* cases);
    vl_MGlobalValueScope* GetGlobalValueScope() const;
    vl_CLocalAttributesNode* GetLocalAttributesNode() const;
    vl_CHomoCaseArray* GetLocalCases() const;

    int32_t GetSelectedRole() const;
    int32_t GetSelectedCount() const;
    // The i-th selected reference; i must be below GetSelectedCount.
    const vl_CAttributeReference& GetSelectedReference(int32_t i) const;
    // Makes the role the selected one, emptying the references when it differs; answers
    // the role selected before. Silent.
    int32_t SetSelectedRole(int32_t role);
    // SetSelectedRole; 'SMsc' when the role changed.
    void SelectRole(int32_t role);
    // Selects no role; 'SMsc' when one was selected.
    void ClearSelection();
    // Selects the role, then adds (a copy of) the reference or removes the one of its name.
    // Answers whether anything changed, the role included. Silent.
    bool SetReferenceSelected(int32_t role, const vl_CAttributeReference& reference, bool selected);
    // SetReferenceSelected; 'SMsc' when it changed anything.
    void SelectReference(int32_t role, const vl_CAttributeReference& reference, bool selected);
    // The role is the selected one and a reference of that name is selected.
    bool IsReferenceSelected(int32_t role, const vl_CAttributeReference& reference) const;
    // Takes the i-th selected reference out of the selection. Silent.
    void RemoveSelectedReference(int32_t i);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
