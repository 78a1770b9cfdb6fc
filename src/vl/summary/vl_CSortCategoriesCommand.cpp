#include "vl_CSortCategoriesCommand.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CUndoAction.h"
#include "qel_CWriteStream.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresAttributeList.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kCommandTexts = vl_UResourceIDs::kSummaryUndoList;
constexpr int32_t kUndoItem = 14;
constexpr int32_t kRedoItem = 15;

// The category order the engine stores, as its layer writes it.
std::vector<uint8_t> SaveOrder(vl_CNominalAnalysisEngine& engine)
{
    // The layer writes the categories as last counted: count them first.
    engine.GetCategoryCount();
    std::vector<uint8_t> bytes(static_cast<size_t>(engine.GetLayerSize()));
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    qel_CWriteStream stream(sink, false);
    engine.WriteLayer(stream);
    bytes.resize(static_cast<size_t>(sink.GetLength()));
    return bytes;
}

// The attributes the header shows as categories along the axis: a numeric axis shows its
// attributes as plain labels, with nothing to sort.
int32_t CategoricalHeaderCount(const vl_CMeasuresAnalysis& analysis, int32_t axis)
{
    return analysis.GetAxisKind(axis) == vl_CMeasuresAttributeList::kCategorical ? analysis.GetAttributeCount(axis)
                                                                                  : 0;
}

} // namespace

vl_CSortCategoriesCommand::vl_CSortCategoriesCommand(qel_MCommandOwner* target, vl_CMTModel& model)
    : qel_CCommand(target, kUndoSingleAction, true, true), mModel(model), mTarget(FindSortTarget(model)),
      mFormula(FindSortFormula(model))
{
    SetUndoRedoNames(kCommandTexts, kUndoItem, kRedoItem);
}

vl_CSortCategoriesCommand::STarget vl_CSortCategoriesCommand::FindSortTarget(const vl_CMTModel& model)
{
    STarget none;
    const vl_CMeasuresAnalysis* analysis = model.GetAnalysis();
    if (analysis == nullptr)
        return none;
    const int32_t shown[2] = {CategoricalHeaderCount(*analysis, 0), CategoricalHeaderCount(*analysis, 1)};
    const int32_t held[2] = {analysis->GetAttributeCount(0), analysis->GetAttributeCount(1)};
    if (shown[1] != 1 && shown[0] != 1)
        return none;
    int32_t axis = -1;
    int32_t position = 0;
    model.GetSelectedAttribute(axis, position);
    if (axis == 0 || axis == 1) {
        const int32_t other = axis == 1 ? 0 : 1;
        if (held[other] > 1)
            return none;
        // A selected numeric attribute stands for the cells across: sort the other axis.
        if (shown[axis] > 0)
            return {axis, position, -1};
        return {other, 0, position};
    }
    // Without a selection only one categorical axis is unambiguous.
    if (shown[1] == 1 && shown[0] == 1)
        return none;
    const int32_t sorted = shown[1] == 1 ? 1 : 0;
    const int32_t other = sorted == 1 ? 0 : 1;
    if (held[sorted] > 1 || held[other] > 1)
        return none;
    return {sorted, 0, held[other] == 1 ? 0 : -1};
}

int16_t vl_CSortCategoriesCommand::FindSortFormula(const vl_CMTModel& model)
{
    const vl_CMeasuresAnalysis* analysis = model.GetAnalysis();
    if (analysis == nullptr || analysis->GetFormulaCount() == 0)
        return -1;
    if (analysis->GetFormulaCount() == 1)
        return 0;
    const int32_t selected = analysis->GetSelectedIndex();
    return selected >= 0 && selected < analysis->GetFormulaCount() ? static_cast<int16_t>(selected) : int16_t{-1};
}

bool vl_CSortCategoriesCommand::CanSort(const vl_CMTModel& model)
{
    return FindSortTarget(model).axis != -1 && FindSortFormula(model) != -1;
}

vl_CNominalAnalysisEngine* vl_CSortCategoriesCommand::FindEngine() const
{
    const vl_CMeasuresAnalysis* analysis = mModel.GetAnalysis();
    if (analysis == nullptr || mTarget.axis == -1)
        return nullptr;
    return analysis->GetAxisCategoryEngine(mTarget.axis, mTarget.index, mTarget.second);
}

void vl_CSortCategoriesCommand::DoIt()
{
    vl_CNominalAnalysisEngine* engine = FindEngine();
    if (engine == nullptr || mFormula == -1)
        return;
    mBefore = SaveOrder(*engine);
    mModel.GetAnalysis()->SortCategoriesByFormula(mTarget.axis, mTarget.index, mTarget.second, mFormula);
    if (vl_CNominalAnalysisEngine* sorted = FindEngine())
        mAfter = SaveOrder(*sorted);
}

void vl_CSortCategoriesCommand::UndoIt() { Restore(mBefore); }

void vl_CSortCategoriesCommand::RedoIt() { Restore(mAfter); }

void vl_CSortCategoriesCommand::Restore(const std::vector<uint8_t>& state)
{
    vl_CNominalAnalysisEngine* engine = FindEngine();
    if (engine == nullptr || state.empty())
        return;
    // The engine keeps a stored order only while its categories are as many as when it
    // was saved; an engine counting other categories by then keeps its default order.
    std::vector<uint8_t> bytes = state;
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, false);
    engine->ReadLayer(stream);
}
