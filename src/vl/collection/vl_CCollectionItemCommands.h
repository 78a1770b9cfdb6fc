// vl_CCollectionItemCommands: the undoable commands that rename a collection and set its
// lock flags.
#pragma once

#include "qel_CCommand.h"
#include "qel_CString.h"

#include <cstdint>

class vl_CCaseDataNode;

// Renames the data source a node passes on (a collection, or its filter, which renames the
// collection). The node is not owned and must outlive the command. Setting a collection's
// name sends 'Cnnc'.
class vl_CRenameDataSourceCommand : public qel_CCommand {
public:
    // Keeps the node's current name for undo.
    vl_CRenameDataSourceCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, const qel_CString& newName);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    vl_CCaseDataNode& mNode;
    qel_CString mOldName;
    qel_CString mNewName;
};

// Sets the lock flags of the collection a node passes on; the collection sends 'Tlkc'.
// Setting the flags they already have is done as a command that neither marks the target
// changed nor enters the undo history. The node is not owned.
class vl_CLockDataCommand : public qel_CCommand {
public:
    // Keeps the node's current flags for undo.
    vl_CLockDataCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, uint32_t newFlags);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    vl_CCaseDataNode& mNode;
    uint32_t mOldFlags;
    uint32_t mNewFlags;
};
