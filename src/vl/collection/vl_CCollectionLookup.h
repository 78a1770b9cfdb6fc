// vl_CCollectionLookup: the collections of each document by name and by source, and the
// service through which lookup functions in formulas reach another collection.
#pragma once

#include "qel_MNotifier.h"
#include "qel_CString.h"
#include "vl_CLookupFunctions.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class vl_CCaseDataNode;
class vl_CCollection;

// The collections of the open documents, each kept with its output node (the node that
// passes the cases which pass its filter, in its order; the collection itself when it has
// no filter) and grouped by the document it belongs to: the collection's namespace owner,
// which is also the owner its formulas' namespaces answer. Collections are kept in the order
// they were added, as the document's components are ordered.
//
// A collection component adds its collection when its content attaches to the document and
// removes it when the content goes; a collection that is destroyed leaves on its own (its
// dying notice). Owns nothing. Main thread only.
//
// Key searches of lookupValueByKey on the output nodes kept here go through an index per
// (node, key attribute): the first case of each key value, built by reading the keys once
// (through the lookups' circularity guard) and dropped when the node announces any change
// of its cases, values, attributes or filter. Unitless numbers and texts are indexed; a key
// of another kind, or a build that the guard refuses, is searched case by case.
class vl_CCollectionLookup : public vl_MLookupCollections, public qel_MReceiver {
public:
    vl_CCollectionLookup();
    ~vl_CCollectionLookup() override;

    // The lookup of the program, which the start-up installs as the lookup service.
    static vl_CCollectionLookup& GetProgramLookup();

    // Adds the collection at the end of its document's collections, or gives one already
    // there its new output node (null: the collection itself).
    void Add(vl_CCollection& collection, const vl_CCaseDataNode* outputNode = nullptr);
    void Remove(const vl_CCollection& collection);

    // The first collection of the document whose name equals name under the user's
    // collation ignoring case; null when none does. Sample and sample find the same one.
    vl_CCollection* FindCollectionByName(const void* document, std::string_view name) const;
    // The first collection of the document whose output node has source as its first case
    // source upstream (a collection is its own); null when none does.
    vl_CCollection* FindCollectionBySource(const void* document, const vl_CCaseDataNode* source) const;
    // The output node kept for the collection; null when it is not here.
    const vl_CCaseDataNode* GetOutputNode(const vl_CCollection& collection) const;

    // The service: the output node of the document's collection of that name.
    bool FindCollection(const void* owner, std::string_view name, const vl_CCaseDataNode*& node) override;
    EKeySearch FindFirstCaseByKey(const vl_CCaseDataNode& node, const vl_CAttributeReference& key,
                                  const vl_CDataElement& value, int32_t& index) override;

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    struct SEntry {
        vl_CCollection* collection;
        const vl_CCaseDataNode* output;
    };
    struct SKeyIndex;
    using IndexKey = std::pair<const vl_CCaseDataNode*, const void*>;

    bool IsKeptOutput(const vl_CCaseDataNode& node) const;
    // The index of the key attribute of the node, built when missing; null when the guard
    // refused a read.
    const SKeyIndex* GetIndex(const vl_CCaseDataNode& node, const vl_CAttributeReference& key);
    void DropIndexes(const qel_MNotifier* node);

    std::vector<SEntry> mEntries;
    std::map<IndexKey, std::unique_ptr<SKeyIndex>> mIndexes;
    std::set<const vl_CCaseDataNode*> mWatched;
    // A join asks for the same collection and index once per case: the last answers, until
    // the entries, a name or an index change.
    struct SLastName {
        const void* document = nullptr;
        std::string name;
        vl_CCollection* collection = nullptr;
    } mLastName;
    IndexKey mLastIndexKey{nullptr, nullptr};
    const SKeyIndex* mLastIndex = nullptr;
};

namespace vl_UCollectionLookup {

// Installs the program's lookup as the lookup service; the start-up calls it once.
void InstallProgramLookup();

} // namespace vl_UCollectionLookup
