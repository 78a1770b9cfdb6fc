/*
 * Builds a categorization from the values of one attribute and assigns it, and takes both steps
 * back on undo. DoIt records the attribute's previous assignment and the list's next id, then lets
 * a temporary nominal engine feed its categories through a small visitor into the new
 * categorization. UndoIt works only from what that run recorded, and the id in mGenerated tells it
 * whether there is anything to undo.
 */
#include "vl_CGenCategorizationCmd.h"

#include "vl_CAttribute.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_UCategorizationNames.h"

#include <memory>

namespace {

constexpr int32_t kGenerateSetItem = 44;

// Appends each category the engine visits, in its display order, to the categorization;
// the empty category (the engine visits one when it has none) is left out.
class CAppendCategoryToCategorization final : public vl_UNominal::CDoToEachCategoryFunc {
public:
    explicit CAppendCategoryToCategorization(vl_CCategorization& categorization) : mCategorization(categorization) {}
    void operator()(int32_t /*position*/, const vl_SNominalCategory& category, int32_t /*count*/,
                    int32_t /*selectedCount*/) override
    {
        if (!category.name.empty())
            mCategorization.AddCategory(category.name, false);
    }

private:
    vl_CCategorization& mCategorization;
};

} // namespace

vl_CGenCategorizationCmd::vl_CGenCategorizationCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                   const vl_CAttributeReference& attribute)
    : vl_CCategorizationCommand(target, node, kGenerateSetItem, "vl_CGenCategorizationCmd"), mAttribute(attribute)
{
}

void vl_CGenCategorizationCmd::DoIt()
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr || !collection->ValidateReference(mAttribute))
        return;
    vl_CCategorizationList& list = collection->GetCategorizations();
    // The assignment and the next id are captured before the calls below change them, since undo
    // has no other source for either.
    mPrevious = vl_SCategorizationAssignment::Of(*collection, mAttribute);
    mNextIDBefore = list.GetNextID();
    collection->AssignCategorization(mAttribute, vl_CCategoryReference());

    qel_CString name;
    vl_UCategorizationNames::MakeUniqueCategorizationName(mAttribute.GetAttribute()->GetName(), list, name);
    auto categorization = std::make_unique<vl_CCategorization>(name);
    {
        // The engine is keyed to the collection it works for; it reads the command's node.
        vl_CNominalAnalysisEngine engine(collection);
        engine.SetCaseDataNode(&GetNode());
        engine.SetAttribute(mAttribute);
        CAppendCategoryToCategorization append(*categorization);
        engine.DoToEachCategory(append);
    }
    int32_t id = -1;
    list.AddCategorization(categorization, id);
    // The lookup by name can only find the new entry because the name was made unique within this
    // same list.
    mGenerated.SetByName(&list, name);
    collection->AssignCategorization(mAttribute, mGenerated);
}

void vl_CGenCategorizationCmd::UndoIt()
{
    vl_CCollection* collection = GetCollection();
    // An id of -1 means that no run has finished or that the last one is already undone, so a
    // repeated undo returns here.
    if (collection == nullptr || mGenerated.GetID() == -1 || !collection->ValidateReference(mAttribute))
        return;
    // The old assignment comes back first, so that the attribute no longer uses the generated
    // categorization when it is removed.
    mPrevious.ApplyTo(*collection, mAttribute);
    collection->RemoveCategorization(mGenerated);
    collection->GetCategorizations().ResetNextID(mNextIDBefore);
    mGenerated = vl_CCategoryReference();
}
