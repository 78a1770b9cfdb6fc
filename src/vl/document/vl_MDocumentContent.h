// vl_MDocumentContent: what a document holds, as the document file reads and writes it.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>

class qel_CFileSpec;
class qel_CReadStream;
class qel_MCommandOwner;
class qel_CWriteStream;

// The page of a document: its content root (component coordinator, font table, icon
// table and the table of units), its components, and the frames that show them. The
// document file (vl_UDocumentFile) writes the header, installs the unit numbering for the
// whole read or write, and calls these in file order; the implementation owns the bytes
// of each part:
//   WriteContent: the content root as one layered object, then the 32-bit next component
//     id, the 32-bit count and each component record;
//   WriteFrames: the frames object ('SFms').
// Reading fills an empty content. ReadContent throws qel_XErrorReport with the text of
// vl_UDocumentFile::MakePartialReadText when it holds fewer components than the file
// counted (components read before stay); other errors of the stream pass through.
// The document owns its content. Main thread.
class vl_MDocumentContent {
public:
    virtual ~vl_MDocumentContent() = default;

    // The owner whose undo history records the page's commands and whose changed flag
    // they set (the document; not owned, null to unset). Contents without commands of
    // their own ignore it.
    virtual void SetCommandOwner(qel_MCommandOwner* /*owner*/) {}
    // The document's file (unspecified when it has none), told after every change of the
    // document's state; components that go back to their saved state read it.
    virtual void SetDocumentFile(const qel_CFileSpec& /*file*/) {}
    // Accepts the edits in progress on the page (a text box being typed in), so that a
    // save writes what the user sees; the document calls it before every write.
    virtual void FinishEditing() {}

    virtual void WriteContent(qel_CWriteStream& stream) const = 0;
    virtual void ReadContent(qel_CReadStream& stream) = 0;
    virtual void WriteFrames(qel_CWriteStream& stream) const = 0;
    virtual void ReadFrames(qel_CReadStream& stream) = 0;

    virtual int32_t CountComponents() const = 0;
    virtual int32_t CountFrames() const = 0;
    // The extent of the page's frames from the page origin; 0 by 0 for an empty page.
    virtual void GetContentSize(double& width, double& height) const = 0;
    // Gives every component without a frame a default one (300 by 245 units), placed as
    // new frames are; after a partial read.
    virtual void AddMissingFrames() = 0;
    // Removes every component and frame.
    virtual void Clear() = 0;
    // Makes a component of the class with its frame's top-left corner at (h, v) in page
    // coordinates; false when this content cannot make components of that class.
    virtual bool CreateComponent(qel_FourCC classID, double h, double v) = 0;
};
