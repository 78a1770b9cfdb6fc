// vl_CSetUnitsForAttributeCmd, vl_CCTShowUnitsCommand and vl_ParseUnitText: giving an
// attribute a unit typed into a case table's units row, and showing that row.
#pragma once

#include "qel_CCommand.h"
#include "vl_CHideShowAttributesCmd.h"

#include <cstdint>
#include <memory>
#include <string_view>

class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CCaseTableModel;
class vl_CDataElement;

// Turns typed unit text into a unit: the out value becomes 1 with the unit (no unit for an
// empty text) and the answer is true. Text the unit registry does not know but that could
// name a unit (1 to 63 characters, a letter or "_" first, then letters, digits or "_") asks
// through a Yes/No alert whether to create it; Yes adds a user unit "user:<text>" to the
// program's registry. Any other text shows a stop alert and answers false, as does No.
bool vl_ParseUnitText(std::string_view text, vl_CDataElement& value);

// Gives an attribute of the collection at the root of the node's chain a new unit (0 for
// none). Stored values follow: texts are read again as typed values, and a number without a
// unit takes the new unit (with no new unit, a number loses its unit; one with another unit
// keeps it). An attribute with a formula keeps its computed values. Undo puts back the values
// replaced, the old unit and the attribute's old properties. The node is not owned and must
// outlive the command. Undo text "&Undo Units Change". Main thread.
class vl_CSetUnitsForAttributeCmd : public qel_CCommand {
public:
    // Throws std::invalid_argument for an unbound reference or a chain without a collection
    // at its root.
    vl_CSetUnitsForAttributeCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                const vl_CAttributeReference& attribute, uint16_t newUnit);
    ~vl_CSetUnitsForAttributeCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    struct SImpl;
    void SwapValues();
    std::unique_ptr<SImpl> mImpl;
};

// Shows or hides the units row as the user's choice (the row is no longer switched on by
// itself). Undo texts "&Undo Show Units" and "&Undo Hide Units".
class vl_CCTShowUnitsCommand : public vl_CCTShowRowCommand {
public:
    vl_CCTShowUnitsCommand(qel_MCommandOwner* target, vl_CCaseTableModel& model, bool show);

protected:
    void Apply(vl_CCaseTableModel& model, bool shown) override;
};
