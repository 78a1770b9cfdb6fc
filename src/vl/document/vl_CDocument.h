// vl_CDocument: one document: its page content, undo history, file and changed state.
#pragma once

#include "qel_CCommand.h"
#include "qel_CFileSpec.h"
#include "qel_CUndoHistory.h"
#include "vl_UDocumentFile.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class vl_MDocumentContent;

// The platform-neutral rules of a document; the shell's document class wraps one and
// supplies the dialogs. A document is untitled (no file), or has a file that it may write
// (writable) or not: a locked file, or a name whose extension is not ".qro" (the sibling
// program's ".zb" and ".zbl" among them), opens read-only, and Save of a read-only or
// untitled document goes to Save As.
//
// Saving writes a new file beside the target and renames it over the target only when it
// is complete, so a failed save leaves the old file as it was. A file that was read only
// in part opens with no file behind it, titled as a new document and marked changed, so
// that a plain Save cannot overwrite the original with less.
//
// Failures are qel_XErrorReport exceptions whose text is the complete message for the
// user (see MakeOpenErrorText and MakeSaveErrorText). A command that changes the page
// reaches MarkChanged through the command owner; undo and redo too, so an undone change
// still leaves the document changed. The document owns its content and its undo
// history. The state listener (set by the shell) is called after the title or the changed
// flag changed. Main thread.
class vl_CDocument : public qel_MCommandOwner {
public:
    using ContentFactory = std::function<std::unique_ptr<vl_MDocumentContent>()>;

    // Texts of the open and save messages, by text resource number.
    static constexpr int32_t kOpenNoMemoryText = 7175;
    static constexpr int32_t kOpenErrorText = 8193;
    static constexpr int32_t kOpenNotFoundText = 8194;
    static constexpr int32_t kSaveErrorText = 8195;
    static constexpr int32_t kSaveDiskFullText = 8196;
    static constexpr int32_t kSaveLockedText = 8197;
    static constexpr int32_t kSaveNotFoundText = 8198;
    // String list of untitled names: item 1 "Untitled", item 2 "Untitled " (a number follows).
    static constexpr int16_t kUntitledNamesList = 1000;

    // The content every new document gets; the default makes an empty page.
    static void SetContentFactory(ContentFactory factory);
    static bool HasContentFactory();
    static std::unique_ptr<vl_MDocumentContent> MakeContent();

    // An untitled document with a new content; not changed.
    vl_CDocument();
    ~vl_CDocument() override;
    vl_CDocument(const vl_CDocument&) = delete;
    vl_CDocument& operator=(const vl_CDocument&) = delete;

    // The outcome of Open: whether the document opens at all (false: nothing was read
    // and the message says why), the message to show (empty when all went well), and the
    // stored window bounds.
    struct SOpenResult {
        bool opened = false;
        std::string message;
        std::optional<vl_UDocumentFile::SBounds> bounds;
    };
    // Reads the file into this (new, empty) document. Never throws: every failure ends in
    // the result's message. A partial read keeps what was read (components without frames
    // get default frames) and leaves the document untitled and changed.
    SOpenResult Open(const qel_CFileSpec& file);

    // Writes to the document's file. Throws qel_XErrorReport (save message) on failure;
    // the document then stays changed and the file as it was. A logic error when the
    // document needs Save As.
    void Save(const vl_UDocumentFile::SBounds* bounds = nullptr);
    // Writes to the file, which becomes the document's file (writable); the name is used
    // as given (see EnsureDocumentExtension for the dialog's rule). The target is replaced
    // only once the new file is complete.
    void SaveAs(const qel_CFileSpec& file, const vl_UDocumentFile::SBounds* bounds = nullptr);
    // Reads the document's file again in place of what the document holds, clears the
    // undo history and the changed flag, and answers the stored bounds. Throws
    // qel_XErrorReport (open message) and keeps the document as it was when the file
    // cannot be read whole.
    std::optional<vl_UDocumentFile::SBounds> Revert();
    // Whether Revert has a file to go back to.
    bool CanRevert() const { return mFile.IsSpecified(); }

    // Save has to ask for a file: untitled or read-only.
    bool NeedsSaveAs() const { return !mFile.IsSpecified() || !mWritable; }
    // Save is offered: changed, untitled or read-only.
    bool CanSave() const { return mChanged || NeedsSaveAs(); }

    bool IsChanged() const { return mChanged; }
    void SetChanged(bool changed);
    // The command owner's mark, and the document's changed flag.
    void MarkChanged() override;
    qel_CUndoHistory& GetUndoHistory() override { return mUndoHistory; }

    const qel_CFileSpec& GetFile() const { return mFile; }
    bool IsWritable() const { return mWritable; }
    // Keeps the document's file from being written (a file the program ships with it):
    // Save goes to Save As until that gives the document another file. Nothing for an
    // untitled document.
    void MarkReadOnly();
    const std::string& GetTitle() const { return mTitle; }
    // The first untitled name that is not in use: "Untitled", then "Untitled 2", 3, ...
    void NameUntitled(const std::function<bool(const std::string&)>& titleInUse);

    vl_MDocumentContent& GetContent() { return *mContent; }
    const vl_MDocumentContent& GetContent() const { return *mContent; }

    void SetStateListener(std::function<void()> listener) { mListener = std::move(listener); }

    // The message for an error of opening: a report's own text; 7175 for memory, 8194 for
    // a file that is not there (ENOENT, ENOTDIR), 8193 otherwise, with <1> the system's
    // error number (0 for errors that have none, -108 for memory).
    static std::string MakeOpenErrorText(const std::exception_ptr& error);
    // The message for an error of saving: 8196 disk full (ENOSPC, EDQUOT, EFBIG), 8197
    // locked (EACCES, EPERM, EROFS, ETXTBSY), 8198 folder gone (ENOENT, ENOTDIR), 8195
    // otherwise, <1> as for opening.
    static std::string MakeSaveErrorText(const std::exception_ptr& error);
    // The name a saved document gets: unchanged when it ends in ".qro" (any case) or has
    // no "."; otherwise ".qro" is appended, after dropping a former ".vl" when replace is
    // set.
    static std::string EnsureDocumentExtension(const std::string& name, bool replaceFormerExtension);
    // Read-only rule: locked, or the name does not end in ".qro" (any case).
    static bool OpensReadOnly(const qel_CFileSpec& file);

private:
    void Write(const qel_CFileSpec& file, const vl_UDocumentFile::SBounds* bounds);
    // The content from now on; the old one stops reporting to the document.
    void ReplaceContent(std::unique_ptr<vl_MDocumentContent> content);
    void Changed();

    std::unique_ptr<vl_MDocumentContent> mContent;
    qel_CUndoHistory mUndoHistory;
    qel_CFileSpec mFile;
    bool mWritable = true;
    bool mChanged = false;
    std::string mTitle;
    std::function<void()> mListener;
};
