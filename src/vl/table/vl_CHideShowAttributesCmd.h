// vl_CHideShowAttributesCmd, vl_CCTShowFormulasCommand and vl_CChangeCellSizesCmd: the
// undoable changes of what a case table shows and how large its cells are.
#pragma once

#include "qel_CCommand.h"

#include <memory>

class qel_CTable;
class vl_CCaseTableModel;

// Hides visible columns (hide) or shows hidden entries (not hide), each added with
// AddAttribute: a visible index when hiding, an entry index (hidden entries included) when
// showing. Hiding goes from the last entry to the first, so that the visible indexes of the
// others stay valid; showing from the first to the last. Undo does the opposite. The model is
// not owned and must outlive the command. Undo texts "&Undo Hide Attribute(s)" or "&Undo Show
// Attribute(s)" by the entry count. Main thread.
class vl_CHideShowAttributesCmd : public qel_CCommand {
public:
    vl_CHideShowAttributesCmd(qel_MCommandOwner* target, vl_CCaseTableModel& model, bool hide);
    ~vl_CHideShowAttributesCmd() override;

    void AddAttribute(int32_t index);

    // Indexes that no longer name a column of their kind are skipped.
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    struct SImpl;
    void Hide();
    void Show();
    std::unique_ptr<SImpl> mImpl;
};

// Shows or hides a header row of a case table; undo does the opposite. The subclass says
// which row and how (Apply); the model is not owned and must outlive the command.
class vl_CCTShowRowCommand : public qel_CCommand {
public:
    // The undo texts are items showItem and showItem + 1 of the case table's undo texts when
    // showing, hideItem and hideItem + 1 when hiding (items counted from 0).
    vl_CCTShowRowCommand(qel_MCommandOwner* target, vl_CCaseTableModel& model, bool show, int32_t showItem,
                         int32_t hideItem);

    void DoIt() override { Apply(mModel, mShow); }
    void UndoIt() override { Apply(mModel, !mShow); }
    void RedoIt() override { DoIt(); }

protected:
    virtual void Apply(vl_CCaseTableModel& model, bool shown) = 0;

private:
    vl_CCaseTableModel& mModel;
    bool mShow;
};

// Shows or hides the formula row. Undo texts "&Undo Show Formulas" and "&Undo Hide
// Formulas".
class vl_CCTShowFormulasCommand : public vl_CCTShowRowCommand {
public:
    vl_CCTShowFormulasCommand(qel_MCommandOwner* target, vl_CCaseTableModel& model, bool show);

protected:
    void Apply(vl_CCaseTableModel& model, bool shown) override;
};

// Changes column widths (kind 0) or row heights (kind 1) of a table, each added with AddSize
// as the drawn size, which the geometry stores unscaled. Entries for columns or rows that no
// longer exist are skipped. The table is not owned and must outlive the command. Undo texts
// "&Undo Column Width Change" and "&Undo Row Height Change".
class vl_CChangeCellSizesCmd : public qel_CCommand {
public:
    static constexpr int32_t kColumnWidths = 0;
    static constexpr int32_t kRowHeights = 1;

    // Throws std::invalid_argument for a kind other than 0 or 1 or a table without geometry.
    vl_CChangeCellSizesCmd(qel_MCommandOwner* target, qel_CTable& table, int32_t kind);
    ~vl_CChangeCellSizesCmd() override;

    // Records the stored size now and the stored equivalent of the drawn size. Throws
    // std::out_of_range for an index outside the table.
    void AddSize(int32_t index, double size);
    // The stored sizes the command sets: for tests of the scaling and for the views.
    double GetNewSize(int32_t entry) const;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    struct SImpl;
    void SetSizes(bool newSizes);
    std::unique_ptr<SImpl> mImpl;
};
