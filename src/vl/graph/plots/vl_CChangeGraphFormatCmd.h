// vl_CChangeGraphFormatCmd: the undoable change of the number formats a plot shows, for its
// plotted expressions as a whole or for one of them (the graph's Format Numbers).
#pragma once

#include "qel_CCommand.h"
#include "qel_CPropertyList.h"
#include "vl_UResourceIDs.h"

#include <cstdint>

class vl_CPlot;

// Made with the new formats and the item: kWhole for the plot's expressions as a whole,
// else the index of one expression of the list (it must name one). It copies the formats in place then. Do applies the
// new formats, undo the old ones, redo the new ones again ("&Undo Format Change"). A plot
// without an expression list keeps nothing and changes nothing. The plot is not owned and
// outlives the command. Main thread.
class vl_CChangeGraphFormatCmd : public qel_CCommand {
public:
    static constexpr int32_t kWhole = -2;
    static constexpr int16_t kTextList = vl_UResourceIDs::kComponentUndoList;
    static constexpr int32_t kUndoItem = 17;
    static constexpr int32_t kRedoItem = 18;

    vl_CChangeGraphFormatCmd(qel_MCommandOwner* target, vl_CPlot& plot, const qel_CPropertyList& formats,
                             int32_t item);

    void DoIt() override { Apply(mNew); }
    void UndoIt() override { Apply(mOld); }
    void RedoIt() override { Apply(mNew); }

private:
    void Apply(const qel_CPropertyList& formats);

    vl_CPlot& mPlot;
    qel_CSimplePropertyList mOld;
    qel_CSimplePropertyList mNew;
    int32_t mItem;
};
