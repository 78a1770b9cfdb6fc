// vl_CGroupCaseAttribute and vl_CValueCaseAttribute: the two attributes of a stacked
// attributes node, which compute every value from the stacked attributes on demand.
#pragma once

#include "vl_CAttributeReference.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"

#include <memory>
#include <vector>

class vl_CCaseDataNode;

// What both share: the stacked attributes (a sequence the stacked node owns) and the node
// whose cases are stacked, neither owned. Case i of the stack belongs to the b-th bound
// stacked attribute and upstream case j, where i = b * C + j and C is the upstream case
// count. Unbound references add no block, as in the stacked node's numbering. Neither
// stores values; changes of structure have no effect. Not copied (Clone answers null).
class vl_CStackCaseAttribute : public vl_CCaseAttribute {
public:
    vl_CStackCaseAttribute(vl_MAttributeOwnerImp* owner, const std::vector<vl_CAttributeReference>* sources);

    void SetUpstreamNode(vl_CCaseDataNode* node) { mNode = node; }
    vl_CCaseDataNode* GetUpstreamNode() const { return mNode; }
    std::unique_ptr<vl_CAttribute> Clone() const override { return nullptr; }
    bool KeepsValues() const override { return false; }

    // The block size C; 0 without a node.
    int32_t GetCaseCount() const override;
    // Reads by index: the values are computed on demand, case by case.
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator() const override
    {
        return std::make_unique<vl_CStdCaseIterator>(*this);
    }
    void SetMissing(int32_t /*i*/) override {}
    void SetUnit(int32_t /*i*/, uint16_t /*unit*/) override {}
    void SetString(int32_t /*i*/, const qel_CString& /*text*/) override {}
    void SetValue(int32_t /*i*/, const vl_CDataElement& /*value*/) override {}
    void InsertCases(int32_t /*at*/, int32_t /*count*/) override {}
    void RemoveCases(int32_t /*first*/, int32_t /*count*/) override {}
    void MoveCases(int32_t /*first*/, int32_t /*middle*/, int32_t /*last*/) override {}
    void SwapCases(int32_t /*i*/, int32_t /*j*/) override {}

protected:
    // The stacked attribute and upstream index of stack case i; null when i lies outside
    // the blocks.
    const vl_CAttributeReference* Locate(int32_t i, int32_t& j) const;

private:
    const std::vector<vl_CAttributeReference>* mSources;
    vl_CCaseDataNode* mNode = nullptr;
};

// "__group__": the name of the stacked attribute a case comes from, as text.
//
// Streamed after 'CsAt' with an empty 'GCAt' layer.
class vl_CGroupCaseAttribute final : public vl_CStackCaseAttribute {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("GCAt");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CGroupCaseAttribute, vl_CCaseAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CStackCaseAttribute::vl_CStackCaseAttribute;
    // The archiver's creator: no sources, no node.
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    bool IsMissing(int32_t /*i*/) const override { return false; }
    bool IsNumeric(int32_t /*i*/) const override { return false; }
    bool IsString(int32_t /*i*/) const override { return true; }
    bool IsTypeSix(int32_t /*i*/) const override { return false; }
    bool IsExternalPointer(int32_t /*i*/) const override { return false; }
    bool IsExternalPointerOfType(int32_t /*i*/, qel_FourCC /*handler*/) const override { return false; }
    bool HasUnit(int32_t /*i*/) const override { return false; }
    double GetReal(int32_t i) const override;
    uint16_t GetUnit(int32_t /*i*/, uint16_t& unit) const override { return unit; }
    double GetRealInUnit(int32_t i, uint16_t unit) const override;
    // The stacked attribute's cached name; the text is left as it was outside the blocks.
    void GetString(int32_t i, qel_CString& text) const override;
    void GetValue(int32_t i, vl_CDataElement& value) const override;
    void SetReal(int32_t /*i*/, double /*x*/) override {}

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

// "__value__": the stacked attribute's value of the upstream case (unit mode 0); numbers
// written to it go back to the upstream node. Outside the blocks the value is empty.
//
// Streamed after 'CsAt' with an empty 'VCAt' layer.
class vl_CValueCaseAttribute final : public vl_CStackCaseAttribute {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("VCAt");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CValueCaseAttribute, vl_CCaseAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CStackCaseAttribute::vl_CStackCaseAttribute;
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    bool IsMissing(int32_t i) const override;
    bool IsNumeric(int32_t i) const override;
    bool IsString(int32_t i) const override;
    bool IsTypeSix(int32_t i) const override;
    bool IsExternalPointer(int32_t i) const override;
    bool IsExternalPointerOfType(int32_t i, qel_FourCC handler) const override;
    bool HasUnit(int32_t i) const override;
    double GetReal(int32_t i) const override;
    uint16_t GetUnit(int32_t i, uint16_t& unit) const override;
    double GetRealInUnit(int32_t i, uint16_t unit) const override;
    void GetString(int32_t i, qel_CString& text) const override;
    void GetValue(int32_t i, vl_CDataElement& value) const override;
    // The upstream node's SetNumber for the located attribute and case.
    void SetReal(int32_t i, double x) override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

private:
    vl_CDataElement Value(int32_t i) const;
};
