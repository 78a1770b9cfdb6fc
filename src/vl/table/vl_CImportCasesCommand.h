// vl_CImportCasesCommand: the undoable import of parsed text into an existing collection.
#pragma once

#include "qel_CCommand.h"

#include <memory>

class vl_CCollection;
class vl_CCollectionAppearances;
class vl_CImportResults;

// Adds the results' cases to the collection (or, with the results' replace-existing flag,
// replaces its cases, adding the attributes it lacks and keeping its others, formulas
// computing for the new cases), sets its comment to the results' notes, merges the results'
// categorizations into the collection's (by name) and assigns them to the attributes the
// map names, gives the attributes the results' questions (text property 'qust', announced as 'Tarc'), and gives a collection
// that still has a default name ("Collection " and two more characters) the imported name.
// Undo takes all of it back: the added cases and attributes go, replaced cases and removed
// attributes return, categorizations, assignments, questions, name and comment are
// restored. Undo gives the collection back as it was stored: replaced cases return in
// their own arrays and order, every column in its form (appearance columns kept compact
// stay so, caption columns keep their formula), and the attributes in their order with
// their properties. Categorizations or questions alone are something to do: they are undone with
// the import and mark the target changed. An import with nothing to do records
// no undo step and does not mark the target changed.
//
// Owns the results from construction on. The collection adopts the results' cases (their
// columns move, no copy is made; cases that join an array of the same attributes are
// appended to it) and undo takes them back out into the results for redo, so the cases
// are held once. Replaced cases are kept as a copy for undo. The collection (not owned)
// must outlive the command. Undo and redo texts "&Undo Import" and "&Redo Import". Main
// thread.
class vl_CImportCasesCommand : public qel_CCommand {
public:
    // With undoable false the import records nothing for undo (the command then neither
    // stays in the history nor marks the target changed).
    vl_CImportCasesCommand(qel_MCommandOwner* target, vl_CCollection& collection,
                           std::unique_ptr<vl_CImportResults> results, bool undoable);
    ~vl_CImportCasesCommand() override;

    // The appearances of the collection's content (not owned; they must outlive the
    // command), given before Do: an import that adds cases to a collection without a
    // case-caption formula makes the first case attribute's name its caption, and undo
    // takes that caption away again; cases that replace cases with a caption formula take
    // that formula. Without them the command uses the appearances that
    // exist for the collection at each Do and Undo (vl_CCollectionAppearances::Of); a
    // collection that has none keeps its captions as they are.
    void SetAppearances(vl_CCollectionAppearances* appearances);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    // The default-name test: "Collection " followed by exactly one more character pair, as
    // the program names new collections ("Collection 3", not "Collection 12").
    static bool HasDefaultName(const qel_CString& name);

private:
    vl_CCollectionAppearances* Appearances() const;

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
