/*
 * Turns a clipboard picture or bitmap into an icon and gives it to the selected cases. UpdateMenus
 * and ObeyCommand both ask CanPaste first; ObeyCommand then runs PasteAsCaseIcon, which opens the
 * clipboard anew, gets a colour and a mask surface, reads them into pixel arrays, registers the
 * icon and hands it to ApplyIcon. Until the icon art exists, a stage that yields nothing ends the
 * paste with the registry and the collection untouched.
 */
#include "vl_CPasteCaseIconHandler.h"

#include "qel_CCommand.h"
#include "qel_CGraphicsPort.h"
#include "qel_CIcon.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CMenuBar.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPicture.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_MClipboardService.h"
#include "qel_UInterchangeFormats.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CIconRegistry.h"
#include "vl_UCaseIconPicture.h"


namespace {

using qel_UInterchangeFormats::kBitmapFormat;
using qel_UInterchangeFormats::kPictureFormat;

// The size kinds given to FromPlatformIcon: an edge of 16 selects 1, other edges select 0.
constexpr int32_t kSmallIcon = 1;
constexpr int32_t kLargeIcon = 0;
const qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);

// Each call makes a new client that the caller owns; the callers check it for null.
std::unique_ptr<qel_CInterchangeClient> OpenClipboard()
{
    return qel_MClipboardService::Get().MakeClipboardClient();
}

// Reads the surface row by row from v = 0 into 0xAARRGGBB values with alpha always FF. As a mask
// it keeps two values: white gives 0xFF000000 (transparent), any other colour 0xFFFFFFFF (opaque).
qel_SDIBImage PixelsOf(const qel_COffscreenBitmap& bitmap, bool opaqueWhereBlack)
{
    const qel_CGraphicsPort& port = bitmap.GetPort();
    qel_SDIBImage pixels;
    pixels.width = port.GetPixelWidth();
    pixels.height = port.GetPixelHeight();
    for (int32_t v = 0; v < pixels.height; ++v) {
        for (int32_t h = 0; h < pixels.width; ++h) {
            const qel_CColor c = port.GetPixel(h, v);
            if (opaqueWhereBlack) {
                // Stored masks are black where the icon is transparent, the other way round
                // from the mask drawn here.
                const bool opaque = c != kWhite;
                pixels.pixels.push_back(opaque ? 0xFFFFFFFFu : 0xFF000000u);
            } else {
                // Red 255, green 128, blue 0 gives 0xFFFF8000. Red and green are widened to 32
                // unsigned bits before they are shifted.
                pixels.pixels.push_back(0xFF000000u | uint32_t{c.GetRed8()} << 16 | uint32_t{c.GetGreen8()} << 8 | c.GetBlue8());
            }
        }
    }
    return pixels;
}

// The clipboard's bitmap as a surface; null when it holds none that decodes.
std::unique_ptr<qel_COffscreenBitmap> ClipboardBitmap(qel_CInterchangeClient& clipboard)
{
    if (!clipboard.HasFormat(kBitmapFormat, 0))
        return nullptr;
    const qel_CInterchangeFormatData* data = clipboard.GetFormatData(kBitmapFormat, 0);
    if (data == nullptr || data->GetData() == nullptr || data->GetSize() <= 0)
        return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(data->GetData());
    // The decoder gets a copy of the clipboard's bytes; an empty pixel array is its sign that they
    // did not decode.
    const qel_SDIBImage pixels =
        vl_CIconRegistry::DecodeStoredDIB(std::vector<uint8_t>(bytes, bytes + data->GetSize()));
    if (pixels.pixels.empty())
        return nullptr;
    auto bitmap = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, pixels.width, pixels.height), 32);
    for (int32_t v = 0; v < pixels.height; ++v) {
        for (int32_t h = 0; h < pixels.width; ++h) {
            // The pixels lie row after row: with a width of 32, v = 2 and h = 5 give index 69. The
            // casts keep the product out of 32-bit arithmetic. The alpha byte is dropped in the
            // next step.
            const uint32_t argb = pixels.pixels[static_cast<size_t>(v) * static_cast<size_t>(pixels.width) + static_cast<size_t>(h)];
            bitmap->GetPort().SetPixel(h, v, qel_CColor::From8Bit((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
        }
    }
    return bitmap;
}

} // namespace

// The command target may be null; ApplyIcon then leaves out the change mark and the undo history.
vl_CPasteCaseIconHandler::vl_CPasteCaseIconHandler(qel_CView* /*containerView*/, qel_MCommandOwner* commandTarget,
                                                   vl_CCollection& collection, vl_CCollectionAppearances& appearances,
                                                   uint32_t iconOwner)
    : qel_CMenuHandler(nullptr, 0), mTarget(commandTarget), mCollection(collection), mAppearances(appearances),
      mIconOwner(iconOwner)
{
}

bool vl_CPasteCaseIconHandler::CanPaste() const
{
    // Tested before the clipboard, so that no client is opened when the collection alone rules the
    // paste out.
    if (mCollection.IsLocked(vl_CCollection::kLockValuesFlag) || mCollection.CountSelected() == 0)
        return false;
    const std::unique_ptr<qel_CInterchangeClient> clipboard = OpenClipboard();
    // Only the presence of a format is asked, nothing is decoded. A bitmap that fails to decode
    // therefore still enables Paste, and the command then counts as handled without making an
    // icon.
    return clipboard != nullptr && (clipboard->HasFormat(kPictureFormat, 0) || clipboard->HasFormat(kBitmapFormat, 0));
}

bool vl_CPasteCaseIconHandler::UpdateMenus(qel_CMenuBar* menuBar, bool active)
{
    if (active && menuBar != nullptr && CanPaste()) {
        menuBar->SetCommandTextFromResource(kPasteCommand, kMenuTextsList, kPasteAsCaseIconItem);
        menuBar->EnableCommand(kPasteCommand, true);
    }
    return false;
}

bool vl_CPasteCaseIconHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    // CanPaste is asked again because the clipboard or the selection may have changed since the
    // menu was updated.
    if (event.GetCommand() != kPasteCommand || !CanPaste())
        return false;
    PasteAsCaseIcon();
    return true;
}

