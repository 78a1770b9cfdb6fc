// vl_CMeasuresMenuHandler: the summary table's own menu commands: add a formula, remove
// the selected attribute, add the basic statistics or the five-number summary.
#pragma once

#include "vl_CEditFormulaHandler.h"
#include "vl_CFormula.h"
#include "vl_UCommands.h"

#include <cstdint>

class qel_CCommand;
class qel_CMenu;
class qel_MCommandOwner;
class vl_CMeasuresTableComponent;
class vl_CMeasuresTableFrame;

// Installed on a summary-table frame (the frame and its component are borrowed and outlive
// the handler). Commands, and when each is enabled:
//   10216 Add Formula: always; opens the formula editor on an empty formula, titled
//         "Create Summary Formula" with the prompt "S<n> =" for the next number; the
//         first version applied becomes a new formula at the end, and the edit is one
//         formula change ("&Undo Formula Change"). A cancelled editor changes nothing;
//         a formula with a case attribute outside a function is refused (text 21506);
//   10217 Remove Attribute: a header attribute is selected; one step with the frame's
//         resize ("&Undo Remove Attribute");
//   10218 Add Basic Statistics: the table lacks one of the five basic statistics and
//         shows a numeric attribute for them to summarise (an empty table, or one of
//         categorical attributes alone, has none: mean() and the others would read an
//         error in every cell); one step with the frame's resize ("&Undo Add Basic
//         Statistics");
//   10221 Add Five-Number Summary: likewise, with the five-number summary;
//   10219 Sort Categories By Formula Value: the table has an axis and a formula to sort
//         by (vl_CSortCategoriesCommand::CanSort);
//   10222 Format Numbers: always; runs the number format dialog with the format of the
//         selected formula (of the whole table when none is selected) and records a
//         format change when the choice shows numbers otherwise ("&Undo Format Change");
//         Cancel changes nothing;
//   10220 Create Collection From Cells: the table has a collection; a new collection of
//         its cells beside the frame, kept live (vl_CNewCellsCollectionCmd).
// Other commands are not handled: it edits formulas through its base only for Add
// Formula, and leaves the formula items to the table's formula handler. Main thread only.
class vl_CMeasuresMenuHandler : public vl_CEditFormulaHandler {
public:
    enum ECommand : int32_t {
        kAddFormula = vl_UCommands::kAddMeasureFormula,
        kRemoveAttribute = vl_UCommands::kRemoveMeasureAttribute,
        kAddBasicStatistics = vl_UCommands::kAddBasicStatistics,
        kCollectCells = vl_UCommands::kCollectCells,
        kAddFiveNumberSummary = vl_UCommands::kAddFiveNumberSummary,
        kSortCategories = vl_UCommands::kSortCategories,
        kFormatNumbers = vl_UCommands::kFormatMeasures,
    };
    // The size of the new cells collection's frame.
    static constexpr double kCollectionWidth = 60;
    static constexpr double kCollectionHeight = 56;
    static constexpr int16_t kContextMenuID = 3329;

    vl_CMeasuresMenuHandler(qel_MCommandOwner* owner, vl_CMeasuresTableFrame& frame, vl_CMeasuresTableComponent& table);

    // False for a command this handler does not answer.
    bool IsCommandEnabled(int32_t command) const;
    // Each item of the menu that this handler answers enabled or not as above.
    void EnableItems(qel_CMenu& menu) const;

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    // The command's work; false when it is not one of this handler's or not enabled.
    bool DoCommand(int32_t command);

    // The place of the formula being added: -1 until the editor applied it.
    int16_t GetIndex() const { return mIndex; }

    bool CheckFormula(vl_CFormula& formula, qel_CString& message) override;
    qel_CHostWindow* GetOwnerWindow() override;
    qel_MCommandOwner* GetCommandTarget() override;
    // Its own formula, empty: Add Formula starts from nothing.
    const vl_CFormula* GetFormula() override { return &mFormula; }
    // The first version makes a new formula at the end of the table's list; the pending
    // change takes its place.
    void SetTargetFormula(const vl_CFormula& formula, bool final) override;
    std::unique_ptr<vl_CNamespace> GetNamespace() override;
    void GetEditorTitle(qel_CString& title) override;
    void GetEditorPrompt(qel_CString& prompt) override;
    std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t commandNumber, qel_MCommandOwner* target,
                                                    const vl_CFormula& oldFormula,
                                                    const vl_CFormula& newFormula) override;
    // A formula an Apply added and the user emptied again goes.
    void EditAbandoned(bool wasEmpty) override;

private:
    // Does the command (the history takes it) and fits the frame to the table, as one undo
    // step with the command's texts.
    bool DoAndFit(qel_CCommand* command);
    bool AddFormula();
    bool CollectCells();
    bool FormatNumbers();

    qel_MCommandOwner* mOwner;
    vl_CMeasuresTableFrame& mFrame;
    vl_CMeasuresTableComponent& mTable;
    vl_CFormula mFormula;
    int16_t mIndex = -1;
};
