/*
 * Loads, saves and reverts one document and keeps its file, title, writable and changed state in
 * step. Open and Revert read into a fresh content object through ReadInto, and ReplaceContent
 * swaps it in afterwards; Save and SaveAs go through Write and touch the state only once it has
 * returned. These paths end in Changed, which gives the content the current file before the
 * listener runs. The content factory is shared by all documents and has to be set before the first
 * one it is meant for, since the constructor already uses it.
 */
#include "vl_CDocument.h"

#include "qel_CFile.h"
#include "qel_CFileSink.h"
#include "qel_CTextResource.h"
#include "qel_Exceptions.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAppInfo.h"
#include "vl_CEmptyPageContent.h"
#include "vl_MDocumentContent.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <strings.h>

namespace {
vl_CDocument::ContentFactory& Factory()
{
    static vl_CDocument::ContentFactory factory;
    return factory;
}

std::string MakeCodedText(int32_t textId, int32_t code)
{
    qel_CString text = vl_UDocumentFile::GetMessageText(textId);
    ReplaceParamToken(text, 1, code);
    return text;
}

bool EndsWithIgnoringCase(const std::string& text, const char* suffix)
{
    const size_t n = std::char_traits<char>::length(suffix);
    // The length test comes first: without it, a name shorter than the suffix would move the
    // pointer before the start of the text.
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// The document's own file: read whole before anything of the document changes.
struct SReadFile {
    std::unique_ptr<vl_MDocumentContent> content = vl_CDocument::MakeContent();
    vl_UDocumentFile::SReadInfo info;
};

void ReadInto(const qel_CFileSpec& file, SReadFile& read)
{
    qel_CFile handle(file, qel_CFile::kReadPermission, qel_CFile::kDenyWrite);
    qel_CFileSink sink(handle);
    // The content is filled in place, so when this throws, read.content still holds what was read
    // up to then, which Open relies on; read.info then keeps its defaults.
    read.info = vl_UDocumentFile::ReadDocumentFile(sink, *read.content);
}
} // namespace

void vl_CDocument::SetContentFactory(ContentFactory factory)
{
    Factory() = std::move(factory);
}

bool vl_CDocument::HasContentFactory()
{
    return static_cast<bool>(Factory());
}

std::unique_ptr<vl_MDocumentContent> vl_CDocument::MakeContent()
{
    if (Factory())
        return Factory()();
    return std::make_unique<vl_CEmptyPageContent>();
}

vl_CDocument::vl_CDocument() : mContent(MakeContent())
{
    mContent->SetCommandOwner(this);
}

vl_CDocument::~vl_CDocument()
{
    // Commands refer to the page; they go before it, and the page no longer reports to
    // the document being destroyed.
    mUndoHistory.Clear();
    mContent->SetCommandOwner(nullptr);
}

void vl_CDocument::ReplaceContent(std::unique_ptr<vl_MDocumentContent> content)
{
    // The old content is detached before the assignment destroys it, so it cannot report to this
    // document while going away.
    mContent->SetCommandOwner(nullptr);
    mContent = std::move(content);
    mContent->SetCommandOwner(this);
}

void vl_CDocument::Changed()
{
    mContent->SetDocumentFile(mFile);
    if (mListener)
        mListener();
}

void vl_CDocument::SetChanged(bool changed)
{
    // Setting the same value again is silent, so a run of edits calls the listener once, not per
    // edit.
    if (mChanged == changed)
        return;
    mChanged = changed;
    Changed();
}

void vl_CDocument::MarkChanged()
{
    qel_MCommandOwner::MarkChanged();
    SetChanged(true);
}

void vl_CDocument::NameUntitled(const std::function<bool(const std::string&)>& titleInUse)
{
    qel_CString first = qel_CStringListItem(kUntitledNamesList, 1).GetString();
    if (first.empty())
        first = "Untitled";
    qel_CString stem = qel_CStringListItem(kUntitledNamesList, 2).GetString();
    if (stem.empty())
        stem = "Untitled ";
    std::string title = first;
    // Counting starts at 2 because the bare first title stands for 1. With "Untitled" and
    // "Untitled 2" in use the loop ends at "Untitled 3"; without a titleInUse function the first
    // title is taken unchecked.
    for (int n = 2; titleInUse && titleInUse(title); ++n)
        title = stem + std::to_string(n);
    mTitle = title;
    Changed();
}

bool vl_CDocument::OpensReadOnly(const qel_CFileSpec& file)
{
    if (!EndsWithIgnoringCase(file.GetName(), ".qro") || file.GetName().find('.') == std::string::npos)
        return true;
    try {
        // The lock is asked for only when the name qualifies; if the system cannot answer, the
        // file counts as read-only, so Save asks for another place instead of writing to it.
        return file.IsLocked();
    } catch (const qel_XPlatformError&) {
        return true;
    }
}

void vl_CDocument::MarkReadOnly()
{
    if (!mFile.IsSpecified() || !mWritable)
        return;
    mWritable = false;
    Changed();
}

vl_CDocument::SOpenResult vl_CDocument::Open(const qel_CFileSpec& file)
{
    SOpenResult result;
    SReadFile read;
    try {
        ReadInto(file, read);
        ReplaceContent(std::move(read.content));
        mFile = file;
        mWritable = !OpensReadOnly(file);
        mTitle = file.GetName();
        mChanged = false;
        result.opened = true;
        result.bounds = read.info.bounds;
        Changed();
        return result;
    } catch (...) {
        result.message = MakeOpenErrorText(std::current_exception());
    }
    // What was read before the failure: nothing, and there is no document; something,
    // and it opens untitled, so that Save asks where to put it.
    if (read.content == nullptr || read.content->CountComponents() == 0)
        return result;
    read.content->AddMissingFrames();
    ReplaceContent(std::move(read.content));
    // With no file, NeedsSaveAs holds although mWritable is true. The title is left alone here;
    // NameUntitled supplies one.
    mFile.Clear();
    mWritable = true;
    mChanged = true;
    result.opened = true;
    Changed();
    return result;
}

void vl_CDocument::Write(const qel_CFileSpec& file, const vl_UDocumentFile::SBounds* bounds)
{
    // Runs outside the try block and before the file is opened, so an exception from it passes on
    // unconverted and no file has been created.
    mContent->FinishEditing();
    try {
        qel_SFileCreationInfo info;
        info.creator = vl_CAppInfo::kCreator;
        info.fileType = vl_CAppInfo::kDocumentType;
        info.replaceExisting = true;
        // The new content goes to a file beside the target, which replaces the target
        // only when complete and on the disk.
        qel_CFile handle(file, info, qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
        qel_CFileSink sink(handle);
        vl_UDocumentFile::WriteDocumentFile(sink, *mContent, bounds);
        handle.Commit();
    } catch (...) {
        throw qel_XErrorReport(MakeSaveErrorText(std::current_exception()));
    }
}

void vl_CDocument::Save(const vl_UDocumentFile::SBounds* bounds)
{
    if (NeedsSaveAs())
        throw std::logic_error("vl_CDocument::Save: the document has no file it may write");
    Write(mFile, bounds);
    mChanged = false;
    Changed();
}

void vl_CDocument::SaveAs(const qel_CFileSpec& file, const vl_UDocumentFile::SBounds* bounds)
{
    Write(file, bounds);
    // Assigned only after Write succeeded: a failed Save As keeps the former file, title and
    // changed flag. mWritable becomes true whatever the extension, though opening the same name
    // again may give a read-only document.
    mFile = file;
    mWritable = true;
    mTitle = file.GetName();
    mChanged = false;
    Changed();
}

std::optional<vl_UDocumentFile::SBounds> vl_CDocument::Revert()
{
    if (!mFile.IsSpecified())
        throw std::logic_error("vl_CDocument::Revert: the document has no file");
    SReadFile read;
    try {
        // Unlike in Open, a partial read is a failure here: the exception leaves before anything
        // of the document is touched, and the partly filled content is destroyed with read.
        ReadInto(mFile, read);
    } catch (...) {
        throw qel_XErrorReport(MakeOpenErrorText(std::current_exception()));
    }
    // Commands of the history refer to the page being replaced.
    mUndoHistory.Clear();
    ReplaceContent(std::move(read.content));
    mChanged = false;
    Changed();
    return read.info.bounds;
}

std::string vl_CDocument::MakeOpenErrorText(const std::exception_ptr& error)
{
    // Rethrowing lets the handlers sort the error by type. The pointer must not be null, as
    // std::rethrow_exception requires one that holds an exception.
    try {
        std::rethrow_exception(error);
    } catch (const qel_XErrorReport& report) {
        return report.what();
    } catch (const std::bad_alloc&) {
        return MakeCodedText(kOpenNoMemoryText, -108);
    } catch (const qel_XMemoryError&) {
        return MakeCodedText(kOpenNoMemoryText, -108);
    } catch (const qel_XPlatformError& platform) {
        const int32_t code = platform.GetCode();
        if (code == ENOMEM)
            return MakeCodedText(kOpenNoMemoryText, code);
        if (code == ENOENT || code == ENOTDIR)
            return MakeCodedText(kOpenNotFoundText, code);
        return MakeCodedText(kOpenErrorText, code);
    } catch (...) {
        return MakeCodedText(kOpenErrorText, 0);
    }
}

std::string vl_CDocument::MakeSaveErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const qel_XErrorReport& report) {
        return report.what();
    } catch (const std::bad_alloc&) {
        return MakeCodedText(kSaveErrorText, -108);
    } catch (const qel_XPlatformError& platform) {
        const int32_t code = platform.GetCode();
        if (code == ENOSPC || code == EDQUOT || code == EFBIG)
            return MakeCodedText(kSaveDiskFullText, code);
        if (code == EACCES || code == EPERM || code == EROFS || code == ETXTBSY)
            return MakeCodedText(kSaveLockedText, code);
        if (code == ENOENT || code == ENOTDIR)
            return MakeCodedText(kSaveNotFoundText, code);
        // Codes outside the three groups, ENOMEM for instance, get the general text with their own
        // number.
        return MakeCodedText(kSaveErrorText, code);
    } catch (...) {
        return MakeCodedText(kSaveErrorText, 0);
    }
}

std::string vl_CDocument::EnsureDocumentExtension(const std::string& name, bool replaceFormerExtension)
{
    // The last dot decides: "Plan 1.5" has the extension ".5" and becomes "Plan 1.5.qro".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name;
    const std::string extension = name.substr(dot);
    if (strcasecmp(extension.c_str(), ".qro") == 0)
        return name;
    std::string result = name;
    // erase(dot) cuts from the dot to the end, so "Plan.vl" becomes "Plan.qro"; without the flag
    // it becomes "Plan.vl.qro".
    if (replaceFormerExtension && strcasecmp(extension.c_str(), ".vl") == 0)
        result.erase(dot);
    return result + ".qro";
}
