/*
 * Stores the image of a picture component, shows it in a frame and carries out the copy, paste and
 * clear operations on it. The content owns a picture and a bitmap, prefers the picture where both
 * could serve, and announces changes. The frame listens for those and invalidates itself, so code
 * that changes the content need not ask for a redraw. A paste runs from the menu handler to the
 * frame, which reads the clipboard and makes an edit command; the command then exchanges its image
 * with the content's. Bitmaps are turned into pictures for drawing and for the clipboard.
 */
#include "bdl_CPictureComponent.h"

#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainer.h"
#include "bdl_UBitmapRecord.h"

#include "qel_CCanvas.h"
#include "qel_CGraphicsPort.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_MClipboardService.h"
#include "qel_UCommands.h"
#include "qel_UStringLists.h"
#include "qel_CMoveFrameCommand.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPlatformPicture.h"
#include "qel_CReadStream.h"
#include "qel_CResourceFile.h"
#include "qel_CViewContext.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UPictureFormat.h"

#include <limits>
#include <span>

namespace {

constexpr uint32_t kBitmapRecordType = qel_FourChar("BMP ");

// Decodes the picture's bytes anew at each call. The answer decides both which record ImageRecord
// returns and which records ReadLayer keeps.
bool IsDrawable(const qel_CPicture& picture)
{
    return picture.HasPicture() && qel_UPictureFormat::Decode(picture.GetHandle()->GetBytes()).has_value();
}

// A picture of this build holding the bitmap's pixels.
std::unique_ptr<qel_CPicture> PictureOfBitmap(const qel_COffscreenBitmap& bitmap)
{
    const qel_CGraphicsPort& source = bitmap.GetPort();
    const qel_SPixelRect from = source.GetBounds();
    auto picture = std::make_unique<qel_CPicture>(
        qel_CRect(0, 0, source.GetPixelWidth(), source.GetPixelHeight()));
    picture->BeginRecording(nullptr);
    qel_CGraphicsPort* port = picture->GetHandle()->GetRecordingPort();
    const qel_SPixelRect to = port->GetBounds();
    // The bounds of either port need not start at (0, 0), so both origins are added. With
    // from.left 10 and to.left 0, the step h = 3 reads column 13 and writes column 3.
    for (int32_t v = 0; v < source.GetPixelHeight(); ++v)
        for (int32_t h = 0; h < source.GetPixelWidth(); ++h)
            port->SetPixel(to.left + h, to.top + v, source.GetPixel(from.left + h, from.top + v));
    picture->EndRecording();
    return picture;
}

}  // namespace

std::unique_ptr<qel_CPicture> bdl_MakePictureOfBitmap(const qel_COffscreenBitmap& bitmap)
{
    return PictureOfBitmap(bitmap);
}

// ---- bdl_CPictureContent

bdl_CPictureContent::bdl_CPictureContent() = default;
// Defined here because the header only forward-declares qel_COffscreenBitmap, and the unique_ptr
// needs the complete type to delete it.
bdl_CPictureContent::~bdl_CPictureContent() = default;

const qel_MStreamable::CClassNode& bdl_CPictureContent::ClassNode()
{
    return qel_LStreamableClass<bdl_CPictureContent, bdl_CContent>::Instance();
}

// A drawable picture is encoded afresh, so its record matches the current image. An undrawable one
// cannot be encoded, so the record it was read with is returned, which may be empty. A bitmap is
// encoded only when there is no picture. An empty result makes WriteLayer write a record count of
// 0.
std::vector<uint8_t> bdl_CPictureContent::ImageRecord() const
{
    if (HasPicture())
        return IsDrawable(*mPicture) ? bdl_UBitmapRecord::EncodePicture(*mPicture) : mKeptRecord;
    if (HasBitmap())
        return bdl_UBitmapRecord::EncodeBitmap(*mBitmap);
    return {};
}

