/*
 * Supplies the populations, success categories and counts of a two-proportion test from attributes
 * A and B. Two readings exist: A against B as separate samples, or A split by one category of B.
 * The reading is kept in no variable of its own but found by matching population 1's text against
 * the possible choices, so the texts must be rewritten when attributes or categories change.
 * UpdatePopulations does that, and GetCounts then takes its numbers from the nominal engines or
 * from the breakdown.
 */
#include "vl_CTwoPropStats.h"

#include "qel_CReadStream.h"
#include "qel_CTextResource.h"
#include "qel_CWriteStream.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeReference.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_UResourceIDs.h"
#include "vl_UStatTestCategories.h"

#include <algorithm>

namespace {

constexpr int32_t kPopulationTemplateText = 13313;
constexpr int16_t kTestWordsList = vl_UResourceIDs::kStatTestLabelsList;
constexpr int32_t kIsItem = 16;
constexpr int32_t kIsNotItem = 17;
// The breakdown's selectors: A's categories are its columns, B's its rows.
constexpr int32_t kColumns = 0;
constexpr int32_t kRows = 1;

qel_CString TextOf(const vl_COperand& operand)
{
    qel_CString text;
    operand.GetValueString(text);
    return text;
}

qel_CString NameOf(vl_CNominalAnalysisEngine& engine)
{
    qel_CString name;
    engine.GetAttributeName(0, name, 0);
    return name;
}

} // namespace

vl_CTwoPropStats::vl_CTwoPropStats(const void* owner, vl_COperand& population1, vl_COperand& population2,
                                   vl_COperand& category1, vl_COperand& category2)
    : mFirstEngine(std::make_unique<vl_CNominalAnalysisEngine>(owner)),
      mSecondEngine(std::make_unique<vl_CNominalAnalysisEngine>(owner)),
      mBreakdownEngine(std::make_unique<vl_CBreakdownAnalysisEngine>(owner)),
      mPopulation1(population1),
      mPopulation2(population2),
      mCategory1(category1),
      mCategory2(category2)
{
    // The breakdown shares the nominal engines, so its column and row numbers are the category
    // positions of A and B. GetCounts relies on this when it uses a position as a column.
    mBreakdownEngine->SetCategoryEngine(kColumns, mFirstEngine.get());
    mBreakdownEngine->SetCategoryEngine(kRows, mSecondEngine.get());
}

vl_CTwoPropStats::~vl_CTwoPropStats()
{
    // The breakdown reads the nominal engines: it goes first.
    mBreakdownEngine.reset();
    mSecondEngine.reset();
    mFirstEngine.reset();
}

vl_CNominalAnalysisEngine& vl_CTwoPropStats::GetEngine(bool first) const
{
    return first ? *mFirstEngine : *mSecondEngine;
}

vl_CBreakdownAnalysisEngine& vl_CTwoPropStats::GetBreakdownEngine() const
{
    return *mBreakdownEngine;
}

void vl_CTwoPropStats::SetRoleAttribute(int32_t role, const vl_CAttributeReference& reference)
{
    if (role != 0 && role != 1)
        return;
    // The nominal engine gives names and categories and the breakdown gives the cells, so both
    // must get the same attribute or the positions would no longer match.
    GetEngine(role == 0).SetAttribute(reference);
    mBreakdownEngine->SetAttribute(role, reference, 0);
}

void vl_CTwoPropStats::SetCaseDataNode(vl_CCaseDataNode* node)
{
    mFirstEngine->SetCaseDataNode(node);
    mSecondEngine->SetCaseDataNode(node);
    mBreakdownEngine->SetCaseDataNode(node);
}

bool vl_CTwoPropStats::HasBothAttributes() const
{
    return mFirstEngine->HasActiveNode() && mSecondEngine->HasActiveNode();
}

int32_t vl_CTwoPropStats::CategoryCountOfB() const
{
    return mSecondEngine->GetCategoryCount();
}

