/*
 * Turns the menu commands of the measures table into changes of its model or analysis.
 * IsCommandEnabled holds the conditions, and the menu updates and DoCommand all ask it, so the
 * handlers below can count on a table content with an analysis. New formulas go through a formula
 * editor, whose hooks here share mIndex, the place of the edited formula in formula list 0.
 * Formula, removal, statistics and format changes end with fitting the frame to the content.
 */
#include "vl_CMeasuresMenuHandler.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_UStringLists.h"
#include "qel_CPropertyList.h"
#include "qel_STableCell.h"
#include "qel_UFormatProperties.h"
#include "vl_CChangeFunctionCommand.h"
#include "vl_CChangeMTFormatCmd.h"
#include "vl_CFormula.h"
#include "vl_CMTModel.h"
#include "vl_CMeasEditFormulaHandler.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresTableComponent.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CMeasuresTableFrame.h"
#include "vl_CNewCellsCollectionCmd.h"
#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "vl_CNamespace.h"
#include "vl_MFormulaList.h"
#include "vl_CRemoveSelAttrCmd.h"
#include "vl_CShow5NumberStatsCmd.h"
#include "vl_CShowBasicStatsCmd.h"
#include "vl_CSortCategoriesCommand.h"
#include "vl_MNumberFormatDialog.h"
#include "vl_UResourceIDs.h"

#include <string>

namespace {
constexpr int16_t kTableTexts = vl_UResourceIDs::kMeasuresTableList;
// Positions in the kTableTexts string list, so they have to follow any change of its order: 20 is
// the editor's title, 21 the label in front of the new formula's number.
constexpr int32_t kCreateTitleItem = 20;
constexpr int32_t kFormulaLabelItem = 21;
// The item's text, the title of the number format dialog it opens.
constexpr const char* kFormatNumbersTitle = "Format Numbers";
}  // namespace

vl_CMeasuresMenuHandler::vl_CMeasuresMenuHandler(qel_MCommandOwner* owner, vl_CMeasuresTableFrame& frame,
                                                 vl_CMeasuresTableComponent& table)
    : mOwner(owner), mFrame(frame), mTable(table)
{
}

bool vl_CMeasuresMenuHandler::IsCommandEnabled(int32_t command) const
{
    const vl_CMeasuresTableContent* content = mTable.GetMeasuresContent();
    // Refused here for whatever command, because DoCommand dereferences the content and
    // FormatNumbers the analysis without a test of their own.
    if (content == nullptr || content->GetModel().GetAnalysis() == nullptr)
        return false;
    const vl_CMTModel& model = content->GetModel();
    // The statistics of a set summarise a numeric attribute in each cell: without one on
    // an axis (an empty table, categorical attributes alone, whose cells count) mean()
    // and the others have nothing to take and every cell would read an error.
    const bool countsOnly = !model.HasNumericAxis();
    switch (command) {
    case kAddFormula:
        return true;
    case kRemoveAttribute:
        return !model.IsAttributeSelectionEmpty();
    case kAddBasicStatistics:
        return !countsOnly && !model.HasBasicStatistics();
    case kAddFiveNumberSummary:
        return !countsOnly && !model.HasFiveNumberSummary();
    case kCollectCells:
        return model.HasCaseSource();
    case kSortCategories:
        return vl_CSortCategoriesCommand::CanSort(model);
    case kFormatNumbers:
        return true;
    default:
        return false;
    }
}

void vl_CMeasuresMenuHandler::EnableItems(qel_CMenu& menu) const
{
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
        const int32_t command = menu.GetItemCommand(i);
        // Items with other commands keep their state. A command added to IsCommandEnabled has to
        // be added here and in UpdateMenus too, or neither will switch its item.
        if (command == kAddFormula || command == kRemoveAttribute || command == kAddBasicStatistics ||
            command == kAddFiveNumberSummary || command == kCollectCells || command == kSortCategories ||
            command == kFormatNumbers)
            menu.EnableItem(i, IsCommandEnabled(command));
    }
}

bool vl_CMeasuresMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (!update || menuBar == nullptr)
        return false;
    for (const int32_t command :
         {kAddFormula, kRemoveAttribute, kAddBasicStatistics, kAddFiveNumberSummary, kCollectCells,
          kSortCategories, kFormatNumbers})
        menuBar->EnableCommand(command, IsCommandEnabled(command));
    return false;
}

