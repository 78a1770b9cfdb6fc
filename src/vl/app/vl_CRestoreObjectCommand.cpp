/*
 * Brings stored components back as new ones, either by copying a component on the page or by
 * reading one from the clipboard. The base class holds the shared course: CreateComponent asks the
 * derived MakeComponent for the component, FrameWillBeCreated attaches its content and renames it,
 * and DoIt ends with a content update. The duplicate writes its original to memory and reads it
 * back at once, while the paste reads bytes in the form WriteObjectData produces. NameCommand
 * gives each its own undo and redo texts.
 */
#include "vl_CRestoreObjectCommand.h"

#include "qel_UResourceIDs.h"
#include "vl_CEngineComponent.h"

#include "vl_UCommandTexts.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CComponentFrame.h"

#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_MClipboardService.h"

#include <string>

namespace {

constexpr int16_t kCommandTexts = qel_UResourceIDs::kUndoRedoList;
constexpr int32_t kUndoPasteItem = 4;
constexpr int32_t kRedoPasteItem = 5;
constexpr int32_t kUndoDuplicateItem = 36;
constexpr int32_t kRedoDuplicateItem = 37;
// Storage of duplicates and of clipboard and restored components.
constexpr int16_t kDuplicateStorage = 1;
// WriteObjectData and ReadObjectData both use this number, and they have to stay in step for
// clipboard data to be read the way it was written.
constexpr int16_t kRestoreStorage = 2;

// The pair of list 129 items with <1> the component's display name (form 2).
void SetTexts(qel_CCommand& command, const bdl_CComponent* component, int32_t undoItem, int32_t redoItem)
{
    // Stays empty for a null component, and the texts are then set with an empty name.
    qel_CString name;
    if (component != nullptr)
        component->GetDisplayName(name, 2);
    vl_UCommandTexts::SetNamedTexts(command, kCommandTexts, undoItem, redoItem, name);
}

// Moves both corners by the same amount, so the size is kept: (10, 20, 110, 70) moved by 5 becomes
// (15, 25, 115, 75).
qel_CRect Offset(const qel_CRect& rect, double by)
{
    return qel_CRect(rect.left + by, rect.top + by, rect.right + by, rect.bottom + by);
}

} // namespace

// ---- vl_CRestoreObjectCommand

vl_CRestoreObjectCommand::vl_CRestoreObjectCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                   bdl_CFrameContainer* frameOwner, bool collapsed)
    : vl_CRestoreObjectCommand(target, container, frameOwner, qel_CRect(0, 0, 300, 245), collapsed)
{
}

// Class id 0 and an empty base name are passed because the stored record decides both. The empty
// base name also makes NameNewComponent return at once, so no numbered name is put over the
// restored one.
vl_CRestoreObjectCommand::vl_CRestoreObjectCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                   bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect,
                                                   bool collapsed)
    : vl_CNewComponentCommand(target, container, frameOwner, 0, qel_CString(), frameRect,
                              collapsed ? kStartCollapsed : 0)
{
}

void vl_CRestoreObjectCommand::DoIt()
{
    vl_CNewComponentCommand::DoIt();
    // Comes after the base DoIt, which creates the component that the update needs.
    AfterRestore();
}

// FrameWillBeCreated hands this to AttachContent. The duplicate overrides it with its own storage
// number, so content is attached under the number that suits where it came from.
bdl_CStorageSpec vl_CRestoreObjectCommand::MakeStorageSpec() const
{
    return bdl_CStorageSpec(kRestoreStorage, bdl_CStorageSpec::kDocumentKind, GetContainer());
}

// The class id is ignored, since it is the 0 given to the constructor; the class comes from the
// stored record.
std::unique_ptr<bdl_CComponent> vl_CRestoreObjectCommand::CreateComponent(qel_FourCC,
                                                                          const bdl_CStorageSpec& storageSpec)
{
    return MakeComponent(storageSpec);
}

