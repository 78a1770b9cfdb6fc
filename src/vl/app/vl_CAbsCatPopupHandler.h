// vl_CAbsCatPopupHandler: the commands of an attribute's category set popup (none, generate
// from values, define a new set, or one of the collection's sets), and the attribute table
// and dialog it works with.
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_CString.h"

#include <cstdint>

class qel_CHostWindow;
class qel_MCommandOwner;
class vl_CAttributeReference;
class vl_CCaseDataNode;

// The table of a collection's attributes that a category popup serves (the inspector's):
// its collection's node, the current attribute, and its rows with their selection.
class vl_MAttributeTableModel {
public:
    virtual ~vl_MAttributeTableModel() = default;
    // Null when the table shows no collection.
    virtual vl_CCaseDataNode* GetCollectionNode() const = 0;
    // False when no attribute is current.
    virtual bool GetCurrentAttribute(vl_CAttributeReference& attribute) const = 0;
    virtual int32_t CountRows() const = 0;
    virtual bool IsRowSelected(int32_t row) const = 0;
    // False for a row without an attribute.
    virtual bool GetRowAttribute(int32_t row, vl_CAttributeReference& attribute) const = 0;
};

// The dialog that asks for a new category set's name and definition (its categories
// separated by commas), over the owner window. A service (qel_UServices.h): the platform
// layer installs its dialog; without one, every request is cancelled. Main thread only.
class vl_MCategorySetDialog {
public:
    virtual ~vl_MCategorySetDialog() = default;
    // True on OK, with the texts as the user left them; false on Cancel, the texts unchanged.
    virtual bool Run(qel_CHostWindow* owner, qel_CString& name, qel_CString& definition) = 0;

    // The installed dialog; without one, a dialog that answers Cancel.
    static vl_MCategorySetDialog& Get();
    // Installs the dialog (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static vl_MCategorySetDialog* Install(vl_MCategorySetDialog* dialog);
};

// Serves the popup's commands from kNoSetCommand (14058) on, one per item: item 0 "None"
// takes the set away from the selected attributes, item 1 generates a set from the current
// attribute's values, item 2 defines a new set for it, and every other item gives the
// selected attributes the set it names. Every change is undoable, and the changes of one
// command form one step; a command that changes nothing leaves no step. The document and
// the table are borrowed and outlive the handler. Main thread only.
//
// Define New Category Set: proposes "<attribute>_Set" (or the first free "_Set1",
// "_Set2"...) with an empty definition; after OK, an empty name or definition gives the note
// "You must have both a name and a definition for the new category set.", a name that
// cannot be made valid the alert 21531, and one that had to be cleaned alert 21532 or 21533
// before it goes on with the cleaned name. A set of that name is replaced only after "Do you
// want to replace the existing definition of <name>?." is answered with OK.
class vl_CAbsCatPopupHandler : public qel_CMenuHandler {
public:
    static constexpr int32_t kBothNeededAlert = 21534;
    static constexpr int32_t kReplaceQuestion = 21535;

    vl_CAbsCatPopupHandler(qel_MCommandOwner& document, const vl_MAttributeTableModel& table);

    // While the current attribute is an ordinary one (flag 0x10 clear): None is enabled
    // when it has a set, Generate From Values always. Answers the update handled.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    // The popup's commands; any other is left to the chain.
    bool ObeyCommand(const qel_CMenuEvent& event) override;

    // The current attribute; false when there is none.
    virtual bool GetAttributeReference(vl_CAttributeReference& attribute) const;
    // The popup's items, separator included.
    virtual int32_t GetItemCount() const = 0;
    virtual qel_CHostWindow* GetDialogOwner() const = 0;
    virtual int32_t CommandToIndex(int32_t command) const = 0;
    // The set an item names; empty for None.
    virtual void GetItemName(int32_t index, qel_CString& name) const = 0;
    // Runs before the define dialog shows.
    virtual void BeforeDefine() = 0;

protected:
    qel_MCommandOwner& GetDocument() const { return mDocument; }
    const vl_MAttributeTableModel& GetTable() const { return mTable; }

private:
    void GenerateFromValues();
    void DefineNewSet();
    void AssignByName(int32_t index);

    qel_MCommandOwner& mDocument;
    const vl_MAttributeTableModel& mTable;
};

// The category popup of a collection's attribute as the category set menu builds it
// (vl_UCategorizationMenu): items 0 to 2 the fixed ones, item 3 the separator, then the
// collection's sets in list order; command n is item n - 14058.
class vl_CCategoryPopupHandler : public vl_CAbsCatPopupHandler {
public:
    // The owner window is borrowed (null: dialogs have no owner).
    vl_CCategoryPopupHandler(qel_MCommandOwner& document, const vl_MAttributeTableModel& table,
                             qel_CHostWindow* dialogOwner);

    int32_t GetItemCount() const override;
    qel_CHostWindow* GetDialogOwner() const override { return mDialogOwner; }
    int32_t CommandToIndex(int32_t command) const override;
    void GetItemName(int32_t index, qel_CString& name) const override;
    void BeforeDefine() override {}

private:
    qel_CHostWindow* mDialogOwner;
};
