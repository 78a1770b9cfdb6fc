/*
 * Keeps one list of creators for the whole process and lets them compete for an imported
 * collection. Register fills the list with one entry per key, and MakeOrigin walks it in list
 * order, asks each entry for a score and calls Create on the winner alone.
 */
#include "vl_CDynamicInternetImportOriginCreator.h"

#include "vl_CCollectionOrigin.h"

#include <utility>
#include <vector>

namespace {

struct SEntry {
    qel_FourCC key;
    std::unique_ptr<vl_CDynamicInternetImportOriginCreator> creator;
};

std::vector<SEntry>& Creators()
{
    // Built on the first call, so a registration that runs during static initialization still
    // finds a constructed list.
    static std::vector<SEntry> creators;
    return creators;
}

} // namespace

void vl_CDynamicInternetImportOriginCreator::Register(qel_FourCC key,
                                                      std::unique_ptr<vl_CDynamicInternetImportOriginCreator> creator)
{
    if (!creator)
        return;
    for (SEntry& entry : Creators())
        if (entry.key == key) {
            // Assigning in place destroys the former creator but keeps its position, which decides
            // ties.
            entry.creator = std::move(creator);
            return;
        }
    Creators().push_back(SEntry{key, std::move(creator)});
}

std::unique_ptr<vl_CCollectionOrigin> vl_CDynamicInternetImportOriginCreator::MakeOrigin(qel_MCommandOwner* owner,
                                                                                         vl_CCaseDataNode* collection,
                                                                                         const vl_CURL& address)
{
    const vl_CDynamicInternetImportOriginCreator* best = nullptr;
    int32_t bestScore = 0;
    for (const SEntry& entry : Creators()) {
        const int32_t score = entry.creator->Score(collection, address);
        // Strictly greater, so scores of 0, 5, 5 pick the second entry, and a score of 0 or below
        // never wins.
        if (score > bestScore) {
            best = entry.creator.get();
            bestScore = score;
        }
    }
    return best != nullptr ? best->Create(owner, collection, address) : nullptr;
}