bool vl_CMeasuresMenuHandler::ObeyCommand(const qel_CMenuEvent& event) { return DoCommand(event.GetCommand()); }

bool vl_CMeasuresMenuHandler::DoCommand(int32_t command)
{
    // Asked again at the moment of running, since the selection or the model may have changed
    // after the menu was last updated.
    if (!IsCommandEnabled(command))
        return false;
    vl_CMTModel& model = mTable.GetMeasuresContent()->GetModel();
    switch (command) {
    case kAddFormula:
        return AddFormula();
    case kRemoveAttribute:
        return DoAndFit(new vl_CRemoveSelAttrCmd(mOwner, model));
    case kAddBasicStatistics:
        return DoAndFit(new vl_CShowBasicStatsCmd(mOwner, model));
    case kAddFiveNumberSummary:
        return DoAndFit(new vl_CShow5NumberStatsCmd(mOwner, model));
    case kCollectCells:
        return CollectCells();
    case kSortCategories:
        (new vl_CSortCategoriesCommand(mOwner, model))->Do(true);
        return true;
    case kFormatNumbers:
        return FormatNumbers();
    default:
        return false;
    }
}

bool vl_CMeasuresMenuHandler::DoAndFit(qel_CCommand* command)
{
    // The frame's growing to the new content records a move of its own: both go into one
    // step, so that one Undo takes the whole command back.
    const qel_CString undo = command->GetUndoText();
    // Both texts are read before Do, which passes the command on to the history; the pointer is
    // not used after that.
    const qel_CString redo = command->GetRedoText();
    qel_CCompoundCommandScope step(mOwner->GetUndoHistory(), mOwner);
    command->Do(true);
    mFrame.FitToContent();
    // The combined step carries the command's own texts, so the frame's move does not show in the
    // Undo and Redo wording.
    step.Commit(undo, redo);
    return true;
}

bool vl_CMeasuresMenuHandler::AddFormula()
{
    // -1 stands for a formula that has no place in the list yet. An index left from an earlier
    // edit would make PlaceFormula and the change command aim at that older formula.
    mIndex = -1;
    EditFormula();
    // The outcome of EditFormula is not looked at: the frame is fitted and the command counts as
    // handled even when the edit was abandoned.
    mFrame.FitToContent();
    return true;
}

bool vl_CMeasuresMenuHandler::CheckFormula(vl_CFormula& formula, qel_CString& message)
{
    // The names are checked only in a formula that ValidateFormula accepted, so the message comes
    // from the first test that fails.
    return ValidateFormula(formula, message, false) && vl_CMeasEditFormulaHandler::CheckNamesKnown(formula, message);
}

qel_CHostWindow* vl_CMeasuresMenuHandler::GetOwnerWindow() { return mFrame.GetPlatformWindow(); }

qel_MCommandOwner* vl_CMeasuresMenuHandler::GetCommandTarget() { return mOwner; }

void vl_CMeasuresMenuHandler::SetTargetFormula(const vl_CFormula& formula, bool final)
{
    vl_MFormulaList* list = mTable.GetMeasuresContent()->GetModel().GetFormulaList(0);
    if (list == nullptr || !vl_CChangeFunctionCommand::PlaceFormula(*list, mIndex, formula, final))
        return;
    // The pending command was built with the mIndex of that moment, which may still have been -1,
    // so it is given the index as it stands after placing. With no pending change of this class
    // the cast gives null and nothing is passed on.
    if (auto* change = dynamic_cast<vl_CChangeFunctionCommand*>(GetPendingCommand()))
        change->SetIndex(mIndex);
}

std::unique_ptr<vl_CNamespace> vl_CMeasuresMenuHandler::GetNamespace()
{
    return mTable.GetMeasuresContent()->GetModel().GetFormulaNamespace();
}

void vl_CMeasuresMenuHandler::GetEditorTitle(qel_CString& title)
{
    title = qel_CStringListItem(kTableTexts, kCreateTitleItem).GetString();
}

