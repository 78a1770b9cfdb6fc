// vl_CCategorizationCommands: the undoable commands that create, rename, edit, delete and
// assign a collection's categorizations (category sets).
#pragma once

#include "qel_CCommand.h"
#include "qel_CString.h"
#include "vl_CAttributeReference.h"
#include "vl_CCategorizationList.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CCaseDataNode;
class vl_CCategorization;
class vl_CCollection;

// What an attribute's categorization property holds: the reference it names, and whether
// the attribute has the property at all. An absent property names no categorization, as
// -1 does, but the attribute streams differently, so an undo puts back which it was.
struct vl_SCategorizationAssignment {
    vl_CCategoryReference reference;
    bool present = true;

    // The attribute's current assignment in the collection.
    static vl_SCategorizationAssignment Of(const vl_CCollection& collection, const vl_CAttributeReference& attribute);
    // Assigns the reference (AssignCategorization) and, when the property was absent,
    // takes it away again.
    void ApplyTo(vl_CCollection& collection, const vl_CAttributeReference& attribute) const;
};

// The base of the categorization commands. A command works on the categorizations of the
// collection its node reads from (the node's first root source; a collection is its own),
// found through the collection each time the command runs, never by pointer, so the
// commands keep working after other commands have deleted and restored categorizations
// (under their ids): by name when a command first runs, by the id it found or made from
// then on, so that its undo finds the same categorization whatever names others took
// meanwhile. A command whose categorization is gone changes nothing. Commands that give a
// name refuse one that another categorization of the collection has, ignoring case
// (FindByName's comparison), throwing qel_XErrorReport with the text of alert 21507
// ("Category names must be unique.\nTry a different name.") and changing nothing. Each is
// kept in its target's undo history and changes its target; undo and redo texts come from
// string list 581. The node and its collection must outlive the command. Main thread.
class vl_CCategorizationCommand : public qel_CCommand {
public:
    // Throws std::invalid_argument, naming the command, when the node reads from no
    // collection.
    vl_CCategorizationCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, int32_t undoItem,
                              const char* commandName);

protected:
    vl_CCaseDataNode& GetNode() const { return mNode; }
    // The node's collection as it is now; null when the node no longer reads from one.
    vl_CCollection* GetCollection() const;

private:
    vl_CCaseDataNode& mNode;
};

// "New Set": DoIt and RedoIt create the categorization under the next id (refused when
// another has the name); UndoIt deletes the categorization of that id and puts the next
// id back, so a redo gives it the same id again.
class vl_CNewCategorizationCmd : public vl_CCategorizationCommand {
public:
    vl_CNewCategorizationCmd(qel_MCommandOwner* target, vl_CCollection& collection, const qel_CString& name);
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    qel_CString mName;
    int32_t mNextIDBefore = 0;
    int32_t mID = -1;
};

// "Rename Set": the first run finds the categorization of the current name; each run gives
// that categorization the other name (refused when another has it) and exchanges the two
// names the command holds.
class vl_CRenameCategorizationCmd : public vl_CCategorizationCommand {
public:
    vl_CRenameCategorizationCmd(qel_MCommandOwner* target, vl_CCollection& collection,
                                const qel_CString& currentName, const qel_CString& newName);
    void DoIt() override;
    void UndoIt() override { DoIt(); }
    void RedoIt() override { DoIt(); }

private:
    qel_CString mNewName;
    qel_CString mCurrentName;
    int32_t mID = -1;
    bool mFound = false;
};

// "Edit Categories": DoIt and RedoIt set the categories from the text (default separator)
// of the categorization the first run found by name; UndoIt gives back the categories
// exactly as they were, which their text form cannot always carry (names with quotes or
// surrounding blanks).
class vl_CSetCategorizationCmd : public vl_CCategorizationCommand {
public:
    vl_CSetCategorizationCmd(qel_MCommandOwner* target, vl_CCollection& collection, const qel_CString& name,
                             const qel_CString& categoriesText);
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    qel_CString mName;
    qel_CString mText;
    std::vector<qel_CString> mOldCategories;
    int32_t mID = -1;
    bool mFound = false;
    bool mApplied = false;
};

// "Delete Set": DoIt and RedoIt take the categorization out of the node's collection and
// keep it with its id; UndoIt gives it back under that id, so attributes that named it
// name it again. Owns the categorization while it is out of the list.
class vl_CDeleteCategorizationCmd : public vl_CCategorizationCommand {
public:
    vl_CDeleteCategorizationCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node, const qel_CString& name);
    ~vl_CDeleteCategorizationCmd() override;
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    qel_CString mName;
    int32_t mID = -1;
    std::unique_ptr<vl_CCategorization> mDetached;
};

// "Remove Unused Categories": takes out of every categorization that an attribute of the
// collection uses the categories into which no case's value falls, and takes out a
// categorization left with none (attributes keep naming its id, as after Delete Set). A
// categorization shared by several attributes keeps every category a case uses in any of
// them; a categorization no attribute uses stays as it is. A value falls into the first
// category equal to its text ignoring case, as the collection's AcceptsValue reads it.
// DoIt and RedoIt work it out from the cases as they are; UndoIt gives back the removed
// categorizations under their ids and every category in its place.
class vl_CPruneCategoriesCmd : public vl_CCategorizationCommand {
public:
    vl_CPruneCategoriesCmd(qel_MCommandOwner* target, vl_CCollection& collection);
    ~vl_CPruneCategoriesCmd() override;
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

    // Whether the last run changed anything.
    bool HasChanged() const { return !mChanged.empty(); }

private:
    struct SChanged {
        int32_t id = -1;
        std::vector<qel_CString> categories;
        std::unique_ptr<vl_CCategorization> detached;
    };
    std::vector<SChanged> mChanged;
};

// "Assign Set": gives an attribute of the node's collection the categorization of a name
// (none when no categorization has it). Each run validates the attribute in the collection
// (found by name when its pointer went stale), assigns the held assignment and keeps the
// attribute's previous one in its place, so UndoIt and RedoIt run DoIt again.
class vl_CAssignCategorizationCmd : public vl_CCategorizationCommand {
public:
    vl_CAssignCategorizationCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                const vl_CAttributeReference& attribute, const qel_CString& name);
    void DoIt() override;
    void UndoIt() override { DoIt(); }
    void RedoIt() override { DoIt(); }

private:
    vl_CAttributeReference mAttribute;
    vl_SCategorizationAssignment mAssignment;
};
