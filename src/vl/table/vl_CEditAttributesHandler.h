// vl_CEditAttributesHandler: the Edit menu's Cut, Copy, Paste and Delete of whole attribute
// columns in a case table, its paste of attributes into a collection box, and the
// undoable deletion of attributes.
#pragma once

#include "qel_CCommand.h"
#include "qel_CEditMenuHandler.h"
#include "vl_CAttributeReference.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CLocalAttributesNode;
class vl_CCaseDataNode;
class vl_CCaseTableSharedLayout;
class vl_CCollection;
class vl_CCollectionCases;
class vl_CCollectionFrame;

// Edits attributes of a case-data node (GetCaseDataNode; none here). Paste takes copied
// attributes ('DCsa', a case store of attributes with the values of every case) or, when
// text may be pasted, the attributes of parsed 'Qtxt'; the attributes go into the node's
// collection before GetInsertPosition, in one undo step. Copied cases ('DCol') without
// 'DCsa' are not attributes and offer no paste. Text that yields no attributes changes
// nothing and shows nothing. Locked for editing as the cases handler is (no node, not
// connected, or the collection's lock flag 0x02). Item texts: "Attributes" for Paste, or
// for more than one selected attribute, else "Attribute". Main thread only.
class vl_CEditAttributesHandler : public qel_CEditMenuHandler {
public:
    explicit vl_CEditAttributesHandler(qel_MCommandOwner* commandOwner);

    virtual vl_CCaseDataNode* GetCaseDataNode() const { return nullptr; }
    // The number of selected attributes; 0 here.
    virtual int32_t GetSelectedAttributeCount() const { return 0; }
    // Where pasted attributes go: before this attribute; unbound (at the end) here.
    virtual vl_CAttributeReference GetInsertPosition() const { return {}; }
    // Whether 'Qtxt' may be pasted as attributes; true here.
    virtual bool CanPasteText() const { return true; }

    bool IsReadOnly() override;
    bool CanCopy() override;
    bool HasPasteData() override;
    void GetItemName(int32_t command, qel_CString& name) override;
    std::unique_ptr<qel_CCommand> CreatePasteCommand(qel_MCommandOwner* editTarget, int32_t command) override;

    // What Copy puts on the clipboard for the given attributes of the node (in that order)
    // over the collection at the root of its chain: the attributes with every case's value
    // ('DCsa') and the text of their columns, a header line and a line per case ('Qtxt').
    // Nothing for an empty list.
    static void CopyAttributes(const vl_CCaseDataNode& node, const vl_CCollection& collection,
                               const std::vector<vl_CAttributeReference>& selected);

protected:
    vl_CCollection* GetCollection() const;
};

// The case table's form over its shared layout (not owned; it outlives the handler): the
// selected columns are the selected attributes. Copy puts 'DCsa' and 'Qtxt' (a header line
// and every case line of the selected columns, CR line ends) on the clipboard. Delete and
// Cut delete the selected columns' attributes; neither is offered while a selected
// attribute is a built-in one (flag 0x01). Text pastes as attributes only while columns
// are selected.
class vl_CCTEditAttrsHandler : public vl_CEditAttributesHandler {
public:
    vl_CCTEditAttrsHandler(qel_MCommandOwner* commandOwner, vl_CCaseTableSharedLayout& layout);

    vl_CCaseDataNode* GetCaseDataNode() const override;
    int32_t GetSelectedAttributeCount() const override;
    vl_CAttributeReference GetInsertPosition() const override;
    bool CanPasteText() const override { return GetSelectedAttributeCount() > 0; }
    bool CanClear() override;
    void Copy() override;
    std::unique_ptr<qel_CCommand> CreateRemoveCommand(qel_MCommandOwner* editTarget, int32_t command) override;

private:
    std::vector<vl_CAttributeReference> SelectedAttributes() const;

    vl_CCaseTableSharedLayout& mLayout;
};

// The collection box's form over its frame (not owned; it owns the handler): it only
// pastes copied attributes ('DCsa'), never text, into the frame's collection.
class vl_CCollectionEditAttrsHdlr : public vl_CEditAttributesHandler {
public:
    vl_CCollectionEditAttrsHdlr(qel_MCommandOwner* commandOwner, vl_CCollectionFrame& frame);

    vl_CCaseDataNode* GetCaseDataNode() const override;
    bool CanPasteText() const override { return false; }

private:
    vl_CCollectionFrame& mFrame;
};

// Deletes attributes of the collection at the root of a node's chain and local attributes
// (a graph's or a test's) of the local-attributes nodes along that chain (none owned), in
// one step; kind kCommandCut or kCommandClear choosing the texts: "&Undo Cut
// Attribute(s)" or "&Undo Delete Attribute(s)". Do keeps a copy of the collection's cases
// with all attributes first, and of each local attribute (flags, properties, formula,
// values), then removes the entries' attributes, last first, in one change batch. Undo
// puts each attribute back at its place, with its flags, properties, formula and every
// case's value; Redo deletes again. With no entry the command is neither kept nor marks
// its target. Main thread only.
class vl_CDeleteAttributesCommand : public qel_CCommand {
public:
    vl_CDeleteAttributesCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, int32_t kind);
    ~vl_CDeleteAttributesCommand() override;

    // Adds one attribute to delete: the collection's, or a local attribute of a node along
    // the chain; one of another owner is left out.
    void AddAttribute(const vl_CAttributeReference& ref);
    int32_t GetCount() const;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    struct SLocal;
    void DeleteLocal();
    void RestoreLocal();
    void RestoreCollection();

    vl_CCollection* mCollection;
    int32_t mKind;
    // The collection's attributes by name, in the order added.
    std::vector<qel_CString> mNames;
    std::unique_ptr<vl_CCollectionCases> mSaved;
    // The local-attributes nodes of the chain, nearest first, and the local attributes to
    // delete, in the order added.
    std::vector<vl_CLocalAttributesNode*> mLocalNodes;
    std::vector<SLocal> mLocals;
};