// The base has no source to restore from and makes nothing; derived commands supply the component.
std::unique_ptr<bdl_CComponent> vl_CRestoreObjectCommand::MakeComponent(const bdl_CStorageSpec&) { return nullptr; }

// Finishes the restored component before its frame exists. The work is done once per command, so a
// later call, for example when a frame is made again, neither attaches the content twice nor
// changes the name again.
void vl_CRestoreObjectCommand::FrameWillBeCreated()
{
    if (mAttached)
        return;
    // Set before the work, so a nested call, or one after an exception, does not start it a second
    // time.
    mAttached = true;
    if (bdl_CComponent* component = GetComponent()) {
        component->AttachContent(MakeStorageSpec());
        if (auto* engine = dynamic_cast<vl_CComponent*>(component)) {
            // The record brings its old name along, which for a duplicate is the name the original
            // still bears. The name is settled before AfterCopied runs.
            engine->TakeUnusedName();
            engine->AfterCopied();
        }
    }
}

void vl_CRestoreObjectCommand::AfterRestore()
{
    // There is nothing to update when no component was made, as when a duplicate's original is
    // gone.
    if (bdl_CComponent* component = GetComponent())
        component->ContentUpdate();
}

// ---- vl_CDuplicateComponentCmd

vl_CDuplicateComponentCmd::vl_CDuplicateComponentCmd(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                     bdl_CFrameContainer* frameOwner, bdl_CComponentFrame* frame)
    : vl_CRestoreObjectCommand(target, container, frameOwner, Offset(frame->GetFrameInCanvas(), kOffset),
                               frame->IsCollapsed()),
      mFrame(frame)
{
}

bdl_CStorageSpec vl_CDuplicateComponentCmd::MakeStorageSpec() const
{
    return bdl_CStorageSpec(kDuplicateStorage, bdl_CStorageSpec::kDocumentKind, GetContainer());
}

std::unique_ptr<bdl_CComponent> vl_CDuplicateComponentCmd::MakeComponent(const bdl_CStorageSpec& storageSpec)
{
    // The original is looked up through the frame reference when the command makes the component,
    // not when the command is built. If the frame or its component is gone by then, null is
    // returned and nothing is copied.
    const bdl_CComponentFrame* frame = mFrame.GetFrame();
    const bdl_CComponent* original = frame != nullptr ? frame->GetComponent() : nullptr;
    if (original == nullptr)
        return nullptr;
    const bdl_CComponentArchiver& archiver = bdl_CComponentArchiver::Get();
    // The size is asked for with the same storage spec and component as the write below, because
    // the sink works on this fixed buffer and the vector does not grow with it.
    std::vector<uint8_t> bytes(static_cast<size_t>(archiver.GetSize(storageSpec, *original)));
    qel_CMemorySink out(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    // The second argument is false for this writer and for the reader below, while the clipboard
    // pair uses true for both. Each pair has to agree; the two forms never meet, as these bytes do
    // not leave the function.
    qel_CWriteStream writer(out, false);
    archiver.Write(writer, storageSpec, *original);
    // A second sink over the same buffer, starting at its beginning, with the written length as
    // its limit, so the reader sees what was written and no unused tail.
    qel_CMemorySink in(bytes.data(), static_cast<int32_t>(bytes.size()), out.GetLength());
    qel_CReadStream reader(in, false);
    return archiver.Read(reader, storageSpec);
}

void vl_CDuplicateComponentCmd::NameCommand(bdl_CComponent* component)
{
    SetTexts(*this, component, kUndoDuplicateItem, kRedoDuplicateItem);
}

// ---- vl_CPasteObjectCommand

vl_CPasteObjectCommand::vl_CPasteObjectCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                               bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect,
                                               bool collapsed)
    : vl_CRestoreObjectCommand(target, container, frameOwner, frameRect, collapsed)
{
}

