// vl_CInspectItemHandler: the Inspect items (7204) of the Collection and case-table menus,
// which open the inspector of a collection.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class bdl_CComponent;
class qel_CHostWindow;
class qel_MCommandOwner;
class vl_CCaseDataNode;

// The item acts while there is a component and a case-data node with a collection at its
// root; otherwise it is disabled and its update leaves the item's text alone (the
// document menu's default "&Inspect Object" stays). Its text is "&Inspect <1>" (string
// list 514 item 10) with the noun GetNounIndex names. Choosing it posts the opening of the
// inspector of GetInspectedComponent (vl_MInspectorWindows::PostOpenInspector): the
// inspector opens from the event loop. The window, owner, node and component are not
// owned and outlive the handler. Main thread only.
class vl_CInspectItemHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kInspectCommand = vl_UCommands::kInspect;

    vl_CInspectItemHandler(qel_CHostWindow* window, qel_MCommandOwner* owner, vl_CCaseDataNode* node,
                           bdl_CComponent* component);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;

    // An item of string list 514: by the node's count of selected cases, 6 "Collection"
    // for none, 2 "Case" for one, 3 "Cases" for more.
    virtual int32_t GetNounIndex() const;
    virtual bdl_CComponent* GetInspectedComponent() const = 0;

protected:
    vl_CCaseDataNode* GetNode() const { return mNode; }
    bdl_CComponent* GetComponent() const { return mComponent; }

private:
    bool HasCollection() const;

    qel_CHostWindow* mWindow;
    qel_MCommandOwner* mOwner;
    vl_CCaseDataNode* mNode;
    bdl_CComponent* mComponent;
};

// The collection box's item: always "Collection", and the box's own component.
class vl_CInspectCollectionObjectHandler : public vl_CInspectItemHandler {
public:
    using vl_CInspectItemHandler::vl_CInspectItemHandler;

    int32_t GetNounIndex() const override;
    bdl_CComponent* GetInspectedComponent() const override { return GetComponent(); }
};

// The case table's item: the collection at the root of the table's chain of first
// sources (the last component reached when the chain ends early).
class vl_CInspectClientHandler : public vl_CInspectItemHandler {
public:
    using vl_CInspectItemHandler::vl_CInspectItemHandler;

    bdl_CComponent* GetInspectedComponent() const override;
};