void vl_CPasteCaseIconHandler::PasteAsCaseIcon()
{
    // Must live to the end of the method: the picture used below is a borrowed pointer got through
    // this client.
    const std::unique_ptr<qel_CInterchangeClient> clipboard = OpenClipboard();
    if (clipboard == nullptr)
        return;
    qel_CPicture* picture = nullptr;
    if (clipboard->HasFormat(kPictureFormat, 0)) {
        if (qel_CInterchangeFormatData* data = clipboard->GetFormatData(kPictureFormat, 0); data != nullptr)
            picture = data->IsPicture() ? data->GetPicture() : nullptr;
    }
    // The bitmap is the fallback also when the picture format is present but its data yields no
    // picture. From here on exactly one of the two sources is set.
    const std::unique_ptr<qel_COffscreenBitmap> bitmap = picture == nullptr ? ClipboardBitmap(*clipboard) : nullptr;
    if (picture == nullptr && bitmap == nullptr)
        return;

    const vl_UCaseIconPicture::SCaseIconImages images =
        vl_UCaseIconPicture::MakeCaseIconImages(picture, bitmap != nullptr ? &bitmap->GetPort() : nullptr);
    if (images.colour == nullptr || images.mask == nullptr)
        return;
    const qel_SDIBImage colour = PixelsOf(*images.colour, false);
    const qel_SDIBImage mask = PixelsOf(*images.mask, true);
    std::shared_ptr<const qel_MPlatformIcon> art = vl_CIconRegistry::MakeIconArt(colour, mask);
    if (art == nullptr)
        return;

    vl_CIconRegistry& registry = vl_CIconRegistry::Instance();
    // The free id is looked up under the same owner key that AddIcon uses below, and goes into the
    // icon before it is registered.
    const int32_t id = registry.NextFreeId(mIconOwner);
    qel_CIcon icon = qel_CIcon::FromPlatformIcon(std::move(art), id, images.edge == 16 ? kSmallIcon : kLargeIcon);
    // The stored form of the same pixels. It is attached only when both parts could be made, and
    // before AddIcon, so that the registered icon carries it.
    auto buffers = std::make_unique<qel_CIcon::SArchivalBuffers>();
    buffers->data = vl_CIconRegistry::MakeStoredDIB(colour);
    buffers->mask = vl_CIconRegistry::MakeStoredDIB(mask);
    if (!buffers->data.empty() && !buffers->mask.empty())
        icon.SetArchivalBuffers(std::move(buffers));
    registry.AddIcon(mIconOwner, icon);
    ApplyIcon(icon);
}

void vl_CPasteCaseIconHandler::ApplyIcon(const qel_CIcon& icon)
{
    if (mCollection.GetCaseCount() == 0)
        return;
    // The batch closes on every path, so receivers see one bracket around the changes.
    struct SBatch {
        // The object lives to the end of ApplyIcon, so the batch ends after the target is marked
        // changed and its history cleared.
        explicit SBatch(vl_CCollection& c) : collection(c) { collection.BeginChangeBatch(); }
        ~SBatch() { collection.EndChangeBatch(); }
        vl_CCollection& collection;
    } batch(mCollection);
    for (int32_t i = 0; i < mCollection.GetCaseCount(); ++i) {
        if (!mCollection.IsSelected(i))
            continue;
        // The icon is set before the broadcast, so a receiver that reads the case sees the new
        // one.
        mAppearances.SetIcon(i, icon);
        mCollection.BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
    }
    if (mTarget != nullptr) {
        mTarget->MarkChanged();
        mTarget->GetUndoHistory().Clear();
    }
}
