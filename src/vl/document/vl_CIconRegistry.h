// vl_CIconRegistry: the engine-wide table of icons: the program's icon resources, which
// every document shares, and the pictures each document keeps as its own icons.
#pragma once

#include "vl_MDocumentIconStore.h"

#include "qel_CIcon.h"
#include "qel_CString.h"
#include "qel_UPackedDIB.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class qel_CReadStream;
class qel_CWriteStream;

// Icons by (owner context, id). Resource icons (ids up to 0xFFFF) have owner context 0
// and are loaded on first request; a document's own icons (ids from 65537) are keyed by
// the document's owner id, so two documents both start at 65537. Requests for private
// ids use the current owner context, which commands that make or read icons set for
// their work (StOwnerContext). Every lookup that cannot be answered gives the default
// icon (128, drawn from resource 381) instead of failing.
//
// Icons are handles: the registry keeps one and hands out copies sharing its art. As the
// document icon store (vl_MDocumentIconStore, installed by vl_RegisterAppClasses) it
// gives documents the records of their icons and takes the icons they read. One instance,
// made on first use, destroyed at exit. Main thread only.
class vl_CIconRegistry : public vl_MDocumentIconStore {
public:
    static constexpr int32_t kDefaultIconID = 128;
    static constexpr int32_t kDefaultIconResource = 381;
    // The samplers' standard icon.
    static constexpr int32_t kSamplerIconID = 307;
    static constexpr int32_t kFirstPrivateID = 65537;

    static vl_CIconRegistry& Instance();

    // The icon of the id: ids 128, 307, 310 and 316 always come in size class 1; a private
    // id (above 0xFFFF) is looked up under the current owner context. A resource id not
    // yet loaded is loaded in the size class and kept; the first request decides the size
    // class. A resource that cannot be loaded, or a private id the context lacks, gives
    // the default icon (nothing is stored).
    qel_CIcon GetIcon(int32_t id, int32_t sizeClass);
    qel_CIcon GetDefaultIcon() { return GetIcon(kDefaultIconID, 1); }
    // As GetIcon, with ownerContext for a private id; resources load in size class 0.
    qel_CIcon GetIconForKey(uint32_t ownerContext, int32_t id);
    // A 32-bit id, then GetIcon(id, 0).
    qel_CIcon ReadIconReference(qel_CReadStream& stream);

    // Stores the icon under (ownerContext, id), replacing an icon of that key.
    void SetIcon(uint32_t ownerContext, int32_t id, const qel_CIcon& icon);
    // SetIcon under the icon's own id.
    void AddIcon(uint32_t ownerContext, const qel_CIcon& icon) { SetIcon(ownerContext, icon.GetResourceID(), icon); }
    // 65537 when the context has no icon, else its largest id plus 1.
    int32_t NextFreeId(uint32_t ownerContext) const;
    static bool IsResourceIcon(const qel_CIcon& icon) { return icon.GetResourceID() < kFirstPrivateID; }
    // Forgets the context's icons; the document does so when it goes.
    void RemoveIconsOf(uint32_t ownerContext);
    // (owner context, id) of every icon, by context, then id.
    void ForEachIcon(const std::function<void(uint32_t, int32_t)>& visitor) const;
    bool HasIcon(uint32_t ownerContext, int32_t id) const { return mIcons.count({ownerContext, id}) != 0; }

    // The named icons (vl_UNamedIcons): internal names exactly, display names ignoring
    // case; false, id untouched, when no icon has the name.
    static bool FindIconByName(std::string_view name, int32_t& id, bool internal);
    // The internal or display name of the id; empty when none.
    static qel_CString GetIconName(int32_t id, bool internal);

    uint32_t GetOwnerContext() const { return mOwnerContext; }
    // Installs newContext and answers the one it replaced.
    uint32_t SwapOwnerContext(uint32_t newContext) { return std::exchange(mOwnerContext, newContext); }
    void RestoreOwnerContext(uint32_t saved) { mOwnerContext = saved; }

    // The context's icon table as the document content writes it
    // (vl_CDocumentContent::WriteIconTable) of GetIcons.
    void WriteIcons(qel_CWriteStream& stream, uint32_t ownerContext) const;
    // A table as the document content reads it; its icons enter the context only once
    // the whole table was read (a bad table throws and stores nothing).
    void ReadIcons(qel_CReadStream& stream, uint32_t ownerContext);

    // --- vl_MDocumentIconStore. The records of the context's icons by increasing id: the
    // size class as second value, the pixel size as width and height, format 2, and the
    // DIBs the icon was read from, byte for byte; an icon made from art (a pasted
    // picture) gives its picture and mask as 24-bit DIBs.
    std::vector<vl_SStoredIcon> GetIcons(uint32_t ownerId) const override;
    // Each record becomes an icon of its id (replacing one of that id), drawn from its
    // picture through its mask (black mask pixels make the picture white and
    // transparent), and keeps the record's DIBs for writing when both are present. A DIB
    // that cannot be decoded gives an icon without art.
    void AddIcons(uint32_t ownerId, std::vector<vl_SStoredIcon> icons) override;
    void RemoveIcons(uint32_t ownerId) override { RemoveIconsOf(ownerId); }

    // The forms in which documents keep their own icons, for code that makes icons from
    // pictures. Art of the picture drawn through the mask: where a mask pixel is black the
    // picture is white and transparent; pixels the mask does not reach stay opaque. Null
    // without a picture.
    static std::shared_ptr<const qel_MPlatformIcon> MakeIconArt(qel_SDIBImage picture, const qel_SDIBImage& mask);
    // The pixels as an icon table stores a picture or mask: a 24-bit bottom-up DIB at 72
    // dots an inch; empty for no pixels.
    static std::vector<uint8_t> MakeStoredDIB(const qel_SDIBImage& pixels);
    // The pixels of a stored picture or mask, at most kMaxIconRenderSide each way; none
    // when the DIB is empty or cannot be decoded.
    static qel_SDIBImage DecodeStoredDIB(const std::vector<uint8_t>& dib);

private:
    vl_CIconRegistry() = default;
    bool LoadResourceIcon(int32_t id, int32_t sizeClass, qel_CIcon& icon);

    std::map<std::pair<uint32_t, int32_t>, qel_CIcon> mIcons;
    uint32_t mOwnerContext = 0;
};

// Makes an owner context current for a scope, and restores the one before at its end.
class vl_StIconOwnerContext {
public:
    explicit vl_StIconOwnerContext(uint32_t ownerContext)
        : mSaved(vl_CIconRegistry::Instance().SwapOwnerContext(ownerContext))
    {
    }
    ~vl_StIconOwnerContext() { vl_CIconRegistry::Instance().RestoreOwnerContext(mSaved); }
    vl_StIconOwnerContext(const vl_StIconOwnerContext&) = delete;
    vl_StIconOwnerContext& operator=(const vl_StIconOwnerContext&) = delete;

private:
    uint32_t mSaved;
};
