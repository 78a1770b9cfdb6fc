// vl_CInspectedCase: the case an inspector shows, which stays on a case of its node while
// cases come and go.
#pragma once

#include "vl_CThing.h"

#include <cstdint>

// The inspected case changed the index it shows; sent as a thing notification.
inline constexpr qel_FourCC kNotifyInspectedCaseChanged = qel_FourChar("ICsC");

// A case of a case-data node (not owned) that the inspector steps through. Unlike a plain
// tracking case it is never dropped from its node: when its case is removed it moves to the
// case that took its index (the new last case when it was the last), when the node's cases
// are cleared or its sources change it falls back to a valid index (0, the last, or -1
// without cases), and cases inserted or removed before it keep it on the same case. Every
// change of the shown index is announced with 'ICsC'; removing the shown case announces it
// even when the index stays, since another case now stands there. The node's death
// detaches it ('Tadr') as for any case. Its attributes are all attributes of the node.
//
// Streamed after the case's layers with an empty 'InCs' layer. Main thread only.
class vl_CInspectedCase : public vl_CCase {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("InCs");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CInspectedCase, vl_CCase>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Listens to the node (when there is one) as a tracking case does.
    vl_CInspectedCase(vl_CCaseDataNode* node, int32_t index);

    int32_t GetCaseIndex() const { return GetIndex(); }
    vl_CCaseDataNode* GetCaseDataNode() const { return GetNode(); }
    // A node that is available (an unavailable node has no attributes to show).
    bool HasNode() const;
    // The node's case count; 0 without a node.
    int32_t GetCaseCount() const;
    bool HasNextCase() const;
    bool HasPreviousCase() const;
    // The node has a selection and it holds the shown index.
    bool IsCaseSelected() const;

    // One step back or on; with selectedOnly on to the nearest selected case in that
    // direction. Stays put at the ends and when no selected case lies that way.
    void Step(int32_t delta, bool selectedOnly);
    void ShowPrevious(bool selectedOnly) { Step(-1, selectedOnly); }
    void ShowNext(bool selectedOnly) { Step(+1, selectedOnly); }
    // The first selected case; nothing when no case is selected.
    void ShowFirstSelected();
    // Keeps a valid index; otherwise -1 without a node or cases, the last case when the
    // index is at or past the count, else the first case.
    void Revalidate();

    // All attributes of the node; null unless HasNode.
    std::unique_ptr<vl_CAttributeIterator> NewAttributeIterator() const override;
    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

private:
    // Sets the index and announces 'ICsC' when it differs.
    void ShowIndex(int32_t index);
};
