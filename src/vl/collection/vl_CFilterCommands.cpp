/*
 * Switches a case filter on or off and replaces its formula through commands that can be undone.
 * Each command fixes its old and new values when constructed, and Do, Undo and Redo all pass one
 * of them to the command's Apply, which updates the filter and, if there is a host, the frame. The
 * toggle handler creates the switching command from the menu item and may then start formula
 * editing.
 */
#include "vl_CFilterCommands.h"

#include "vl_CCaseDataFilter.h"
#include "vl_CCollection.h"
#include "vl_CFilterFormula.h"
#include "vl_CFormula.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kToggleUndoTexts = vl_UResourceIDs::kComponentUndoList;
constexpr int16_t kChangeUndoTexts = vl_UResourceIDs::kCaseUndoList;
// "Add &Filter", "Remove &Filter".
constexpr int16_t kToggleItemTexts = vl_UResourceIDs::kDocumentItemsList;

// Null means either that there is no host or that the host makes no copy; in both cases the
// constructors fall back to the pointer they were given.
std::unique_ptr<vl_MFilterBarHost> LastingCopy(const vl_MFilterBarHost* host)
{
    return host != nullptr ? host->MakeLastingCopy() : nullptr;
}

} // namespace

// The class declares mOwnedHost before mHost, and members are initialized in that order, so mHost
// can safely be derived from the copy. Swapping the declarations would make it read an
// unconstructed pointer.
vl_CToggleFilterCommand::vl_CToggleFilterCommand(qel_MCommandOwner* target, vl_CCaseDataFilter& filter,
                                                 vl_MFilterBarHost* host, bool newState)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mFilter(filter),
      mOwnedHost(LastingCopy(host)),
      mHost(mOwnedHost != nullptr ? mOwnedHost.get() : host),
      mOldState(filter.IsFilterOn()),
      mNewState(newState)
{
    // Asking for on while the filter is already on ends here, with no undo texts set.
    if (mOldState == mNewState) {
        SetChangesTarget(false);
        return;
    }
    if (mNewState)
        SetUndoRedoNames(kToggleUndoTexts, 9, 10);
    else
        SetUndoRedoNames(kToggleUndoTexts, 11, 12);
}

void vl_CToggleFilterCommand::Apply(bool state)
{
    if (mHost != nullptr)
        mHost->ExpandFrameIfCollapsed();
    mFilter.SetFilterOn(state);
}

void vl_CToggleFilterCommand::DoIt()
{
    Apply(mNewState);
}

void vl_CToggleFilterCommand::UndoIt()
{
    Apply(mOldState);
}

void vl_CToggleFilterCommand::RedoIt()
{
    DoIt();
}

vl_CFilterChangeCommand::vl_CFilterChangeCommand(qel_MCommandOwner* target, vl_MFilterBarHost* host,
                                                 vl_CCaseDataFilter& filter, const vl_CFormula& oldFormula,
                                                 const vl_CFormula& newFormula)
    : vl_CChangeFormulaCommand(target, true, true),
      mOwnedHost(LastingCopy(host)),
      mHost(mOwnedHost != nullptr ? mOwnedHost.get() : host),
      mFilter(filter),
      mOldFormula(std::make_unique<vl_CFormula>(oldFormula))
{
    *mNewFormula = newFormula;
    SetUndoRedoNames(kChangeUndoTexts, 24, 25);
}

// Defined here, where vl_CFormula is a complete type, as deleting the old formula requires.
vl_CFilterChangeCommand::~vl_CFilterChangeCommand() = default;

// A new wrapper is built on each call because the filter takes it over, which leaves the stored
// formulas intact for further undo and redo.
void vl_CFilterChangeCommand::Apply(const vl_CFormula& formula)
{
    auto filterFormula = std::make_unique<vl_CFilterFormula>();
    filterFormula->GetFormula() = formula;
    mFilter.SetFormula(std::move(filterFormula));
    // The host is shown the formula the filter now holds, so this must follow SetFormula.
    if (mHost != nullptr)
        mHost->ShowFormula(mFilter.GetFormula());
}

void vl_CFilterChangeCommand::DoIt()
{
    Apply(*mNewFormula);
}

void vl_CFilterChangeCommand::UndoIt()
{
    Apply(*mOldFormula);
}

void vl_CFilterChangeCommand::RedoIt()
{
    DoIt();
}

vl_CToggleFilterHandler::vl_CToggleFilterHandler(qel_MCommandOwner* target, vl_CCaseDataFilter& filter,
                                                 vl_MFilterBarHost* host)
    : qel_CToggleItemHandler(kCmdToggleFilter), mTarget(target), mFilter(filter), mHost(host)
{
    SetItemTexts(kToggleItemTexts, 0, 1);
}

bool vl_CToggleFilterHandler::IsItemEnabled()
{
    return vl_CCollection::CollectionOf(&mFilter) != nullptr;
}

bool vl_CToggleFilterHandler::GetState()
{
    return mFilter.IsFilterOn();
}

void vl_CToggleFilterHandler::SetState(bool on)
{
    auto* command = new vl_CToggleFilterCommand(mTarget, mFilter, mHost, on);
    command->Do(true);
    // Tested after the command has run, because switching on can bring back the spare formula;
    // editing starts only if there is still none.
    if (on && !mFilter.HasFilterFormula() && mHost != nullptr)
        mHost->BeginEditingFilter();
}
