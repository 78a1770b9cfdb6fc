// vl_CNewCellsCollectionCmd: "Create Collection From Cells": a new collection on the page
// with one case per cell of a summary table, kept live by a cell-analysis origin.
#pragma once

#include "vl_CNewComponentCommand.h"

class vl_CMeasuresTableComponent;

// A new-component command for a collection ('DCol') placed beside the table's frame. As
// soon as the collection exists its origin becomes a vl_CCellAnalysisOrigin bound to the
// table's analysis, its source the table, and its cases are made; the collection and the
// component are named "Cells from <1> Table" with the table's collection's name. Undo
// removes the collection and its frame. The table is borrowed and must outlive the
// command's Do. Main thread only.
class vl_CNewCellsCollectionCmd : public vl_CNewComponentCommand {
public:
    vl_CNewCellsCollectionCmd(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                              bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect,
                              vl_CMeasuresTableComponent& table);

protected:
    void ComponentCreated(bdl_CComponent* component) override;

private:
    vl_CMeasuresTableComponent& mTable;
};