// Produces the bytes that ReadObjectData takes. The storage number and the stream's second
// argument must match there, or the record would be read differently from how it was written.
std::vector<uint8_t> vl_CPasteObjectCommand::WriteObjectData(const bdl_CComponent& component,
                                                            bdl_CComponentContainer* container)
{
    const bdl_CStorageSpec storageSpec(kRestoreStorage, bdl_CStorageSpec::kDocumentKind, container);
    const bdl_CComponentArchiver& archiver = bdl_CComponentArchiver::Get();
    std::vector<uint8_t> bytes(static_cast<size_t>(archiver.GetSize(storageSpec, component)));
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    qel_CWriteStream stream(sink, true);
    archiver.Write(stream, storageSpec, component);
    // Cuts the buffer to what was really written, as the vector's size is what tells a caller how
    // many bytes are valid.
    bytes.resize(static_cast<size_t>(sink.GetLength()));
    return bytes;
}

// Gives a component or throws, never null, so callers need no null test. Data that ends early and
// data that no class can read both become qel_XFormatError; other exceptions pass through
// unchanged.
std::unique_ptr<bdl_CComponent> vl_CPasteObjectCommand::ReadObjectData(const uint8_t* bytes, int32_t size,
                                                                       bdl_CComponentContainer* container)
{
    const bdl_CStorageSpec storageSpec(kRestoreStorage, bdl_CStorageSpec::kDocumentKind, container);
    // The sink only reads; it takes a writable pointer for sinks in general.
    qel_CMemorySink sink(const_cast<uint8_t*>(bytes), size, size);
    qel_CReadStream stream(sink, true);
    std::unique_ptr<bdl_CComponent> component;
    try {
        component = bdl_CComponentArchiver::Get().Read(stream, storageSpec);
    } catch (const qel_XUnderflowError&) {
        // Clipboard data comes from outside: say what was short instead of the stream's
        // bare underflow, which the user would see as an empty alert.
        throw qel_XFormatError("'DCOb' data: the component record ends early (" + std::to_string(size) + " bytes)");
    }
    if (!component)
        throw qel_XFormatError("'DCOb' data: no component class can read the stored object");
    return component;
}

bool vl_CPasteObjectCommand::ClipboardHasObjectData()
{
    try {
        const std::unique_ptr<qel_CInterchangeClient> clipboard = qel_MClipboardService::Get().MakeClipboardClient();
        // Asks just whether the format is present and does not read the record, so a later paste
        // can still fail on its contents.
        return clipboard != nullptr && clipboard->HasFormat(kComponentClipboardFormat, 0);
    } catch (const qel_XPlatformError&) {
        // No clipboard in this session: nothing to paste.
        return false;
    }
}

std::unique_ptr<bdl_CComponent> vl_CPasteObjectCommand::MakeComponent(const bdl_CStorageSpec& storageSpec)
{
    // The clipboard is read when the command makes its component, and it may have changed since
    // ClipboardHasObjectData answered true. That is why the presence of the data is tested again
    // below.
    const std::unique_ptr<qel_CInterchangeClient> clipboard = qel_MClipboardService::Get().MakeClipboardClient();
    qel_CInterchangeFormatData* data =
        clipboard != nullptr ? clipboard->GetFormatData(kComponentClipboardFormat, 0) : nullptr;
    if (data == nullptr || data->GetData() == nullptr)
        throw qel_XFormatError("'DCOb' data: the clipboard holds no component");
    // Just the container is taken from the spec; ReadObjectData builds its own with the restore
    // number, the one WriteObjectData used.
    return ReadObjectData(static_cast<const uint8_t*>(data->GetData()), data->GetSize(), storageSpec.GetContainer());
}

void vl_CPasteObjectCommand::NameCommand(bdl_CComponent* component)
{
    SetTexts(*this, component, kUndoPasteItem, kRedoPasteItem);
}
