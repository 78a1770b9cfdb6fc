/*
 * Finds the categories that no case falls into and drops them from a collection's categorizations;
 * a small query beside it tells whether an attribute has a categorization. The removal takes two
 * passes: a nominal engine counts cases attribute by attribute and gathers the empty names per
 * categorization id, then the list is edited from that map. Counting has to be complete before the
 * first removal, because several attributes can use one categorization. A single notification at
 * the end covers the whole change.
 */
#include "vl_UCollectionCategories.h"

#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CNominalAnalysisEngine.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace vl_UCollectionCategories {

namespace {

// Collects the names of the categories that hold no case.
class CStoreEmptyCategoryNames final : public vl_UNominal::CDoToEachCategoryFunc {
public:
    void operator()(int32_t /*position*/, const vl_SNominalCategory& category, int32_t count,
                    int32_t /*selectedCount*/) override
    {
        // Removal goes by name, so a category without a name is not collected even when it is
        // empty.
        if (count == 0 && !category.name.empty())
            names.push_back(category.name);
    }

    std::vector<qel_CString> names;
};

} // namespace

bool AttributeHasCategorization(const vl_CCaseDataNode& node, const vl_CAttributeReference& attribute)
{
    vl_CCategoryReference reference;
    node.GetAttributeCategorization(attribute, reference);
    return reference.IsValid();
}

void RemoveEmptyCategories(vl_CCollection& collection)
{
    std::vector<vl_CAttributeReference> attributes;
    auto it = collection.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        attributes.push_back(ref);

    // Counted before anything is removed: per categorization, the categories that are
    // empty for every attribute using it. A set two attributes share keeps a category
    // that either attribute's cases fall into.
    std::map<int32_t, std::set<qel_CString>> emptyByID;
    {
        vl_CNominalAnalysisEngine engine(&collection);
        engine.SetCaseDataNode(&collection);
        for (const vl_CAttributeReference& attribute : attributes) {
            vl_CCategoryReference reference;
            collection.GetAttributeCategorization(attribute, reference);
            const vl_CCategorization* categorization = reference.GetCategorization();
            // Skipping a categorization without categories keeps its id out of the map, so the
            // zero-count test of the second pass cannot remove it.
            if (categorization == nullptr || categorization->GetCategoryCount() == 0)
                continue;
            engine.SetAttribute(attribute);
            CStoreEmptyCategoryNames empty;
            engine.DoToEachCategory(empty);
            const std::set<qel_CString> names(empty.names.begin(), empty.names.end());
            // try_emplace leaves an existing entry alone, so a false flag means an earlier
            // attribute uses the same categorization. The two sets are then intersected: empty
            // names {A, B} from one attribute and {B, C} from the other leave {B}.
            const auto [entry, first] = emptyByID.try_emplace(reference.GetID(), names);
            if (!first) {
                std::set<qel_CString> both;
                std::set_intersection(entry->second.begin(), entry->second.end(), names.begin(), names.end(),
                                      std::inserter(both, both.end()));
                entry->second = std::move(both);
            }
        }
    }

    bool changed = false;
    vl_CCategorizationList& list = collection.GetCategorizations();
    for (const auto& [id, names] : emptyByID) {
        vl_CCategorization* categorization = list.GetCategorization(id);
        // An empty set here means that each named category is used by some attribute's cases;
        // skipping it keeps the changed flag down.
        if (categorization == nullptr || names.empty())
            continue;
        for (const qel_CString& name : names)
            categorization->RemoveCategory(name, false);
        changed = true;
        if (categorization->GetCategoryCount() == 0)
            collection.RemoveCategorization(vl_CCategoryReference(&list, id));
    }
    if (changed)
        collection.Notify(kNotifyCategoriesChanged);
}

} // namespace vl_UCollectionCategories
