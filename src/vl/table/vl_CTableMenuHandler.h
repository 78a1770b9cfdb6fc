// vl_CTableMenuHandler and the Table menu's item handlers: what a selected case table
// answers for its menu items (new, rename, hide and show attributes, sort, the units and
// formula rows, auto-fit).
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <memory>

class qel_CMenuBar;
class qel_MCommandOwner;
class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CCaseTableModel;
class vl_CCaseTableSharedLayout;
class vl_CTableContent;
class vl_CTableFrame;

// The edit handlers of a case table's cases and attributes (Cut, Copy, Paste, Delete and
// Select All of cases and of attributes), which the case text code fills; a service
// (qel_UServices.h). Without one installed the table has no such handlers and those
// commands go on along the chain.
class vl_MTableEditHandlers {
public:
    virtual ~vl_MTableEditHandlers() = default;
    // Each may answer null.
    virtual std::unique_ptr<qel_MEventHandler> MakeEditCasesHandler(qel_MCommandOwner* owner,
                                                                    vl_CCaseTableSharedLayout& shared) = 0;
    virtual std::unique_ptr<qel_MEventHandler> MakeEditAttributesHandler(qel_MCommandOwner* owner,
                                                                         vl_CCaseTableSharedLayout& shared) = 0;

    // The installed service; without one, a service that makes no handler.
    static vl_MTableEditHandlers& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces.
    static vl_MTableEditHandlers* Install(vl_MTableEditHandlers* service);
};

// One Table menu item of a case table frame (not owned; it owns this handler through its
// menu handler). Obeying first makes the frame the keyboard target, which ends any cell
// editing, when the handler asks for that (all of the table's items do). Main thread only.
class vl_CTableMenuItemHandler : public qel_CMenuItemHandler {
public:
    vl_CTableMenuItemHandler(int32_t command, vl_CTableFrame& frame, bool endEditing = true);

    bool ObeyCommand(const qel_CMenuEvent& event) override;

protected:
    vl_CTableFrame& GetFrame() const { return mFrame; }
    vl_CTableContent* GetContent() const;
    vl_CCaseTableModel* GetModel() const;
    vl_CCaseTableSharedLayout* GetShared() const;
    // The node the table shows (its sorter node); null without a content.
    vl_CCaseDataNode* GetNode() const;
    qel_MCommandOwner* GetTarget() const;
    // A node that keeps a case selection: the table shows a collection.
    bool ShowsCases() const;
    // The selected attributes in attribute mode.
    int32_t CountSelected() const;
    void EndEditing();

private:
    vl_CTableFrame& mFrame;
    bool mEndEditing;
};

// Sort Ascending (7247) and Sort Descending (7248) by the one selected attribute, enabled
// together; an undoable sort of the table's node.
class vl_CCaseTableSortHandler : public vl_CTableMenuItemHandler {
public:
    static constexpr int32_t kAscending = vl_UCommands::kSortAscending;
    static constexpr int32_t kDescending = vl_UCommands::kSortDescending;
    explicit vl_CCaseTableSortHandler(vl_CTableFrame& frame);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;
};

// Hide Attribute(s) (7250): every selected column in one undoable step; "&Hide Attribute"
// with one selected, else "&Hide Attributes".
class vl_CHideAttributesHandler : public vl_CTableMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kHideAttributes;
    explicit vl_CHideAttributesHandler(vl_CTableFrame& frame);
    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;
};

// Show Hidden Attribute(s) (7251): every hidden column in one undoable step; the singular
// text with one hidden column, else the plural.
class vl_CShowHiddenAttrsHandler : public vl_CTableMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kShowHiddenAttributes;
    explicit vl_CShowHiddenAttrsHandler(vl_CTableFrame& frame);
    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;
};

// Format Attribute(s)... (7246): runs the number format dialog over the frame's window with
// the first selected attribute's format and gives every selected attribute the chosen
// format, chosen by the user (no longer automatic), in one undoable step ("&Undo Format
// Change"). Cancel changes nothing; so does a format that shows numbers as the first
// attribute's does. Enabled while
// attributes are selected in a collection that is not locked; "Format Attribute..." with
// one selected, else "Format Attributes...".
class vl_CFormatAttributesHandler : public vl_CTableMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kFormatAttributes;
    explicit vl_CFormatAttributesHandler(vl_CTableFrame& frame);
    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;
};

// New Attribute... (7244): asks for the name and makes the attribute before the first
// selected one (at the end with none), clears the selection and goes on typing in the new
// column's first value. Enabled unless the collection takes no new attributes.
class vl_CNewAttributeItemHandler : public vl_CTableMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kNewAttribute;
    explicit vl_CNewAttributeItemHandler(vl_CTableFrame& frame);
    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;
};

// Rename Attribute... (7245): the one selected attribute, unless it is one of the
// program's own names (flag 0x02).
class vl_CRenameAttributeHandler : public vl_CTableMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kRenameAttribute;
    explicit vl_CRenameAttributeHandler(vl_CTableFrame& frame);
    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;
};

// AutoFit Column Width(s) (7252): the selected columns, or all, fitted in one step.
class vl_CAutoFitColumnWidthHdlr : public vl_CTableMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kAutoFitColumnWidth;
    explicit vl_CAutoFitColumnWidthHdlr(vl_CTableFrame& frame);
    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;
};

// Show Fo&rmulas / Hide Fo&rmulas (7189) and Show &Units / Hide &Units (7188): an undoable
// switch of the header row. The target and the model are not owned.
class vl_CCTShowFormulasHandler : public qel_CToggleItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kShowFormulas;
    vl_CCTShowFormulasHandler(qel_MCommandOwner* target, vl_CCaseTableModel& model);
    bool GetState() override;
    void SetState(bool state) override;

private:
    qel_MCommandOwner* mTarget;
    vl_CCaseTableModel& mModel;
};

class vl_CCTShowUnitsHandler : public qel_CToggleItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kShowUnits;
    vl_CCTShowUnitsHandler(qel_MCommandOwner* target, vl_CCaseTableModel& model);
    bool GetState() override;
    void SetState(bool state) override;

private:
    qel_MCommandOwner* mTarget;
    vl_CCaseTableModel& mModel;
};

// The holder of the case table's item handlers while its frame is the target: it answers
// nothing itself and owns, in this order, the edit handlers of cases and attributes (when
// vl_MTableEditHandlers makes them), then new attribute, rename, hide, show hidden,
// auto-fit, show units, show formulas and sort. (New Cases is the engine frame's own
// handler on the table's output node.) The frame is not owned.
class vl_CTableMenuHandler : public qel_CMenuHandler {
public:
    explicit vl_CTableMenuHandler(vl_CTableFrame& frame);

    bool UpdateMenus(qel_CMenuBar*, bool) override { return false; }
    bool ObeyCommand(const qel_CMenuEvent&) override { return false; }
};