// Has to count what WriteLayer writes, so the two must change together. The bool takes 1 byte and
// the record count 2; a record adds 4 for its type, 4 for its length and then its bytes. A bitmap
// alone with a 100-byte record gives 1 + 0 + 2 + 8 + 100 = 111.
int32_t bdl_CPictureContent::GetLayerSize() const
{
    int32_t size = 1 + (mPicture ? GetPictureStreamedSize(*mPicture) : 0) + 2;
    const std::vector<uint8_t> record = ImageRecord();
    if (!record.empty())
        size += 8 + static_cast<int32_t>(record.size());
    return size;
}

void bdl_CPictureContent::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteBool(mPicture != nullptr);
    if (mPicture)
        WritePicture(*mPicture, stream);
    const std::vector<uint8_t> record = ImageRecord();
    stream.WriteUInt16(record.empty() ? 0 : 1);
    if (!record.empty()) {
        stream.WriteUInt32(kBitmapRecordType);
        stream.WriteInt32(static_cast<int32_t>(record.size()));
        stream.WriteBytes(record.data(), static_cast<int32_t>(record.size()));
    }
}

// Replaces the whole image with the one in the stream. The picture is read before the image
// records, because whether it can be drawn decides what becomes of them.
void bdl_CPictureContent::ReadLayer(qel_CReadStream& stream)
{
    mPicture.reset();
    mBitmap.reset();
    mKeptRecord.clear();
    if (stream.ReadBool()) {
        auto picture = std::make_unique<qel_CPicture>();
        // The target points at a holder still owned by the local variable. mPicture is set only
        // after the read returns, so an exception in ReadPicture leaves no half-read picture in
        // the content.
        qel_SPictureReadTarget target{picture.get()};
        ReadPicture(target, stream);
        mPicture = std::move(picture);
    }
    const uint16_t count = stream.ReadUInt16();
    // 8 is the size of the smallest record: a 4-byte type and a 4-byte length with no bytes after
    // it.
    stream.CheckCount(count, 8, "image records");
    for (uint16_t i = 0; i < count; ++i) {
        const uint32_t type = stream.ReadUInt32();
        const int32_t length = stream.ReadInt32();
        stream.CheckCount(length, 1, "BMP image record");
        // A BMP record is of use only when there is no picture that can be drawn. Other records
        // are skipped by their length, so that the next one is read from its start.
        const bool wanted = type == kBitmapRecordType && (!HasPicture() || !IsDrawable(*mPicture));
        if (!wanted) {
            stream.SkipBytes(length);
            continue;
        }
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        stream.ReadBytes(bytes.data(), length);
        // Beside an undrawable picture the bytes are kept undecoded for ImageRecord to return; of
        // several such records the last one stays. Without a picture the first record that gives a
        // bitmap is used, and later ones are read but dropped.
        if (HasPicture())
            mKeptRecord = std::move(bytes);
        else if (!HasBitmap())
            mBitmap = bdl_UBitmapRecord::DecodeBitmap(bytes);
    }
    Notify(kNotifyImageChanged);
}

qel_CPoint bdl_CPictureContent::GetImageSize() const
{
    if (HasPicture())
        return mPicture->GetSize();
    if (HasBitmap())
        return qel_CPoint(mBitmap->GetPort().GetPixelWidth(), mBitmap->GetPort().GetPixelHeight());
    return qel_CPoint(0, 0);
}

// The kept record belongs to the picture being replaced, so it goes too; otherwise it would be
// written beside a new picture that cannot be drawn. Null is accepted, empties the slot and is
// announced as well.
void bdl_CPictureContent::SetPicture(std::unique_ptr<qel_CPicture> picture)
{
    mPicture = std::move(picture);
    mKeptRecord.clear();
    Notify(kNotifyImageChanged);
}

void bdl_CPictureContent::SetBitmap(std::unique_ptr<qel_COffscreenBitmap> bitmap)
{
    mBitmap = std::move(bitmap);
    Notify(kNotifyImageChanged);
}

