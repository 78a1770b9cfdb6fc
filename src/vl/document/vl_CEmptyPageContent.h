// vl_CEmptyPageContent: the content of a document whose page holds no component this
// build can show.
#pragma once

#include "vl_MDocumentContent.h"

#include <cstdint>
#include <memory>
#include <vector>

// The page content the program uses until the component container serves documents: an
// empty page (no components, no frames) under the program's content root
// (vl_CProgramContentRoot, read and written as the component container's pages do):
//   'bdDC': coordinator ('bdCC' empty, 'vlCC' holding the axis coordination 'axcr'),
//           the font table 'FnTb';
//   'DcCn': the icon table of the icons read (kept under the page's own owner id), then
//           the unit table of the installed numbering;
// then next component id 0 and component count 0; the frames object has no frame and
// mode 0.
//
// Reading takes the content root of any writer (parts it does not keep are skipped).
// Component records: without the fallback every record's object is skipped and yields
// nothing, so a file with components fails with the partial-read report ("0 of n"). With
// the fallback (SetKeepUnknownObjects), each component record and each frame record is
// kept as a placeholder holding its bytes exactly, counted as read and written back
// unchanged, together with the file's own content root (so the unit numbers inside the
// placeholders keep their meaning). Placeholders are kept only from files in big-endian
// layer order; files of the legacy byte order fail as without the fallback.
// Main thread.
class vl_CEmptyPageContent : public vl_MDocumentContent {
public:
    vl_CEmptyPageContent();
    ~vl_CEmptyPageContent() override;

    // Whether component and frame records of classes this build does not know are kept
    // as placeholders (off at construction).
    void SetKeepUnknownObjects(bool keep) { mKeepUnknown = keep; }
    bool GetKeepUnknownObjects() const { return mKeepUnknown; }

    void WriteContent(qel_CWriteStream& stream) const override;
    void ReadContent(qel_CReadStream& stream) override;
    void WriteFrames(qel_CWriteStream& stream) const override;
    void ReadFrames(qel_CReadStream& stream) override;
    int32_t CountComponents() const override;
    int32_t CountFrames() const override;
    // Placeholders show nothing: 0 by 0.
    void GetContentSize(double& width, double& height) const override
    {
        width = 0;
        height = 0;
    }
    // Placeholders have no frame form of their own: nothing to add.
    void AddMissingFrames() override {}
    void Clear() override;
    // No component class can be made on this page: false.
    bool CreateComponent(qel_FourCC classID, double h, double v) override;

    // The stored ids of the placeholders, in file order.
    std::vector<uint32_t> GetComponentIDs() const;
    uint32_t GetNextComponentID() const { return mNextID; }

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
    bool mKeepUnknown = false;
    uint32_t mNextID = 0;
};
