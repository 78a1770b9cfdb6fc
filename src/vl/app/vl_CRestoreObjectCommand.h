// vl_CRestoreObjectCommand: new-component commands whose component is read from a stream
// instead of made from a class id: the duplicate of a component on the page, and a
// component pasted from the clipboard's 'DCOb' data.
#pragma once

#include "vl_CNewComponentCommand.h"

#include <cstdint>
#include <memory>
#include <vector>

class bdl_CComponentFrame;
class bdl_CStorageSpec;

// The clipboard format of one component: the component archiver's record (class id, the
// component with its content) under storage (2, 'Qdoc'), big-endian.
inline constexpr qel_FourCC kComponentClipboardFormat = qel_FourChar("DCOb");

// Makes its component with MakeComponent under storage (2, 'Qdoc', the container), keeps
// the name the component was stored with, lets its content attach to the document
// before the frame is made (first do only: redo brings back the same component) and,
// after the frame, lets the content bring itself up to date. Undo and redo are the
// new-component command's. A MakeComponent that throws ends the command before anything
// is added to the document.
class vl_CRestoreObjectCommand : public vl_CNewComponentCommand {
public:
    vl_CRestoreObjectCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                             bdl_CFrameContainer* frameOwner, bool collapsed);
    void DoIt() override;

protected:
    vl_CRestoreObjectCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                             bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect, bool collapsed);

    bdl_CStorageSpec MakeStorageSpec() const override;
    std::unique_ptr<bdl_CComponent> CreateComponent(qel_FourCC classId, const bdl_CStorageSpec& storageSpec) override;
    // The component to add; null adds nothing. Nothing here.
    virtual std::unique_ptr<bdl_CComponent> MakeComponent(const bdl_CStorageSpec& storageSpec);
    // A restored component keeps its name.
    void NameNewComponent(bdl_CComponent*, const qel_CString&) override {}
    // The restore hook: the content attaches to the document under the storage.
    void FrameWillBeCreated() override;
    virtual void AfterRestore();

private:
    bool mAttached = false;
};

// Duplicates the component of a frame: the component is written under storage (1, 'Qdoc')
// and read back as a new component with the same name and content, shown 32 units right
// of and below the frame, collapsed when the frame is. Texts "&Undo Duplicate <1>" /
// "&Redo Duplicate <1>" with the copy's display name (form 2). The frame is kept by
// reference: when it is gone by the time the command runs, nothing is made.
class vl_CDuplicateComponentCmd : public vl_CRestoreObjectCommand {
public:
    static constexpr double kOffset = 32;

    vl_CDuplicateComponentCmd(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                              bdl_CFrameContainer* frameOwner, bdl_CComponentFrame* frame);

protected:
    bdl_CStorageSpec MakeStorageSpec() const override;
    std::unique_ptr<bdl_CComponent> MakeComponent(const bdl_CStorageSpec& storageSpec) override;
    void NameCommand(bdl_CComponent* component) override;

private:
    bdl_CFrameReference mFrame;
};

// Pastes the component the clipboard holds as 'DCOb' data at the rectangle. Texts
// "&Undo Paste <1>" / "&Redo Paste <1>" with the pasted component's display name (form
// 2). No 'DCOb' data, or data that does not read, throws before anything is added.
class vl_CPasteObjectCommand : public vl_CRestoreObjectCommand {
public:
    vl_CPasteObjectCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                           bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect, bool collapsed);

    // The 'DCOb' bytes of a component, as the copy of a collection puts them on the
    // clipboard.
    static std::vector<uint8_t> WriteObjectData(const bdl_CComponent& component, bdl_CComponentContainer* container);
    // The component of 'DCOb' bytes, read for the container (a placeholder for a class
    // this build does not know). Bytes that end early or have a bad structure throw
    // qel_XFormatError; bytes after the record are ignored.
    static std::unique_ptr<bdl_CComponent> ReadObjectData(const uint8_t* bytes, int32_t size,
                                                          bdl_CComponentContainer* container);
    // Whether the clipboard holds 'DCOb' data; false without a clipboard.
    static bool ClipboardHasObjectData();

protected:
    std::unique_ptr<bdl_CComponent> MakeComponent(const bdl_CStorageSpec& storageSpec) override;
    void NameCommand(bdl_CComponent* component) override;
};