std::unique_ptr<qel_CPicture> bdl_CPictureContent::TakePicture()
{
    std::unique_ptr<qel_CPicture> picture = std::move(mPicture);
    mKeptRecord.clear();
    // Announced only when there was a picture to take, and after the slot has been emptied, so a
    // listener already sees the content without it.
    if (picture)
        Notify(kNotifyImageChanged);
    return picture;
}

std::unique_ptr<qel_COffscreenBitmap> bdl_CPictureContent::TakeBitmap()
{
    std::unique_ptr<qel_COffscreenBitmap> bitmap = std::move(mBitmap);
    if (bitmap)
        Notify(kNotifyImageChanged);
    return bitmap;
}

// ---- bdl_CPictureComponent

std::unique_ptr<bdl_CComponent> bdl_CPictureComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    auto component = std::make_unique<bdl_CPictureComponent>(storageSpec.GetContainer());
    component->Initialize();
    return component;
}

const qel_MStreamable::CClassNode& bdl_CPictureComponent::ClassNode()
{
    return qel_LStreamableClass<bdl_CPictureComponent, bdl_CComponent>::Instance();
}

void bdl_CPictureComponent::Initialize()
{
    bdl_CComponent::Initialize();
    // The base class goes first because GetContent is read straight after it. The unchecked cast
    // relies on MakeContent, which makes a bdl_CPictureContent; a class that made another type
    // there would break it.
    mPictureContent = static_cast<bdl_CPictureContent*>(GetContent());
}

// ---- bdl_CPictureFrame

bdl_CPictureFrame::bdl_CPictureFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect)
    : bdl_CComponentFrame(component, window, rect, 0)
{
    // While the base constructor runs, virtual calls do not reach this class, so the content is
    // looked up and listened to here.
    SetComponent(component);
}

std::unique_ptr<bdl_CComponentFrame> bdl_CPictureFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<bdl_CPictureFrame>(window);
}

const qel_MStreamable::CClassNode& bdl_CPictureFrame::ClassNode()
{
    return qel_LStreamableClass<bdl_CPictureFrame, bdl_CComponentFrame>::Instance();
}

// Moves the subscription from the old content to the new. The old one must be left before mContent
// is overwritten, since its address is kept nowhere else in the frame. A component of another
// type, or null, leaves mContent null.
void bdl_CPictureFrame::SetComponent(bdl_CComponent* component)
{
    bdl_CComponentFrame::SetComponent(component);
    if (mContent != nullptr)
        StopListeningFor(mContent, bdl_CPictureContent::kNotifyImageChanged);
    auto* picture = dynamic_cast<bdl_CPictureComponent*>(component);
    mContent = picture != nullptr ? picture->GetPictureContent() : nullptr;
    if (mContent != nullptr)
        ListenTo(mContent, bdl_CPictureContent::kNotifyImageChanged);
}

bdl_CPictureContent* bdl_CPictureFrame::GetContent() const
{
    // The content goes with its component; a frame whose component is gone shows nothing.
    return GetComponent() != nullptr ? mContent : nullptr;
}

