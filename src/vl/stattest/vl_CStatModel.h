// vl_CStatModel: the state of a test object: its current test, the attributes assigned to
// the test's roles, the attribute selection and the verbose choice.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class qel_CMenu;
class qel_CTableControlText;
class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CHomoCaseArray;
class vl_CLocalAttributesNode;
class vl_CStatSharedModel;
class vl_CStatTest;
class vl_CStatTestNode;
class vl_MGlobalValueScope;

// Codes the model sends from its own notifier.
inline constexpr qel_FourCC kNotifyStatTestReplaced = qel_FourChar("STtc");
inline constexpr qel_FourCC kNotifyStatStateChanged = qel_FourChar("STsc");
inline constexpr qel_FourCC kNotifyStatVerboseChanged = qel_FourChar("STvc");
inline constexpr qel_FourCC kNotifyStatAttributesPruning = qel_FourChar("STar");
inline constexpr qel_FourCC kNotifyStatSelectionChanged = qel_FourChar("STac");

// Owns the current test (never null: the empty test of its kind until another is chosen
// or read), the role table of assigned attribute references, and the attribute selection
// with the test context. Borrows the test node of its content and the global value scope.
// Kinds: 0 estimate, 1 test, 2 model; the test switched by name keeps the attributes
// already assigned, as far as its roles reach.
//
// Sends 'STtc' when the test is replaced or the model attached, 'STsc' when the test's
// state changed, 'STvc' after the verbose choice, 'STar' before attributes that no longer
// exist are dropped, 'STac' when the selection changed or an attribute was renamed; relays
// the test's case, attribute and table codes unchanged. A change batch of the model opens
// one of the test first. Main thread.
//
// Layer 'STmd': u32 N, N references (the first of each role), the lead test through the
// test archiver (the current test, or the empty test of the lead kind when it may not stand
// first), the verbose byte, the further references as (compact role, reference) ended by
// compact -1, a byte 1 and the current test when it did not stand first (else 0), and the
// kind as a compact integer. A layer that ends after the verbose byte (older documents)
// reads without error.
class vl_CStatModel : public qel_MStreamable, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("STmd");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CStatModel, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The empty test of the kind is installed at once; verbose when the application's
    // preference 'STVb' is 1.
    vl_CStatModel(vl_MGlobalValueScope* scope, int32_t kind);
    ~vl_CStatModel() override;
    vl_CStatModel(const vl_CStatModel&) = delete;
    vl_CStatModel& operator=(const vl_CStatModel&) = delete;

    int32_t GetKind() const;
    vl_CStatTest& GetTest() const;
    vl_CStatSharedModel& GetSharedModel() const;
    void SetSharedContext(vl_MGlobalValueScope* scope, vl_CLocalAttributesNode* node, vl_CHomoCaseArray* cases);
    vl_CStatTestNode* GetTestNode() const;
    // The test node's upstream node; null without one.
    vl_CCaseDataNode* GetSourceNode() const;
    // Nothing for the node it has; otherwise the test is attached to it, gets the
    // attributes and recomputes; 'STsc'.
    void SetTestNode(vl_CStatTestNode* node);

    // --- Roles
    int32_t GetRoleCount() const;
    int32_t GetRoleCapacity(int32_t role) const;
    // The reference in the role's first place; a null reference when it has none.
    void GetFirstInRole(int32_t role, vl_CAttributeReference& out) const;
    // The place of the reference in the role, or -1.
    int32_t FindInRole(int32_t role, const vl_CAttributeReference& reference) const;
    // The test's label of the role ("Attribute: ") and its hint, the kind of attribute the
    // role takes ("numeric"); empty when the string list lacks the item.
    void GetRoleLabel(int32_t role, qel_CString& text) const;
    void GetRoleHint(int32_t role, qel_CString& text) const;
    // The names of the role's references joined with ", "; "unassigned" (list 843 item
    // 15) when it has none.
    void GetRoleAttributeNames(int32_t role, qel_CString& text) const;
    // In one change batch: the reference replaces the first place of a role that takes one
    // attribute, or is inserted at the position (-1 appends); the references are bound
    // again and those that no longer exist dropped; the test takes it and recomputes;
    // 'STsc'. The modifier is -1, 0 or 1 (no key, option, shift at the drop), order the
    // position within a drop of several.
    void AssignAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t modifier, int32_t position,
                         int32_t order);
    // In one change batch: the place is emptied, the test lets it go and recomputes; 'STsc'.
    void RemoveSlot(int32_t role, int32_t index);
    // RemoveSlot at the reference's place; nothing when the role lacks it.
    void RemoveAttribute(int32_t role, const vl_CAttributeReference& reference);

    // --- Selection
    int32_t GetSelectedRole() const;
    // Selects the role and every reference it has.
    void SelectRole(int32_t role);
    void ClearSelection();
    int32_t GetSelectionCount() const;
    // The i-th selected reference; beyond the selection, the selected role's first
    // reference, or a null reference when no role is selected.
    void GetSelectedReference(int32_t i, vl_CAttributeReference& out) const;
    bool HasSelectableReference() const;
    // 0 without a selected role; else the smaller of the selection count and the role's
    // capacity.
    int32_t GetRemovableCount() const;

    // --- Test and texts
    // Appends "Verbose" (command 10985), "Remove Attribute" (10986) and "Collect Results As
    // Measures" (10987) from list 845, then the test's own items.
    void AddMenuItems(qel_CMenu& menu) const;
    bool IsVerbose() const;
    // Inverts the choice, hands it to the test and sends 'STvc'.
    void ToggleVerbose();
    // The test's verbose or terse text, as the choice says.
    qel_CTableControlText& GetResultText() const;
    // Nothing for the current test's own name or a name no test of the kind has; otherwise
    // the named test replaces the current one, keeping the assigned attributes; 'STsc'.
    void SwitchTestByName(const qel_CString& name);
    // Makes the test current (the model takes it over): the old one lets go of what it
    // added and is deleted; the new one gets its engine, the selection, the node, the
    // attributes and the verbose choice and recomputes; 'STtc'.
    void InstallTest(std::unique_ptr<vl_CStatTest> test);
    // After the document is complete: attributes bound and handed over, texts reset;
    // 'STtc'.
    void AttachToDocument();
    // After undo or redo: missing attributes dropped, the rest handed over; 'STsc'; the
    // test recomputes.
    void Refresh();
    bool TestUsesFormulaValues() const;
    // The test rebuilds the attributes it adds; answers whether it added any.
    bool RebuildLocalAttributes();

    // Binds every reference of the table and of the selection again through the node;
    // selected references that left their role leave the selection.
    void RebindAttributes();
    // Some reference of the table names no case attribute of the node.
    bool HasMissingAttributes() const;
    // Drops the references of the table and of the selection that name no case attribute
    // of the node.
    void PruneMissingAttributes();
    // Binds the references, then hands the first ones of each role (up to the test's
    // capacity) to the test.
    void PushAttributesToTest();
    // Unbinds every reference (keeping its name) so that each binds afresh by name.
    void RefreshReferences();

    void BeginChangeBatch() override;
    void EndChangeBatch() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // A stored test of a class this build lacks is skipped and the empty test of the kind
    // stands in for it (ReadUnknownTest tells).
    void ReadLayer(qel_CReadStream& stream);
    // The last layer read held a test of a class this build does not have, which writing
    // the model back would lose. False for a model that read no layer.
    bool ReadUnknownTest() const;

private:
    std::unique_ptr<vl_CStatTest> MakeEmptyTest(bool forLead) const;
    void AttachTestToNode();
    bool CanBindAsCaseAttribute(const vl_CAttributeReference& reference) const;
    void Rebind(vl_CAttributeReference& reference) const;

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
