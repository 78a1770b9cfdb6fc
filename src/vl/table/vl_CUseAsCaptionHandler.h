// vl_CUseAsCaptionHandler: Use As Caption (7249), the case captions made from the selected
// attributes, and its case table form.
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_CString.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <vector>

class qel_MCommandOwner;
class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CCollectionAppearances;
class vl_CTableFrame;

// Sets the collection's case-caption formula to the selected attributes: one attribute's
// lookup name, or concat(a," ",b) for several, in the order the subclass lists them; one
// undoable formula change whose undo text is "&Undo Formula Change". Enabled when the
// subclass lists at least one attribute and the collection's appearances are there. The
// command target is not owned. Main thread only.
class vl_CUseAsCaptionHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kUseAsCaption;

    vl_CUseAsCaptionHandler(qel_MCommandOwner* target, int32_t command);

    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;

    virtual int32_t GetSelectedAttributeCount() const = 0;
    // Appends the attributes to work on and answers how many the list then holds.
    virtual int32_t GetSelectedAttributes(std::vector<vl_CAttributeReference>& list) const = 0;
    virtual vl_CCaseDataNode* GetCaseDataNode() const = 0;
    // The appearances of the shown collection's content (where its captions are kept), or
    // null when the node's collection has none (a derived collection).
    virtual vl_CCollectionAppearances* GetAppearances() const = 0;

    // The caption formula's text for the attributes: empty for none, the lookup name (the
    // internal name when there is one) of one, concat(a," ",b," ",c) for several.
    static qel_CString BuildCaptionFormulaText(const std::vector<vl_CAttributeReference>& attributes);

private:
    qel_MCommandOwner* mTarget;
};

// The case table's Use As Caption: the selected columns, left to right, whose attributes
// may be captions (flag 0x10 clear), of the collection the table shows. The frame (not
// owned) owns this handler through its menu handler.
class CCTUseAsCaptionHandler : public vl_CUseAsCaptionHandler {
public:
    CCTUseAsCaptionHandler(qel_MCommandOwner* target, int32_t command, vl_CTableFrame& frame);

    int32_t GetSelectedAttributeCount() const override;
    int32_t GetSelectedAttributes(std::vector<vl_CAttributeReference>& list) const override;
    vl_CCaseDataNode* GetCaseDataNode() const override;
    vl_CCollectionAppearances* GetAppearances() const override;

private:
    vl_CTableFrame& mFrame;
};