void bdl_CPictureFrame::GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const
{
    minimum = qel_CPoint(8, 8);
    maximum = qel_CPoint(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

void bdl_CPictureFrame::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const bdl_CPictureContent* content = GetContent();
    if (content == nullptr)
        return;
    if (content->HasPicture()) {
        context.DrawPicture(*content->GetPicture(), GetLocalBounds());
    } else if (content->HasBitmap()) {
        // Made anew at each draw, pixel by pixel, so the cost grows with the bitmap's area.
        // Nothing is cached that would have to be kept in step with the content.
        const std::unique_ptr<qel_CPicture> picture = PictureOfBitmap(*content->GetBitmap());
        context.DrawPicture(*picture, GetLocalBounds());
    }
}

void bdl_CPictureFrame::ReceiveNotification(qel_CNotification&) { Invalidate(); }

void bdl_CPictureFrame::InstallHandlers()
{
    bdl_CComponentFrame::InstallHandlers();
    AdoptHandler(new bdl_CPictureMenuHandler(*this));
}

bool bdl_CPictureFrame::CanFitPictureSize() const
{
    const bdl_CPictureContent* content = GetContent();
    if (content == nullptr || (!content->HasPicture() && !content->HasBitmap()))
        return false;
    const qel_CPoint image = content->GetImageSize();
    const qel_CPoint size = GetSize();
    // One differing side is enough: an image of 200 x 100 in a frame of 200 x 150 can be fitted.
    // The comparison has no tolerance.
    return image.x != size.x || image.y != size.y;
}

void bdl_CPictureFrame::FitPictureSize()
{
    if (!CanFitPictureSize())
        return;
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    qel_MFrameContainer* container = interface != nullptr ? interface->GetFrameOwner(GetPlatformWindow()) : nullptr;
    // The old rectangle and scroll position are read before the resize, because the command made
    // at the end needs them and the resize changes the frame.
    const qel_CRect before = GetFrameInCanvas();
    const qel_CPoint scroll = container != nullptr ? container->GetScrollPosition() : qel_CPoint();
    qel_CPoint size = GetContent()->GetImageSize();
    if (interface != nullptr)
        interface->ResizeFrame(this, size);
    else
        RequestSize(size);
    if (container != nullptr && GetCommandOwner() != nullptr)
        (new qel_CMoveFrameCommand(GetCommandOwner(), *container, *this, before, scroll, true))->Do(true);
}

std::unique_ptr<qel_CPopupMenu> bdl_CPictureFrame::CreateContextMenu(const qel_CMouseEvent&)
{
    constexpr int16_t kContextMenuID = 1536;
    const qel_CResourceFile& file = qel_CResourceFile::Get();
    if (file.FindMenu(kContextMenuID) == nullptr)
        return nullptr;
    auto menu = std::make_unique<qel_CPopupMenu>(kContextMenuID, qel_CString());
    menu->CopyItemsFrom(qel_CMenu(file, kContextMenuID));
    return menu;
}

void bdl_CPictureFrame::UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu)
{
    bdl_CComponentFrame::UpdateContextMenu(event, menuBar, menu);
    // View In Window, Duplicate and Delete are the document's.
    UpdateWindowCommands(menuBar, {qel_UCommands::kViewInWindow, qel_UCommands::kDuplicateObject,
                                   qel_UCommands::kDeleteObject});
}

std::unique_ptr<qel_COffscreenBitmap> bdl_CPictureFrame::GetClipboardBitmap(qel_CInterchangeClient& clipboard)
{
    if (!clipboard.HasFormat(qel_UInterchangeFormats::kBitmapFormat, 0))
        return nullptr;
    const qel_CInterchangeFormatData* data = clipboard.GetFormatData(qel_UInterchangeFormats::kBitmapFormat, 0);
    if (data == nullptr || data->GetData() == nullptr || data->GetSize() <= 0)
        return nullptr;
    try {
        // The span only views the clipboard's bytes, so they have to last through the decoding.
        // Format errors alone are caught here; other exceptions go on to the caller.
        return bdl_UBitmapRecord::DecodePackedDIB(
            std::span<const uint8_t>(static_cast<const uint8_t*>(data->GetData()), static_cast<size_t>(data->GetSize())));
    } catch (const qel_XFormatError&) {
        // Another program's bytes that are no bitmap: the paste goes on to the picture.
        return nullptr;
    }
}

