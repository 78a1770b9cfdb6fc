// vl_CDocumentContent: the engine's content root of a document, which adds the icon table
// and the table of units of measure to the container's content root.
#pragma once

#include "bdl_MDocument.h"
#include "vl_MDocumentIconStore.h"

#include <cstdint>
#include <memory>
#include <vector>

// Layer 'DcCn', after the container's 'bdDC' layer:
//   the icon table: int32 count, then per icon its id, second value, width, height and
//     format (uint32 each), the picture block and the mask block, each a uint32 tag, a
//     uint32 version and a uint32 byte count followed by that many bytes;
//   the unit table of the installed unit numbering (vl_CUnitRegistry::WriteUnitTable).
// The icons are those of the document's owner id in the icon store
// (vl_MDocumentIconStore); the icons read are added to it. Reading records where each
// table began, under 'Icon' and 'Unit', among the content root's positions.
//
// A layer without bytes (a writer without these tables) reads as no icons and no units.
// Otherwise both tables must be whole: counts are checked against the bytes left before
// anything is allocated, a block whose byte count disagrees with the DIB it holds is
// refused, and a table cut short is a format error, not a quiet end of the layer.
// Nothing enters the icon store from a layer that fails. Main thread only.
class vl_CDocumentContent : public bdl_CDocumentContent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("DcCn");
    static constexpr qel_FourCC kBlockTag = qel_FourChar(" DIB");
    static constexpr uint32_t kBlockVersion = 2;
    // Id, four 32-bit values and two empty blocks.
    static constexpr int32_t kMinIconRecordSize = 5 * 4 + 2 * 12;
    // The widest and highest icon picture accepted.
    static constexpr int32_t kMaxIconExtent = 1024;

    explicit vl_CDocumentContent(uint32_t ownerId);
    ~vl_CDocumentContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const;

    // The icon table alone, as the layer holds it. Reading throws qel_XFormatError naming
    // the icon and the field for a count beyond the bytes left, a block of another tag
    // or version, a byte count beyond the bytes left or unlike its DIB's size, and a
    // DIB header that is not one of 40 bytes with a size of 1 to kMaxIconExtent, a known
    // depth and no compression; qel_XUnderflowError when the stream ends inside it.
    static void WriteIconTable(qel_CWriteStream& stream, const std::vector<vl_SStoredIcon>& icons);
    static std::vector<vl_SStoredIcon> ReadIconTable(qel_CReadStream& stream);
    static int32_t GetIconTableSize(const std::vector<vl_SStoredIcon>& icons);
};

// The content root of the program's documents: the document content on the program's
// coordinator (vl_CComponentCoordinator, with the axis links), as the pages write and
// read it. Call Init before use.
class vl_CProgramContentRoot : public vl_CDocumentContent {
public:
    using vl_CDocumentContent::vl_CDocumentContent;

protected:
    std::unique_ptr<bdl_CComponentCoordinator> MakeCoordinator() override;
};