qel_CString vl_CTwoPropStats::GetPopulationText(int32_t position, bool first) const
{
    // Position -1 means two attributes. Any other invalid position, such as a stored one beyond
    // B's present categories, also falls back to the attribute's name.
    if (!mSecondEngine->IsValidCategoryIndex(position))
        return NameOf(GetEngine(first));
    int32_t relation = kIsItem;
    // Population 2 is the rest of the cases. With B's categories a and b, position 0 names b for
    // it, since 1 - 0 = 1; with a, b and c there is no single other category, so it keeps a and
    // takes the "is not" item.
    if (!first) {
        if (CategoryCountOfB() == 2)
            position = 1 - position;
        else
            relation = kIsNotItem;
    }
    qel_CString category;
    mSecondEngine->GetCategoryNameAt(position, category);
    qel_CString text = qel_CTextResource(kPopulationTemplateText).GetText();
    ReplaceParamToken(text, 1, NameOf(*mFirstEngine));
    ReplaceParamToken(text, 2, NameOf(*mSecondEngine));
    ReplaceParamToken(text, 3, qel_CStringListItem(kTestWordsList, relation).GetString());
    ReplaceParamToken(text, 4, category);
    return text;
}

// Both texts come from one position, which keeps the populations complementary.
void vl_CTwoPropStats::SetPopulationTexts(int32_t position)
{
    mPopulation1.SetStringValue(GetPopulationText(position, true));
    mPopulation2.SetStringValue(GetPopulationText(position, false));
}

std::vector<qel_CString> vl_CTwoPropStats::GetPopulationChoices(bool first) const
{
    std::vector<qel_CString> choices;
    const int32_t count = CategoryCountOfB();
    // Starting at -1 puts the two-attribute entry first, so entry = position + 1, and the list has
    // one entry even when B has no categories.
    for (int32_t k = -1; k < count; ++k)
        choices.push_back(GetPopulationText(k, first));
    return choices;
}

int32_t vl_CTwoPropStats::FindPopulationChoice(bool first) const
{
    const std::vector<qel_CString> choices = GetPopulationChoices(first);
    const auto found = std::find(choices.begin(), choices.end(), TextOf(GetPopulationOperand(first)));
    // Answers 0 for two attributes, k for a split by category k - 1, and -1 when the text is no
    // choice. Of equal texts the first wins.
    return found == choices.end() ? -1 : static_cast<int32_t>(found - choices.begin());
}

std::vector<qel_CString> vl_CTwoPropStats::GetGroupChoices(bool first) const
{
    // In a split both populations count successes among A's categories; B's are used for
    // population 2 of two attributes.
    vl_CNominalAnalysisEngine& engine = first || FindPopulationChoice(true) > 0 ? *mFirstEngine : *mSecondEngine;
    std::vector<qel_CString> names;
    const int32_t count = engine.GetCategoryCount();
    for (int32_t k = 0; k < count; ++k) {
        qel_CString name;
        engine.GetCategoryNameAt(k, name);
        names.push_back(name);
    }
    return names;
}

void vl_CTwoPropStats::ChoosePopulation(int32_t entry)
{
    if (HasBothAttributes())
        SetPopulationTexts(entry <= 0 ? -1 : entry - 1);
}

void vl_CTwoPropStats::EnsureCategory(vl_COperand& operand, vl_CNominalAnalysisEngine& engine)
{
    // A category the engine still knows is kept. With no categories at all there is nothing to put
    // in its place, so the text stays.
    if (engine.FindCategory(TextOf(operand)) >= 0 || !engine.IsValidCategoryIndex(0))
        return;
    qel_CString first;
    engine.GetCategoryNameAt(0, first);
    operand.SetStringValue(first);
}

