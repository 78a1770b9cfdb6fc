// vl_CThing: the base of objects whose attribute values formulas, inspectors and case
// icons read and change; vl_CCase: one case of a case-data node as such an object.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_CCaseDataNode.h"
#include "vl_MAttributeOwner.h"

#include <cstdint>

class vl_CDataElement;

// Codes things send from their own notifier.
inline constexpr qel_FourCC kNotifyThingDetached = qel_FourChar("Tadr");
inline constexpr qel_FourCC kNotifyCommentChanged = qel_FourChar("Thcc");

// A thing announces changes of its values as vl_CThingNotification: 'Tvch' for values, the
// attribute codes for its attributes. Streamed with an empty 'Thng' layer. Main thread.
class vl_CThing : public vl_MAttributeOwnerImp, public qel_MNotifier, public qel_MReceiver, public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Thng");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CThing, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    virtual bool IsValid() const { return true; }
    virtual bool CheckValid() const { return IsValid(); }
    virtual bool IsLocked(uint32_t mask) const = 0;
    virtual void SetLockFlags(uint32_t flags) = 0;
    virtual bool IsSelected() const = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual bool IsThingAvailable() const { return true; }
    // At least one attribute of the attribute iterator is available.
    virtual bool HasAvailableAttribute() const;
    // The attribute has no formula.
    virtual bool CanEditValue(const vl_CAttributeReference& ref) const { return !AttributeHasFormula(ref); }
    // The text of the built-in Comment attribute; empty without one.
    virtual void GetComment(qel_CString& text) const;
    // Nothing when the text is the current comment; otherwise stores it in the Comment
    // attribute (when there is one) and sends 'Thcc'.
    virtual void SetComment(const qel_CString& text);
    virtual void GetValue(const vl_CAttributeReference& ref, vl_CDataElement& value) const = 0;
    virtual void SetValue(const vl_CAttributeReference& ref, const vl_CDataElement& value) = 0;
    virtual double GetNumber(const vl_CAttributeReference& ref) const = 0;
    // SetValue with a number.
    virtual void SetNumber(const vl_CAttributeReference& ref, double x);
    virtual void SetNumbers(const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b, double y) = 0;
    virtual bool AcceptsValue(const vl_CAttributeReference& /*ref*/, const vl_CDataElement& /*value*/) const
    {
        return true;
    }
    // A vl_CThingNotification with the code and no attribute, or with the attribute.
    virtual void NotifyThing(uint32_t code);
    virtual void NotifyAttribute(uint32_t code, const vl_CAttributeReference& ref);

    bool HasUnit(const vl_CAttributeReference& /*ref*/) const override { return false; }
    uint16_t GetUnit(const vl_CAttributeReference& /*ref*/) const override { return 0; }
    void SetUnit(const vl_CAttributeReference& /*ref*/, uint16_t /*unit*/) override {}

    void ReceiveNotification(qel_CNotification& /*notification*/) override {}

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

// One case of a node: the node (not owned) and the index in the node's numbering, or
// (null, -1) when detached. Without tracking the index is a snapshot. A tracking case
// listens to its node and keeps its index on the same case while cases are inserted,
// removed or reordered before it ('Ccmv' with its permutation); it detaches (and sends
// 'Tadr') when its case is removed, its node is cleared or dies, its upstream goes, or a
// structure change leaves its index invalid, and never attaches again by itself. It passes
// value and attribute changes of its case on as thing notifications.
//
// Streamed after 'Thng' with a 'CsTh' layer: the index as int32; reading leaves the node.
class vl_CCase : public vl_CThing {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CsTh");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CCase, vl_CThing>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCase() = default;
    vl_CCase(const vl_CCase& other, bool track);
    vl_CCase(const vl_SCaseReference& ref, bool track);
    vl_CCase(vl_CCaseDataNode* node, int32_t index, bool track);
    vl_CCase& operator=(const vl_CCase&) = delete;

    bool HasNode() const { return mNode != nullptr; }
    vl_CCaseDataNode* GetNode() const { return mNode; }
    int32_t GetIndex() const { return mIndex; }
    vl_SCaseReference GetCaseReference() const { return {mNode, mIndex}; }
    void SetIndex(int32_t index) { mIndex = index; }
    void StartTracking();
    // Gives the case's holder a column for the attribute when it has none.
    void EnsureValueSlot(const vl_CAttributeReference& ref);
    // Owned by the node, and the node has a value slot at the index.
    bool HasValue(const vl_CAttributeReference& ref) const;

    // --- Thing
    // Attached with a valid index.
    bool IsValid() const override;
    // True when detached, else the node's answer.
    bool IsLocked(uint32_t mask) const override;
    void SetLockFlags(uint32_t /*flags*/) override {}
    bool IsSelected() const override;
    void SetSelected(bool selected) override;
    // The node's value in unit mode 1; empty when detached.
    void GetValue(const vl_CAttributeReference& ref, vl_CDataElement& value) const override;
    // EnsureValueSlot, then the node's SetValue.
    void SetValue(const vl_CAttributeReference& ref, const vl_CDataElement& value) override;
    // NaN without a value slot.
    double GetNumber(const vl_CAttributeReference& ref) const override;
    void SetNumbers(const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b, double y) override;
    // The node's answer when the case has a value slot; true otherwise.
    bool AcceptsValue(const vl_CAttributeReference& ref, const vl_CDataElement& value) const override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // --- Attribute owner: the node's answers (0 and false when detached).
    int32_t GetAttributeCount() const override;
    bool OwnsAttribute(const vl_CAttributeReference& ref) const override;
    void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) override;
    bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const override;
    bool FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out,
                           bool deep) const override;
    // The attributes whose values this case has (the node's NewCaseAttributeIterator).
    std::unique_ptr<vl_CAttributeIterator> NewAttributeIterator() const override;
    bool AttributeHasFormula(const vl_CAttributeReference& ref) const override;
    bool HasUnit(const vl_CAttributeReference& ref) const override;
    uint16_t GetUnit(const vl_CAttributeReference& ref) const override;
    void SetUnit(const vl_CAttributeReference& ref, uint16_t unit) override;
    void AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags) override;
    void InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out, const qel_CString& name,
                         uint32_t flags) override;
    void RemoveAttribute(const vl_CAttributeReference& ref) override;
    // The node's name; empty when detached.
    void GetName(qel_CString& name) const override;

    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    void Detach();

    vl_CCaseDataNode* mNode = nullptr;
    int32_t mIndex = -1;
};
