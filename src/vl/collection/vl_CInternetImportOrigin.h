// vl_CInternetImportOrigin: the origin of a collection whose cases were imported from a web
// address; it remembers the address so that the cases can be imported from it again.
#pragma once

#include "vl_CCollectionOrigin.h"
#include "vl_CURL.h"
#include "vl_UResourceIDs.h"

#include <memory>
#include <string>

class qel_MCommandOwner;
class vl_CCollectionComponent;

// The collection keeps its cases as imported; the origin only names where they came from.
// Its title button and "again" command read "Import Again" (string list 518 item 3), which
// downloads the address once more into the same collection (Reimport). Regenerating, as
// for an ordinary collection, recomputes the formulas. The origin refers to the collection
// without owning it. Main thread.
//
// Streamed after 'ClOr' with an 'InOr' layer: one string, the address's text when it is
// well formed, else empty. Reading parses the string; an empty one leaves the address not
// well formed.
class vl_CInternetImportOrigin final : public vl_CCollectionOrigin {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("InOr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CInternetImportOrigin, vl_CCollectionOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The stop alert for an address that is not well formed (21530) and for an import that
    // failed (21512, "Cannot import from <1>").
    static constexpr int32_t kNotWellFormedText = vl_UResourceIDs::kNotWellFormedText;
    static constexpr int32_t kCannotImportText = vl_UResourceIDs::kCannotImportText;

    // The archiver's creator: no collection and an address that is not well formed.
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    vl_CInternetImportOrigin(vl_CCaseDataNode* collection, const vl_CURL& url);

    qel_FourCC GetClassID() const override { return kClassID; }
    // Importing again is always offered.
    bool CanRegenerate() const override { return true; }
    void MakeCases(int32_t /*a*/, int32_t /*b*/, bool /*resetCancel*/) override { RecomputeCollection(); }
    // "Import Again".
    void GetRegenerateCommandText(qel_CString& text) const override;
    // The inspector shows the origin's panel, "Import URL" (string list 518 item 1).
    int32_t GetPanelCount() const override { return 1; }
    void GetPanelTitle(int32_t panel, qel_CString& title) const override;

    const vl_CURL& GetURL() const { return mURL; }

    // Downloads the address again into the collection, through the installed web imports
    // (vl_MWebImports) as one undoable command on the owner; the made cases replace the
    // existing ones when the origin's "Replace existing cases" option is on, else they are
    // added. Without an owner the collection is only told that its cases changed (and the
    // answer is false). An address that is not well formed gives the stop alert
    // kNotWellFormedText and imports nothing. Answers whether cases were imported; the web
    // imports tell the user why not. A read-only collection (lock flag 0x02) is left alone.
    bool Reimport(qel_MCommandOwner* owner);

    // The import of a web address into the component's existing collection, as a dropped
    // address or the box's Import From URL asks for it: the address's text (empty when it
    // is not well formed) becomes the remembered location; then the import (added to the
    // cases) and, when it succeeds, the new origin naming the address (MakeImportedOrigin:
    // a survey's page, for one, makes a survey), as one undo step on
    // the component. A failure, or a read-only collection, leaves the collection, its origin
    // and the undo history as they were.
    static bool ImportIntoCollection(vl_CCollectionComponent& component, const vl_CURL& url);

    // The origin a collection takes after an import from the address, as the import left
    // it: the registered origin creators' choice (vl_CDynamicInternetImportOriginCreator),
    // this class when none answers.
    static std::unique_ptr<vl_CCollectionOrigin> MakeImportedOrigin(qel_MCommandOwner* owner,
                                                                    vl_CCaseDataNode* collection, const vl_CURL& url);
    // Registers this class's creator, which takes any collection and well-formed address
    // with the lowest score (1), so that more particular origins win.
    static void RegisterOriginCreator();

    // The location the next Import From URL prompt starts from: "http://" until an import
    // from the web sets it. One for the program; the application puts it back to "http://"
    // when it starts.
    static std::string& RememberedLocation();

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_CURL mURL;
};
