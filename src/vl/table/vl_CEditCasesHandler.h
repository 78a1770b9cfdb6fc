// vl_CEditCasesHandler: the Edit menu's Cut, Copy, Paste, Delete and Select All of the
// selected cases, in a case table and in a collection box.
#pragma once

#include "qel_CEditMenuHandler.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class vl_CCaseDataNode;
class vl_CCaseTableSharedLayout;
class vl_CCollection;
class vl_CCollectionFrame;

// Edits the cases of a case-data node (a collection, or the node a table shows; not
// owned, it must outlive the handler). Copy puts the selected cases on the clipboard as
// 'DCol' (the cases with all attributes of their collection) and 'Qtxt' (the selection as
// tab-separated text, CR line ends, no header), replacing what the clipboard held. Paste inserts 'DCol' cases whenever the clipboard
// holds them; otherwise, when text may be pasted, it parses 'Qtxt' with the registered
// parsers and imports the result into the node's collection in one undo step. Text that
// no parser accepts changes nothing and shows nothing; a parse error (qel_XFormatError for
// text that is not plain text) propagates to the event guard with the collection
// unchanged. Cut and Delete delete the selected cases undoably, Select All selects every
// case.
//
// The node is locked for editing (no Cut, Delete or Paste; Copy stays) when it is missing,
// not connected to a source, or its collection holds lock flag 0x02. Item texts: "Cases"
// for Paste and Select All, otherwise "Case" for exactly one selected case, else "Cases".
// Main thread only.
class vl_CEditCasesHandler : public qel_CEditMenuHandler {
public:
    vl_CEditCasesHandler(qel_MCommandOwner* commandOwner, vl_CCaseDataNode* node);

    // The node edited now; null when there is none.
    virtual vl_CCaseDataNode* GetCaseDataNode() const { return mNode; }

    bool IsReadOnly() override;
    bool CanCopy() override;
    bool CanClear() override;
    bool CanSelectAll() override;
    bool HasPasteData() override;
    void GetItemName(int32_t command, qel_CString& name) override;
    void Copy() override;
    void Paste() override;
    void SelectAll() override;
    // Cut: "&Undo Cut Cases"; Delete: "&Undo Delete Case" or "&Undo Delete Cases".
    std::unique_ptr<qel_CCommand> CreateRemoveCommand(qel_MCommandOwner* editTarget, int32_t command) override;
    // The insertion of the clipboard's 'DCol' cases into the node's collection; none
    // without them.
    std::unique_ptr<qel_CCommand> CreatePasteCommand(qel_MCommandOwner* editTarget, int32_t command) override;

    // Whether 'Qtxt' may be pasted as cases here; true here.
    virtual bool CanPasteText();
    // Extra formats for Copy, put on the clipboard with the cases' own; none here.
    virtual void AddCopyFormats(std::vector<std::pair<qel_FourCC, std::string>>& formats);

    // True unless the node exists, is connected to a source, and its collection is free of
    // lock flag 0x02 (no new cases or attributes).
    static bool IsLockedForEditing(vl_CCaseDataNode* node);

protected:
    // The collection at the root of the node's chain; null without one.
    vl_CCollection* GetCollection() const;

private:
    vl_CCaseDataNode* mNode;
};

// The case table's form: edits the node its shared layout shows (not owned; it must
// outlive the handler). Text pastes as cases only while no attribute column is selected
// and the clipboard holds no copied attributes ('DCsa').
class vl_CCTEditCasesHandler : public vl_CEditCasesHandler {
public:
    vl_CCTEditCasesHandler(qel_MCommandOwner* commandOwner, vl_CCaseTableSharedLayout& layout);

    vl_CCaseDataNode* GetCaseDataNode() const override;
    bool CanPasteText() override;

private:
    vl_CCaseTableSharedLayout& mLayout;
};

// The collection box's form, over the box's frame (not owned; it owns the handler). It
// edits the frame's collection, asked of the frame at each event, so that a collection
// that ends before its frame is never touched. Copy is possible with no case selected: it then copies the
// collection itself, as 'DCOb' (the frame's component under storage (2, 'Qdoc')), which
// Copy adds whenever the component writes at least one byte. The Copy item reads "Copy
// Collection" when no case is selected or the frame is collapsed. Text pastes as cases
// unless the clipboard holds copied attributes ('DCsa').
class vl_CCollectionEditCasesHdlr : public vl_CEditCasesHandler {
public:
    vl_CCollectionEditCasesHdlr(qel_MCommandOwner* commandOwner, vl_CCollectionFrame& frame);

    vl_CCaseDataNode* GetCaseDataNode() const override;
    bool CanCopy() override;
    void GetItemName(int32_t command, qel_CString& name) override;
    bool CanPasteText() override;
    void AddCopyFormats(std::vector<std::pair<qel_FourCC, std::string>>& formats) override;

private:
    vl_CCollectionFrame& mFrame;
};

// Installs, once, the services that give every collection box its vl_CCollectionEditCasesHdlr
// and vl_CCollectionEditAttrsHdlr (vl_MCollectionEditHandlers) and every case table its
// vl_CCTEditCasesHandler and vl_CCTEditAttrsHandler (vl_MTableEditHandlers). Called by the
// case table layer's registration.
void vl_InstallCollectionEditHandlers();
