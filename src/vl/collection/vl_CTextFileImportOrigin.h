// vl_CTextFileImportOrigin: the origin of a collection whose cases were imported from a text
// file; it remembers the file so that the cases can be imported from it again.
#pragma once

#include "qel_CFileSpec.h"
#include "qel_CString.h"
#include "vl_CCollectionOrigin.h"

#include <memory>

class qel_MCommandOwner;
class vl_CCollectionComponent;

// The collection keeps its cases as imported; the origin names the file they came from,
// by its full path. Its inspector panel, "Import File" (string list 518 item 0), shows the
// path and offers "Import Again". The origin refers to the collection without owning it.
// Main thread.
//
// Streamed after 'ClOr' with a 'TFOr' layer: one string, the file's full path. Before it
// is sized or written the path is taken again from the file's location when that still
// names a file in an existing folder; otherwise (the folder has gone, or the path is one
// another system wrote) the path read is written back unchanged.
class vl_CTextFileImportOrigin final : public vl_CCollectionOrigin {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TFOr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CTextFileImportOrigin, vl_CCollectionOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The note alerts of a file that is gone (21514, "Cannot find file <1>") and of one
    // that could not be read or parsed (21523).
    static constexpr int32_t kCannotFindFileText = 21514;
    static constexpr int32_t kCannotImportFileText = 21523;

    // The archiver's creator: no collection and no path.
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    vl_CTextFileImportOrigin(vl_CCaseDataNode* collection, const qel_CString& path);

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetPanelCount() const override { return 1; }
    // "Import File".
    void GetPanelTitle(int32_t panel, qel_CString& title) const override;

    // The file's full path, taken again from its location as for writing.
    qel_CString GetSourcePath() const;

    // Reads the file again into the collection through the installed collection imports
    // (vl_MCollectionImports), one undoable command on the owner: the cases replace the
    // existing ones when the origin's "Replace existing cases" option is on, else they are
    // added. Without an owner the collection is only told that its cases changed. A file
    // that is gone gives the note alert kCannotFindFileText, one that cannot be read or
    // parsed kCannotImportFileText, both with the path; a read-only collection (lock flag
    // 0x02) is left alone. Answers whether cases were imported.
    bool Reimport(qel_MCommandOwner* owner);

    // The import of the file into the component's existing collection, as the box's
    // Import From File and a file dropped on the box ask for it: the cases (added to the
    // existing ones) and, when there were any, the new origin naming the file, as one undo
    // step on the component, after which the inspector shows the origin's panel. False,
    // with the collection, its origin and the undo history as they were, when the file
    // holds no cases or the collection is read-only; the file's errors go on to the caller
    // (qel_XPlatformError, qel_XFormatError) with nothing changed.
    static bool ImportIntoCollection(vl_CCollectionComponent& component, const qel_CString& path);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    void SetPath(const qel_CString& path);

    qel_CFileSpec mFile;
    qel_CString mPath;
};
