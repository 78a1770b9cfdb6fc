// vl_COperandThing: a list of operands shown as a thing whose attributes are the operands,
// and vl_COperandThingAttribute, the attribute that stands for one operand.
#pragma once

#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CThing.h"

#include <cstdint>
#include <memory>

class vl_CCaseDataNode;
class vl_CDataElement;
class vl_CFormula;
class vl_CNamespace;
class vl_COperand;
class vl_COperandList;

// The attribute of one operand (not owned; null for an attribute added by name). Its names
// come from the operand when it is made: the internal name from the operand's internal name
// or name, the display name from the operand's name. Its formula is the operand's formula
// for editing, its value a copy of the operand's value. Streamed after 'Attr' with an empty
// 'OpAt' layer; nothing creates one from a stream.
class vl_COperandThingAttribute final : public vl_CAttributeImp {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("OpAt");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_COperandThingAttribute, vl_CAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_COperandThingAttribute(vl_MAttributeOwnerImp* owner, vl_COperand* operand);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    // Another attribute on the same operand, without owner.
    std::unique_ptr<vl_CAttribute> Clone() const override;

    vl_COperand* GetOperand() const { return mOperand; }
    bool HasFormula() const override;
    vl_CFormula* GetFormula() const override;
    // A copy of the operand's value; empty without an operand.
    void GetValue(vl_CDataElement& value) const;
    // The operand's sort priority; 0 without an operand.
    int32_t GetSortPriority() const;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

private:
    vl_COperand* mOperand;
};

// Presents the operands of a list (not owned) as the attributes of a thing, so that
// inspectors, the collect-measures command and case icons can treat a graph's or a test's
// operands like the values of a case. Holds the global-value scope its namespaces resolve
// in (not owned), the case-data node it follows (not owned, may be null) and one attribute
// per operand that is shown as an attribute (owned; rebuilt from the last operand of the
// list to the first whenever operands come, go or are renamed, each rebuild sending 'Talc').
//
// Every per-attribute operation finds the operand whose name equals the attribute's name
// exactly; without one it does nothing and answers false, 0 or null. The attribute count is
// the number of operands, also those not shown as attributes.
//
// It listens to the list for 'OpAd', 'OpRm', 'NVvc', 'NVnc', 'OpFC' and -102, and to the
// node for 'Tanc' and -102. It passes 'NVvc', 'OpFC' and 'Tanc' on unchanged, passes 'NVnc'
// on after rebuilding, and answers a namespace's 'NSdc' with 'Tvch'. A list or node that
// ends is forgotten (the thing then has no attributes, or no node). Streamed after 'Thng'
// with an empty 'OpTh' layer. Main thread.
class vl_COperandThing : public vl_CThing {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("OpTh");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_COperandThing, vl_CThing>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // list and node may be null.
    vl_COperandThing(vl_COperandList* list, void* owner, vl_CCaseDataNode* node);
    ~vl_COperandThing() override;
    vl_COperandThing(const vl_COperandThing&) = delete;
    vl_COperandThing& operator=(const vl_COperandThing&) = delete;

    vl_COperandList* GetOperandList() const { return mList; }
    vl_CCaseDataNode* GetCaseDataNode() const { return mNode; }
    const vl_CAttributeList& GetAttributeList() const { return mAttributes; }
    // Nothing when it is the current list; otherwise listens to the new list instead and
    // rebuilds the attributes ('Talc').
    void SetOperandList(vl_COperandList* list);
    void SetCaseDataNode(vl_CCaseDataNode* node);
    // A case-data namespace over the owner and the node when the thing has a node, else a
    // global namespace of the owner. The caller owns it.
    std::unique_ptr<vl_CNamespace> MakeNamespace() const;

    // The operand the reference stands for: the one named exactly as the attribute; null
    // for none.
    vl_COperand* FindOperandOf(const vl_CAttributeReference& ref) const;
    // The operand's answers; false or null without one.
    bool AllowsFormula(const vl_CAttributeReference& ref) const;
    vl_CFormula* GetAttributeFormula(const vl_CAttributeReference& ref) const;
    bool IsAttributeEditable(const vl_CAttributeReference& ref) const;
    // The operand's main-value flag; false without an operand of that name.
    bool IsMainValue(const qel_CString& name) const;
    // The operand takes (a copy of) the formula; the formula given is deleted either way,
    // also when the operand throws.
    void SetAttributeFormula(const vl_CAttributeReference& ref, std::unique_ptr<vl_CFormula> formula);

    // --- Attribute owner
    int32_t GetAttributeCount() const override;
    bool OwnsAttribute(const vl_CAttributeReference& ref) const override { return mAttributes.ContainsReference(ref); }
    // True when an operand has exactly that name.
    bool HasAttribute(const qel_CString& name) const;
    // Renames the operand (which sends 'NVnc', and the thing rebuilds).
    void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) override;
    // Binds out among the attributes when an operand has exactly that name (the deep flag
    // does not matter: operand attributes have no sub-attributes).
    bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const override;
    bool FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out,
                           bool deep) const override;
    std::unique_ptr<vl_CAttributeIterator> NewAttributeIterator() const override;
    bool AttributeHasFormula(const vl_CAttributeReference& ref) const override;
    // An attribute without operand, appended or inserted before the given one.
    void AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags) override;
    void InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out, const qel_CString& name,
                         uint32_t flags) override;
    void RemoveAttribute(const vl_CAttributeReference& ref) override;
    void GetName(qel_CString& name) const override { name.clear(); }

    // --- Thing: never locked nor selected.
    bool IsLocked(uint32_t /*mask*/) const override { return false; }
    void SetLockFlags(uint32_t /*flags*/) override {}
    bool IsSelected() const override { return false; }
    void SetSelected(bool /*selected*/) override {}
    // A copy of the operand's value; empty without an operand.
    void GetValue(const vl_CAttributeReference& ref, vl_CDataElement& value) const override;
    // The operand's SetValue (validated; a refused value is announced by the operand).
    void SetValue(const vl_CAttributeReference& ref, const vl_CDataElement& value) override;
    double GetNumber(const vl_CAttributeReference& ref) const override;
    void SetNumbers(const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b, double y) override;
    bool CanEditValue(const vl_CAttributeReference& ref) const override;
    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

private:
    vl_COperand* FindOperandNamed(const qel_CString& name) const;
    void RebuildAttributes();
    void Forward(qel_CNotification& notification);

    vl_COperandList* mList = nullptr;
    void* mOwner;
    vl_CCaseDataNode* mNode = nullptr;
    vl_CAttributeList mAttributes;
};
