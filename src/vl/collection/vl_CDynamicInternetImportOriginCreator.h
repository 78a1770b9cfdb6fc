// vl_CDynamicInternetImportOriginCreator: the creators asked for a collection's new origin
// after its cases were imported from a web address, and their list.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>
#include <memory>

class qel_MCommandOwner;
class vl_CCaseDataNode;
class vl_CCollectionOrigin;
class vl_CURL;

// One kind of origin an imported collection may take. After an import from a web address
// every registered creator scores the collection (as the import left it) and the address;
// the highest score above 0 makes the origin (the first registered wins a tie). Creators
// are registered at start-up and live for the program. Main thread.
class vl_CDynamicInternetImportOriginCreator {
public:
    virtual ~vl_CDynamicInternetImportOriginCreator() = default;

    // 0: this creator does not apply; higher scores beat lower ones.
    virtual int32_t Score(const vl_CCaseDataNode* collection, const vl_CURL& address) const = 0;
    // The origin for the collection and the address; the collection is not yet attached
    // to it (the change-origin command does that).
    virtual std::unique_ptr<vl_CCollectionOrigin> Create(qel_MCommandOwner* owner, vl_CCaseDataNode* collection,
                                                         const vl_CURL& address) const = 0;

    // Adds the creator under the key (the class id of the origins it makes); a second
    // registration under a key replaces the first in its place, so start-up may run again.
    static void Register(qel_FourCC key, std::unique_ptr<vl_CDynamicInternetImportOriginCreator> creator);
    // The origin of the creator with the highest positive score; null when none scores
    // above 0.
    static std::unique_ptr<vl_CCollectionOrigin> MakeOrigin(qel_MCommandOwner* owner, vl_CCaseDataNode* collection,
                                                            const vl_CURL& address);
};