// Looks for the bitmap first and then the picture, in the same order as MakePasteCommand, so that
// the size is that of the image a paste would bring. The two must change together. A bitmap is
// decoded in full just to learn its size.
qel_CPoint bdl_CPictureFrame::GetClipboardImageSize(qel_CInterchangeClient& clipboard)
{
    if (const std::unique_ptr<qel_COffscreenBitmap> bitmap = GetClipboardBitmap(clipboard)) {
        const qel_SPixelRect bounds = bitmap->GetPort().GetBounds();
        return qel_CPoint(bounds.right - bounds.left, bounds.bottom - bounds.top);
    }
    if (!clipboard.HasFormat(qel_UInterchangeFormats::kPictureFormat, 0))
        return qel_CPoint();
    qel_CInterchangeFormatData* data = clipboard.GetFormatData(qel_UInterchangeFormats::kPictureFormat, 0);
    if (data == nullptr || data->GetPicture() == nullptr || !data->GetPicture()->HasPicture())
        return qel_CPoint();
    return data->GetPicture()->GetSize();
}

std::unique_ptr<qel_CCommand> bdl_CPictureFrame::MakePasteCommand(qel_CInterchangeClient& clipboard)
{
    bdl_CPictureContent* content = GetContent();
    if (content == nullptr || GetCommandOwner() == nullptr)
        return nullptr;
    // A bitmap first: this build keeps pasted bitmaps as bitmaps, as the Windows build
    // does; then a picture.
    if (std::unique_ptr<qel_COffscreenBitmap> bitmap = GetClipboardBitmap(clipboard))
        return std::make_unique<bdl_CPictureEditCommand>(GetCommandOwner(), 14, *content, std::move(bitmap));
    if (!clipboard.HasFormat(qel_UInterchangeFormats::kPictureFormat, 0))
        return nullptr;
    qel_CInterchangeFormatData* data = clipboard.GetFormatData(qel_UInterchangeFormats::kPictureFormat, 0);
    if (data == nullptr || data->GetPicture() == nullptr || !data->GetPicture()->HasPicture())
        return nullptr;
    // The picture still belongs to the clipboard data, so the command gets a copy that it can keep
    // for undo and redo.
    auto picture = std::make_unique<qel_CPicture>(*data->GetPicture());
    return std::make_unique<bdl_CPictureEditCommand>(GetCommandOwner(), 14, *content, std::move(picture));
}

// ---- bdl_CPictureEditCommand

bdl_CPictureEditCommand::bdl_CPictureEditCommand(qel_MCommandOwner* owner, int32_t command, bdl_CPictureContent& content)
    : qel_CIDCommand(owner, command, 1, true, true), mContent(content)
{
    NameCommand(command);
}

bdl_CPictureEditCommand::bdl_CPictureEditCommand(qel_MCommandOwner* owner, int32_t command, bdl_CPictureContent& content,
                                                 std::unique_ptr<qel_CPicture> picture)
    : qel_CIDCommand(owner, command, 1, true, true), mContent(content), mPicture(std::move(picture))
{
    NameCommand(command);
}

bdl_CPictureEditCommand::bdl_CPictureEditCommand(qel_MCommandOwner* owner, int32_t command, bdl_CPictureContent& content,
                                                 std::unique_ptr<qel_COffscreenBitmap> bitmap)
    : qel_CIDCommand(owner, command, 1, true, true), mContent(content), mBitmap(std::move(bitmap))
{
    NameCommand(command);
}

bdl_CPictureEditCommand::~bdl_CPictureEditCommand() = default;

void bdl_CPictureEditCommand::NameCommand(int32_t command)
{
    // The names are items k - 1 and k of the list: paste (14) uses items 2 and 3, clear (15) items
    // 4 and 5, and any other command items 0 and 1.
    const int32_t k = command == 14 ? 3 : command == 15 ? 5 : 1;
    SetUndoRedoNames(321, k - 1, k);
}

// Exchanges both slots, not just the one in use. When bitmap B is pasted over picture P, the
// content is left with B and no picture, and the command with P and no bitmap; had P stayed, it
// would be drawn instead of B. A second call puts P back and takes B. The current image is taken
// out before the new one is set, since setting would delete it.
void bdl_CPictureEditCommand::Swap()
{
    std::unique_ptr<qel_CPicture> picture = mContent.TakePicture();
    mContent.SetPicture(std::move(mPicture));
    mPicture = std::move(picture);
    std::unique_ptr<qel_COffscreenBitmap> bitmap = mContent.TakeBitmap();
    mContent.SetBitmap(std::move(mBitmap));
    mBitmap = std::move(bitmap);
}

