// vl_CStackAttributesOrigin: the origin of a stacked collection, which turns the "wide"
// attributes of its source into a "long" pair of a group and a value attribute.
#pragma once

#include "qel_CString.h"
#include "vl_CCollectionOrigin.h"
#include "vl_MAppearancesUser.h"

#include <cstdint>
#include <memory>

class vl_CCaseDataNode;
class vl_CCollectionAppearances;

// Each non-empty value of each plain attribute of the source becomes one case: the group
// attribute holds the display name of the attribute the value came from, the value
// attribute the value itself (type and unit kept). Attributes with sub-attributes and
// standard attributes are skipped; cases follow the source's attribute order, then its
// case order. The stacking runs again after every relevant change of the source (the
// derived origin's watch) and when the user asks for it; a locked collection (lock flag
// 0x02) is left alone.
//
// The stored names are what the user typed; the stacking legalises copies of them (an
// empty name takes the collection's current first or second attribute name, else "Group"
// or "Value"; a value name equal to the group name ignoring case gets "_" appended). The
// origin refers to the collection and its appearances without owning them; the content
// that owns the origin owns both and outlives it. Main thread.
//
// Streamed after 'ClOr' and 'DrCO' with an 'SAOr' layer: the group name, then the value
// name, each as a streamed string. An empty stored name keeps the default on reading.
class vl_CStackAttributesOrigin : public vl_CDerivedCollectionOrigin, public vl_MAppearancesUser {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SAOr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CStackAttributesOrigin, vl_CDerivedCollectionOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The note shown when a stacking fails part way.
    static constexpr int32_t kStackingFailedText = 21520;

    // The archiver's creator: an origin without collection or source, for reading.
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    // Both names at their defaults ("Group" and "Value", string list 580 items 0 and 1);
    // watches the source (null for none).
    vl_CStackAttributesOrigin(vl_CCaseDataNode* collection, vl_CCaseDataNode* source);
    ~vl_CStackAttributesOrigin() override;

    qel_FourCC GetClassID() const override { return kClassID; }
    // The stacking with the stored names, unless the collection is locked. A failure is
    // reported with the note alert kStackingFailedText; the collection keeps what the
    // stacking had done up to it.
    void MakeCases(int32_t a, int32_t b, bool resetCancel) override;
    // "Stacked <source name>" (string list 1026 item 7); true, also without a source.
    bool GetDefaultCollectionName(qel_CString& name) const override;
    int32_t GetPanelCount() const override { return 1; }
    // "Stack" (string list 580 item 2).
    void GetPanelTitle(int32_t panel, qel_CString& title) const override;
    // The stacking is one item of work.
    int32_t GetItemCount() const { return 1; }

    const qel_CString& GetGroupName() const { return mGroupName; }
    const qel_CString& GetValueName() const { return mValueName; }
    // Plain setters: nothing is announced and nothing is stacked again.
    void SetGroupName(const qel_CString& name) { mGroupName = name; }
    void SetValueName(const qel_CString& name) { mValueName = name; }

    // The appearances that place the stacked cases and whose captions show the group
    // attribute after each stacking (not owned; null for none). The content sets them.
    void SetAppearances(vl_CCollectionAppearances* appearances) override { mAppearances = appearances; }

    // Stacks the source's values into the destination with copies of the two names, in one
    // change batch of the destination: its cases are all deleted, then (with a source) the
    // stacked cases appended, the new cases placed after the last grid cell, and 'Tvch'
    // sent. Attributes the destination already has stay. Throws what the case store
    // throws; true otherwise.
    bool Stack(const vl_CCaseDataNode* source, vl_CCaseDataNode& destination, qel_CString group,
               qel_CString value);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    qel_CString mGroupName;
    qel_CString mValueName;
    vl_CCollectionAppearances* mAppearances = nullptr;
};