void vl_CMeasuresMenuHandler::GetEditorPrompt(qel_CString& prompt)
{
    // "S3 =" for a table that has two formulas.
    const vl_CMeasuresAnalysis* analysis = mTable.GetMeasuresContent()->GetModel().GetAnalysis();
    // The prompt's number is one past the present count, so a table without formulas, or without
    // an analysis, shows number 1.
    const int32_t count = analysis != nullptr ? analysis->GetFormulaCount() : 0;
    prompt = qel_CStringListItem(kTableTexts, kFormulaLabelItem).GetString() + std::to_string(count + 1) + " =";
}

std::unique_ptr<qel_CCommand> vl_CMeasuresMenuHandler::MakeChangeCommand(int32_t commandNumber,
                                                                         qel_MCommandOwner* target,
                                                                         const vl_CFormula& /*oldFormula*/,
                                                                         const vl_CFormula& newFormula)
{
    // The old formula is not handed over; the command gets the new one with list 0 and the current
    // mIndex, which SetTargetFormula may replace later.
    return std::make_unique<vl_CChangeFunctionCommand>(target, mTable.GetMeasuresContent()->GetModel(), 0, mIndex,
                                                       newFormula, commandNumber);
}

// An edit that did not start from an empty formula leaves the list alone, so abandoning it cannot
// remove an existing formula.
void vl_CMeasuresMenuHandler::EditAbandoned(bool wasEmpty)
{
    // Nothing was added unless an Apply placed the formula.
    if (vl_MFormulaList* list = mTable.GetMeasuresContent()->GetModel().GetFormulaList(0); wasEmpty && list != nullptr)
        vl_CChangeFunctionCommand::RemoveIfEmpty(*list, mIndex);
}

bool vl_CMeasuresMenuHandler::CollectCells()
{
    // A table whose owner is not a component container has nothing to hold the new collection, so
    // the command reports false and no undo step is made.
    auto* container = dynamic_cast<bdl_CComponentContainer*>(mTable.GetOwner());
    if (container == nullptr)
        return false;
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    bdl_CFrameContainer* frames = interface != nullptr ? interface->GetFrameOwner(mFrame.GetPlatformWindow()) : nullptr;
    // Beside the table's frame, at its top.
    const qel_CRect table = mFrame.GetFrameInCanvas();
    // For a table frame with its right edge at 300 and its top at 50, the collection starts at
    // 320, 50, which leaves a gap of 20.
    const qel_CRect place(table.right + 20, table.top, table.right + 20 + kCollectionWidth,
                          table.top + kCollectionHeight);
    // The history takes the command over.
    (new vl_CNewCellsCollectionCmd(mOwner, container, frames, place, mTable))->Do(true);
    return true;
}

bool vl_CMeasuresMenuHandler::FormatNumbers()
{
    vl_CMeasuresAnalysis& analysis = *mTable.GetMeasuresContent()->GetModel().GetAnalysis();
    const int32_t selected = analysis.GetSelectedIndex();
    // With 3 formulas, a selected index of 1 picks formula 1, while -1 or 3 gives kNoFormula and
    // the analysis's general format is edited. The range test comes before the narrowing to
    // int16_t.
    const int16_t formula = selected >= 0 && selected < analysis.GetFormulaCount() ? static_cast<int16_t>(selected)
                                                                                  : vl_CMeasuresAnalysis::kNoFormula;
    const qel_CSimplePropertyList& old =
        formula == vl_CMeasuresAnalysis::kNoFormula ? analysis.GetFormatList()
                                                    : analysis.GetCellFormat(qel_STableCell(), formula);
    // Kept apart from old, so that a dialog left without a choice changes nothing in the analysis;
    // the command still counts as handled then.
    qel_CSimplePropertyList edited;
    if (!vl_UNumberFormat::AskForFormat(mFrame.GetPlatformWindow(), kFormatNumbersTitle, old, edited))
        return true;
    // The dialog's choice is the user's own, no longer the automatic one.
    qel_UFormatProperties::SetFormatAutomatic(edited, false);
    // The history takes the command over.
    (new vl_CChangeMTFormatCmd(mOwner, analysis, edited, formula))->Do(true);
    // Fitted after the command has run, so that the frame follows the content in its new number
    // format.
    mFrame.FitToContent();
    return true;
}