void vl_CTwoPropStats::UpdatePopulations()
{
    if (!HasBothAttributes())
        return;
    // The reading must be taken before the texts are rewritten, because the old text is its sole
    // record. If that text matches nothing, a B with exactly two categories starts as a split by
    // its first one, and any other B as two attributes.
    int32_t reading = FindPopulationChoice(true);
    if (reading < 0)
        reading = CategoryCountOfB() == 2 ? 1 : 0;
    // Done even when the reading was found, since population 2's text may be out of date.
    SetPopulationTexts(reading - 1);
    EnsureCategory(mCategory1, *mFirstEngine);
    EnsureCategory(mCategory2, FindPopulationChoice(true) > 0 ? *mFirstEngine : *mSecondEngine);
}

// Example for a split: the group's row holds 50 cases with 30 successes, in a table of 100 cases
// with 50 successes. Population 1 gets x = 30 and n = 50; population 2 gets the remainder, x = 50
// - 30 = 20 and n = 100 - 50 = 50.
void vl_CTwoPropStats::GetCounts(bool first, int32_t& position, int32_t& x, int32_t& n)
{
    vl_COperand& category = GetCategoryOperand(first);
    const int32_t reading = FindPopulationChoice(true);
    if (reading > 0) {
        const int32_t group = reading - 1;
        position = vl_UStatTestCategories::FindSuccessCategory(category, *mFirstEngine);
        vl_CBreakdownAnalysisEngine& breakdown = *mBreakdownEngine;
        // Brings the table up to date before its totals are read.
        breakdown.Update();
        const bool known = mFirstEngine->IsValidCategoryIndex(position);
        const int32_t inGroup = breakdown.GetRowTotal(group);
        const int32_t inCell = known ? breakdown.GetCellCaseCount(group, position, 0) : 0;
        if (first) {
            x = inCell;
            n = inGroup;
        } else {
            x = known ? breakdown.GetColumnTotal(position) - inCell : 0;
            n = breakdown.GetGrandTotal() - inGroup;
        }
        // An unknown category counts 0 successes but keeps the sample size, and position 0 is
        // reported in place of an invalid one.
        if (!known)
            position = 0;
        return;
    }
    vl_CNominalAnalysisEngine& engine = GetEngine(first);
    const int32_t found = vl_UStatTestCategories::FindSuccessCategory(category, engine);
    qel_CString name;
    if (engine.IsValidCategoryIndex(found))
        engine.GetCategoryNameAt(found, name);
    // Writes the operand, with empty text when no category was found, before GetSuccessCounts is
    // handed it. Calling this method can thus change the category shown.
    category.SetStringValue(name);
    vl_UStatTestCategories::GetSuccessCounts(category, engine, position, x, n);
}

std::unique_ptr<qel_CNuggetState> vl_CTwoPropStats::MakePopulationState() const
{
    return std::make_unique<vl_CPopulationGroupState>(*this);
}

void vl_CTwoPropStats::ApplyStoredGroup()
{
    if (HasBothAttributes())
        SetPopulationTexts(mStoredGroup);
}

void vl_CTwoPropStats::WriteLayer(qel_CWriteStream& stream) const
{
    const int32_t reading = FindPopulationChoice(true);
    // Stores the position, not the entry: reading 2 is written as 1, while two attributes and an
    // unmatched text both become -1.
    stream.WriteInt32(reading >= 0 ? reading - 1 : -1);
}

void vl_CTwoPropStats::ReadLayer(qel_CReadStream& stream)
{
    // Just keeps the number, because the texts need both attributes; ApplyStoredGroup writes them
    // once those are there.
    mStoredGroup = stream.ReadInt32();
}

vl_CPopulationGroupState::vl_CPopulationGroupState(const vl_CTwoPropStats& stats)
{
    // Keeps pointers to the operands, which must outlive this state.
    for (vl_COperand* operand : {&stats.GetPopulationOperand(true), &stats.GetPopulationOperand(false),
                                 &stats.GetCategoryOperand(true), &stats.GetCategoryOperand(false)})
        mSaved.push_back({operand, operand->GetValue()});
}

void vl_CPopulationGroupState::Restore()
{
    // Putting the population texts back also restores the reading, as it is derived from them.
    for (const SSaved& saved : mSaved)
        saved.operand->SetValue(saved.value);
}
