// vl_MDocumentIconStore: the pictures pasted into a document, as the document content
// writes and reads them in its icon table, and the record of one stored icon.
#pragma once

#include <cstdint>
#include <vector>

// One icon of a document's icon table, as stored. picture and mask are the packed DIBs
// of the picture and mask blocks (40-byte header, palette, rows; little-endian fields),
// empty for a block without bytes. width, height and format are written as the record
// has them and skipped on reading.
struct vl_SStoredIcon {
    uint32_t id = 0;
    uint32_t secondValue = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 2;
    std::vector<uint8_t> picture;
    std::vector<uint8_t> mask;

    bool operator==(const vl_SStoredIcon&) const = default;
};

// Where a document's icons live between reading and writing: the engine-wide icon
// registry installs itself as the store (qel_UServices.h). Without one, a built-in store
// keeps the records of each document as read, so that a document's icons are written
// back byte for byte. Documents are named by owner id. Main thread only.
class vl_MDocumentIconStore {
public:
    virtual ~vl_MDocumentIconStore() = default;

    // The icons of the document, in increasing id order.
    virtual std::vector<vl_SStoredIcon> GetIcons(uint32_t ownerId) const = 0;
    // Adds the icons read with the document; an icon whose id the document holds
    // already replaces it.
    virtual void AddIcons(uint32_t ownerId, std::vector<vl_SStoredIcon> icons) = 0;
    // Forgets every icon of the document (it is closed or emptied).
    virtual void RemoveIcons(uint32_t ownerId) = 0;

    // The installed store; without one, the built-in store.
    static vl_MDocumentIconStore& Get();
    // Installs the store (borrowed; null: the built-in one) and answers the one it
    // replaces (null when the built-in one was in use).
    static vl_MDocumentIconStore* Install(vl_MDocumentIconStore* store);
};
