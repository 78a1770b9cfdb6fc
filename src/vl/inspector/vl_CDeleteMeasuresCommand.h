// vl_CDeleteMeasuresCommand: the undoable deletion of measures from a collection's measures
// case, which puts each measure back in its place with its formula or value on undo.
#pragma once

#include "qel_CCommand.h"

#include <cstdint>
#include <memory>

class vl_CAttributeReference;
class vl_CComplexThing;

// Deletes the measures added with AddMeasure from the measures case (the collection's own
// thing, not owned; it must outlive the command). Each measure is kept as a copy of its
// attribute (name, flags, properties, formula, and the value of a measure without formula)
// with the name of the measure that followed it when it was deleted, so undo re-inserts the
// measures first to last, each before its successor, or at the end when it was last. A
// measure that is gone when the command runs is skipped (and undo leaves it gone); a
// successor that is gone at undo time puts the measure at the end. Undo texts "&Undo
// Delete Measure" for one measure and "&Undo Delete Measures" for more. The thing announces each removal ('Tarm') and each
// insertion ('Tain'). Main thread.
class vl_CDeleteMeasuresCommand : public qel_CCommand {
public:
    // The command number is the menu command that made the command (Cut or Clear).
    vl_CDeleteMeasuresCommand(qel_MCommandOwner* owner, vl_CComplexThing& measures, int32_t commandNumber);
    ~vl_CDeleteMeasuresCommand() override;

    // Keeps a copy of the measure the reference names; an unbound reference is re-bound by
    // name, and a name the measures case does not have is ignored.
    void AddMeasure(const vl_CAttributeReference& measure);
    int32_t CountMeasures() const;
    int32_t GetCommandNumber() const;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
