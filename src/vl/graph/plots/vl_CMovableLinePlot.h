// vl_CMovableLinePlot: the base of the plots on which the user adds and drags movable
// lines.
#pragma once

#include "vl_CMovableLine.h"
#include "vl_CPlot.h"
#include "vl_UCommands.h"

#include <cstdint>

// A plot that owns movable lines (vl_MMovableLineOwner), each shown by a movable line
// expression in the graph's expression list. Adding a line makes its expression at once;
// reading or taking over lines leaves the expressions to the next refresh. Abstract: the
// concrete kinds give their class ids. Listens to its lines for 'MLCh' and sends 'PWch'
// then; sends 'WNwa' and 'WNwr' when a line is added or removed. Main thread only.
//
// Layer 'MLPl': the number of lines (int32), then each line as a whole layered object
// ('MvLn'). Reading replaces the lines and keeps their ids; later lines get ids no line
// has.
class vl_CMovableLinePlot : public vl_CPlot, public vl_MMovableLineOwner {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MLPl");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CMovableLinePlot, vl_CPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    static constexpr int32_t kAddLineCommand = vl_UCommands::kAddMovableLine;
    static constexpr int32_t kRemoveLineCommand = vl_UCommands::kRemoveMovableLine;

    using vl_CPlot::vl_CPlot;
    ~vl_CMovableLinePlot() override;

    // The base items, then "Add Movable Line" and "Remove Movable Line".
    void InstallMenuItems(vl_MPlotMenuInstaller& installer) override;
    // The lines of an old movable line plot are taken over with their ids, parameters,
    // locks and selection; another kind of plot gets the base behaviour.
    void TakeOverFrom(vl_CPlot& oldPlot) override;
    // The base's, then each line's expression is re-attached, or made when missing.
    void UpdateExpressions() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    qel_MNotifier* GetOwnerNotifier() override { return this; }

    // NewLine, then the line's expression (with an expression list) and 'WNwa'; answers
    // the id.
    int32_t AddMovableLine() override;
    // Removes the only line, or the one whose expression is selected, with its expression,
    // then sends 'WNwr'. Nothing when CanRemoveMovableLine is false.
    virtual void RemoveMovableLine();
    // A new line that follows the current lines' intercept lock and is listened to;
    // answers its id.
    virtual int32_t NewLine();
    // Exactly one line, or a movable line expression is selected.
    bool CanRemoveMovableLine() const;
    // The id of the selected movable line expression's line; -1 when none is selected.
    int32_t GetSelectedMovableLineID() const;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a line count that is negative or beyond the bytes left.
    void ReadLayer(qel_CReadStream& stream);

private:
    void ListenToLines();
};