// ---- bdl_CPictureMenuHandler

bdl_CPictureMenuHandler::bdl_CPictureMenuHandler(bdl_CPictureFrame& frame)
    : qel_CEditMenuHandler(frame.GetComponent()), mFrame(frame)
{
}

bool bdl_CPictureMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    const bool result = qel_CEditMenuHandler::UpdateMenus(menuBar, update);
    if (update && menuBar != nullptr) {
        // Only enabled here, never disabled: when the size already fits, the item keeps the state
        // it had after the base class call.
        if (mFrame.CanFitPictureSize())
            menuBar->EnableCommand(kCommandFitPictureSize, true);
        menuBar->EnableCommand(kCommandCopyAsPicture, false);
    }
    return result;
}

bool bdl_CPictureMenuHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    if (event.GetCommand() == kCommandFitPictureSize) {
        if (!mFrame.CanFitPictureSize())
            return false;
        mFrame.FitPictureSize();
        return true;
    }
    return qel_CEditMenuHandler::ObeyCommand(event);
}

bool bdl_CPictureMenuHandler::CanCopy()
{
    const bdl_CPictureContent* content = mFrame.GetContent();
    return content != nullptr && (content->HasPicture() || content->HasBitmap());
}

// Asks for the formats and decodes nothing, so the answer can be true while MakePasteCommand still
// returns null, for instance for bitmap bytes that do not decode with no picture beside them.
bool bdl_CPictureMenuHandler::HasPasteData()
{
    try {
        const std::unique_ptr<qel_CInterchangeClient> clipboard = qel_MClipboardService::Get().MakeClipboardClient();
        return clipboard != nullptr && (clipboard->HasFormat(qel_UInterchangeFormats::kPictureFormat, 0) ||
                                        clipboard->HasFormat(qel_UInterchangeFormats::kBitmapFormat, 0));
    } catch (const qel_XPlatformError&) {
        // No clipboard in this session: nothing to paste.
        return false;
    }
}

void bdl_CPictureMenuHandler::GetItemName(int32_t, qel_CString& name)
{
    qel_CStringListReader reader = OpenStringListReader(320);
    TryReadStringListItem(reader, 0, name);
}

void bdl_CPictureMenuHandler::Copy()
{
    const bdl_CPictureContent* content = mFrame.GetContent();
    if (content == nullptr)
        return;
    std::unique_ptr<qel_CPicture> picture;
    if (content->HasPicture())
        picture = std::make_unique<qel_CPicture>(*content->GetPicture());
    else if (content->HasBitmap())
        picture = PictureOfBitmap(*content->GetBitmap());
    else
        return;
    const qel_CPictureFormatData data(std::move(picture));
    qel_MClipboardService::Get().PutFormats({&data});
}

std::unique_ptr<qel_CCommand> bdl_CPictureMenuHandler::CreateRemoveCommand(qel_MCommandOwner* editTarget, int32_t command)
{
    bdl_CPictureContent* content = mFrame.GetContent();
    if (content == nullptr || editTarget == nullptr)
        return nullptr;
    return std::make_unique<bdl_CPictureEditCommand>(editTarget, command, *content);
}

// The edit target passed in is not used; the frame supplies its own command owner. The clipboard
// client ends with this call, and the command outlives it because it holds an image of its own.
std::unique_ptr<qel_CCommand> bdl_CPictureMenuHandler::CreatePasteCommand(qel_MCommandOwner*, int32_t)
{
    const std::unique_ptr<qel_CInterchangeClient> clipboard = qel_MClipboardService::Get().MakeClipboardClient();
    return clipboard == nullptr ? nullptr : mFrame.MakePasteCommand(*clipboard);
}
