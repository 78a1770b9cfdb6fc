/*
 * Connects the runs of a result text with the operands of a two-proportion statistics object. Text
 * flows from operand to nugget in UpdateText and back in ApplyText. A category is stored as plain
 * text, while a picked population is turned into an entry number and given to the statistics
 * object, which rewrites both population operands.
 */
#include "vl_CTwoPropNugget.h"

#include "vl_COperand.h"
#include "vl_CTwoPropStats.h"

#include <algorithm>

const qel_MStreamable::CClassNode& vl_CTwoPropNugget::ClassNode()
{
    return qel_LStreamableClass<vl_CTwoPropNugget, vl_COperandChoiceNugget>::Instance();
}

vl_CTwoPropNugget::vl_CTwoPropNugget(vl_COperand* operand, vl_CTwoPropStats* stats, bool first)
    : vl_COperandChoiceNugget(operand, true), mStats(stats), mFirst(first)
{
}

bool vl_CTwoPropNugget::IsChoiceAvailable() const
{
    // The statistics object is null for a nugget made by the archiver and after the operand has
    // died; the nugget then offers no choices.
    return mStats != nullptr && mStats->HasBothAttributes();
}

void vl_CTwoPropNugget::UpdateText()
{
    qel_CString text;
    if (GetOperand() != nullptr)
        GetOperand()->GetValueString(text);
    SetText(text);
}

void vl_CTwoPropNugget::ApplyText()
{
    if (GetOperand() != nullptr)
        GetOperand()->SetStringValue(GetText());
}

bool vl_CTwoPropNugget::ShowsOperandText() const
{
    qel_CString text;
    if (GetOperand() != nullptr)
        GetOperand()->GetValueString(text);
    // Without an operand the answer is true, so the population nugget's ApplyText returns early
    // and has nothing to store.
    return GetOperand() == nullptr || text == GetText();
}

std::unique_ptr<qel_CNuggetState> vl_CTwoPropNugget::CreateState() const
{
    if (mStats == nullptr)
        return vl_COperandChoiceNugget::CreateState();
    std::unique_ptr<qel_CNuggetState> state = mStats->MakePopulationState();
    // The statistics object builds the state without knowing which nugget asked, so the nugget is
    // filled in here. The cast is needed because this method is const.
    state->SetNugget(const_cast<vl_CTwoPropNugget*>(this));
    return state;
}

void vl_CTwoPropNugget::ReceiveNotification(qel_CNotification& notification)
{
    // The operand and the statistics object belong to one test and go together.
    if (notification.GetCode() == kNotifyNotifierDying && GetOperand() != nullptr &&
        notification.GetSender() == static_cast<const qel_MNotifier*>(GetOperand()))
        mStats = nullptr;
    // The base comes last because the test above needs GetOperand(), which the base may let go of
    // when the operand dies.
    vl_COperandChoiceNugget::ReceiveNotification(notification);
}

const qel_MStreamable::CClassNode& vl_CGroupChoiceNugget::ClassNode()
{
    return qel_LStreamableClass<vl_CGroupChoiceNugget, vl_COperandChoiceNugget>::Instance();
}

vl_CGroupChoiceNugget::vl_CGroupChoiceNugget(vl_CTwoPropStats& stats, bool first)
    : vl_CTwoPropNugget(&stats.GetCategoryOperand(first), &stats, first)
{
    UpdateText();
}

void vl_CGroupChoiceNugget::GetChoices(std::vector<qel_CString>& choices) const
{
    // Appends to the caller's list and leaves it as it is when there is no statistics object.
    if (GetStats() != nullptr) {
        const std::vector<qel_CString> groups = GetStats()->GetGroupChoices(IsFirst());
        choices.insert(choices.end(), groups.begin(), groups.end());
    }
}

const qel_MStreamable::CClassNode& vl_CPopulationChoiceNugget::ClassNode()
{
    return qel_LStreamableClass<vl_CPopulationChoiceNugget, vl_COperandChoiceNugget>::Instance();
}

vl_CPopulationChoiceNugget::vl_CPopulationChoiceNugget(vl_CTwoPropStats& stats, bool first)
    : vl_CTwoPropNugget(&stats.GetPopulationOperand(first), &stats, first)
{
    UpdateText();
}

void vl_CPopulationChoiceNugget::GetChoices(std::vector<qel_CString>& choices) const
{
    if (GetStats() != nullptr) {
        const std::vector<qel_CString> populations = GetStats()->GetPopulationChoices(IsFirst());
        choices.insert(choices.end(), populations.begin(), populations.end());
    }
}

void vl_CPopulationChoiceNugget::ApplyText()
{
    // The text as the operand holds it was not picked (a control text applies each nugget
    // it adopts): a population text that is no choice must not switch the reading.
    if (ShowsOperandText())
        return;
    if (!IsChoiceAvailable()) {
        vl_CTwoPropNugget::ApplyText();
        return;
    }
    const std::vector<qel_CString> entries = GetStats()->GetPopulationChoices(IsFirst());
    const auto found = std::find(entries.begin(), entries.end(), GetText());
    // The index counts as ChoosePopulation does: 0 is the two attributes and k is category k - 1
    // of B. With B's categories a and b, picking the entry for b in population 1 gives 2, hence
    // position 1. A text that is not found gives -1, which is read like 0.
    const int32_t entry = found == entries.end() ? -1 : static_cast<int32_t>(found - entries.begin());
    GetStats()->ChoosePopulation(entry);
    // Picking the reading already shown changes no operand, so nothing would rewrite the text.
    UpdateText();
}
