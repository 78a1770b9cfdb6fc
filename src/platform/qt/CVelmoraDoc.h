// CVelmoraDoc: a document of the Linux shell: the document's rules (vl_CDocument) with
// the program's dialogs and messages around them.
#pragma once

#include "vl_CDocument.h"

#include <QString>

#include <cstdint>

#include <memory>

class CChildFrame;

// One open document, shown in one child frame of the main window. It titles its frame
// (with the changed mark), asks for files with the Open and Save As dialogs of the
// application (CVelmoraApp), and shows every failure as a stop alert with the document's
// message. Main thread.
class CVelmoraDoc {
public:
    // Answers of the close-time question.
    enum class ESaveChoice { kSave, kDiscard, kCancel };

    CVelmoraDoc();
    ~CVelmoraDoc();
    CVelmoraDoc(const CVelmoraDoc&) = delete;
    CVelmoraDoc& operator=(const CVelmoraDoc&) = delete;

    vl_CDocument& GetDocument() { return mDocument; }
    const vl_CDocument& GetDocument() const { return mDocument; }
    // The owner id of the document's components; 0 for a document without them.
    uint32_t GetOwnerID() const;

    // The frame that shows the document (not owned; set once the frame exists).
    void SetFrame(CChildFrame* frame);
    CChildFrame* GetFrame() const { return mFrame; }

    // A new untitled document, titled by the first free untitled name.
    void OnNewDocument();
    // Reads the file; false when nothing could be read (the message was shown). A file
    // read in part opens untitled after its message. Stored bounds move the frame when
    // they are at least its minimum size.
    bool OnOpenDocument(const QString& path);
    // Save, or Save As when the document has no file it may write; false when the user
    // cancelled or the save failed (the message was shown).
    bool DoFileSave();
    // Asks for a file (the name gets ".qro" unless it ends in it) and saves there.
    bool DoFileSaveAs();
    // Reads the file again, after the user confirms ("Revert to the last saved version of
    // <title>?") when the document changed; the undo
    // history is cleared. False when nothing was done.
    bool DoRevert();
    // Before the document closes: when changed, "Save changes to <title>?" with Save,
    // Discard and Cancel; true when the document may close.
    bool SaveModified();

    // The title the frame shows, with " *" while the document is changed.
    QString GetWindowTitle() const;
    // The child frame's bounds in the main window's document area; empty without frame.
    vl_UDocumentFile::SBounds GetFrameBounds() const;

private:
    void UpdateTitle();
    void ApplyBounds(const vl_UDocumentFile::SBounds& bounds);

    vl_CDocument mDocument;
    CChildFrame* mFrame = nullptr;
};
