// bdl_CPictureComponent: the component that shows a picture on a page, with its content,
// its frame and the command that pastes, clears or cuts the image.
#pragma once

#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"

#include "qel_CCommand.h"
#include "qel_CEditMenuHandler.h"
#include "qel_CPicture.h"
#include "qel_MNotifier.h"
#include "qel_UCommands.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_COffscreenBitmap;
class qel_CInterchangeClient;

// The image of a picture component: a picture holder or a bitmap (owned; at most one is
// shown, the picture first). Every change is announced with 'PcCh'.
//
// Layer 'PcCn': a bool for a picture holder, the picture record when there is one
// ('PICT', version 2, length, bytes; three zero integers for a holder without picture),
// a uint16 count of image records (1 when there is an image), then the record: 'BMP ',
// its length and a BMP file of the image, for readers that cannot draw the picture. A
// picture this build cannot draw (one of the Mac build) is kept byte for byte, shown as a
// placeholder, and written back with the BMP record it was read with (none when it had
// none). Reading takes the picture when the record is usable and else the 'BMP ' record;
// counts and lengths are checked against the bytes left.
class bdl_CPictureContent : public bdl_CContent, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("PcCn");
    static constexpr uint32_t kNotifyImageChanged = qel_FourChar("PcCh");

    bdl_CPictureContent();
    ~bdl_CPictureContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const;

    bool HasPicture() const { return mPicture && mPicture->HasPicture(); }
    bool HasBitmap() const { return mBitmap != nullptr; }
    // The picture's size, else the bitmap's, else (0, 0).
    qel_CPoint GetImageSize() const;
    const qel_CPicture* GetPicture() const { return mPicture.get(); }
    const qel_COffscreenBitmap* GetBitmap() const { return mBitmap.get(); }
    // Take ownership; the previous one is deleted.
    void SetPicture(std::unique_ptr<qel_CPicture> picture);
    void SetBitmap(std::unique_ptr<qel_COffscreenBitmap> bitmap);
    std::unique_ptr<qel_CPicture> TakePicture();
    std::unique_ptr<qel_COffscreenBitmap> TakeBitmap();

private:
    // The 'BMP ' record's bytes as written now.
    std::vector<uint8_t> ImageRecord() const;

    std::unique_ptr<qel_CPicture> mPicture;
    std::unique_ptr<qel_COffscreenBitmap> mBitmap;
    // The BMP record read beside a picture this build cannot draw.
    std::vector<uint8_t> mKeptRecord;
};

// 'pict': an empty layer; content bdl_CPictureContent; frame 'PctF'; names list 135.
class bdl_CPictureComponent : public bdl_CComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("pict");

    explicit bdl_CPictureComponent(bdl_MComponentOwner* owner) : bdl_CComponent(owner, 135) {}
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return qel_FourChar("PctF"); }
    void Initialize() override;
    bdl_CPictureContent* GetPictureContent() const { return mPictureContent; }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override { return std::make_unique<bdl_CPictureContent>(); }

private:
    bdl_CPictureContent* mPictureContent = nullptr;
};

// Shows the content's image stretched to its bounds, and follows 'PcCh'. Never collapses;
// smallest size 8 x 8. Its Edit menu is a bdl_CPictureMenuHandler. Layer 'PctF' is empty.
class bdl_CPictureFrame : public bdl_CComponentFrame, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("PctF");

    explicit bdl_CPictureFrame(qel_CHostWindow* window) : bdl_CComponentFrame(window) {}
    bdl_CPictureFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect);
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    void SetComponent(bdl_CComponent* component) override;
    void GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const override;
    void CollapseSubviews() override {}
    void ExpandSubviews(const qel_CPoint&) override {}
    void Draw(qel_CCanvas& canvas) override;
    void ReceiveNotification(qel_CNotification& notification) override;
    void InstallHandlers() override;
    // Menu 1536: Fit Picture Size, Copy and Paste Picture, and the document's View In
    // Window, Duplicate and Delete Picture. None when the program has no such menu.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    // The frame's handlers, then the document's object commands from the window.
    void UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu) override;

    bdl_CPictureContent* GetContent() const;
    // The frame's size differs from the image's, and there is an image.
    bool CanFitPictureSize() const;
    // Resizes the frame to the image's size as an undoable move-frame command.
    void FitPictureSize();
    // A paste command for the clipboard's bitmap ('Qbit', a packed DIB), kept as a bitmap,
    // else for its picture ('Qpic'); null when it has neither.
    std::unique_ptr<qel_CCommand> MakePasteCommand(qel_CInterchangeClient& clipboard);
    // The clipboard's bitmap as a surface; null when it holds none that decodes.
    static std::unique_ptr<qel_COffscreenBitmap> GetClipboardBitmap(qel_CInterchangeClient& clipboard);
    // The natural size of what a paste brings: the bitmap's, else the picture's; (0, 0)
    // when the clipboard has neither.
    static qel_CPoint GetClipboardImageSize(qel_CInterchangeClient& clipboard);

private:
    bdl_CPictureContent* mContent = nullptr;
};

// A picture of this build holding the bitmap's pixels, for copying a bitmap to the
// clipboard as 'Qpic'.
std::unique_ptr<qel_CPicture> bdl_MakePictureOfBitmap(const qel_COffscreenBitmap& bitmap);

// The Edit menu of a picture frame, with the frame's component as edit target: Copy puts
// the image on the clipboard as 'Qpic', Paste pastes the clipboard's bitmap or picture as
// an undoable command, Cut and Delete stay off; command 4840 (Fit Picture Size) is enabled
// when the frame's size differs from the image's, and 2544 (Copy As Picture) is off while
// a picture frame has the menus. The frame is not owned (the frame owns the handler).
class bdl_CPictureMenuHandler : public qel_CEditMenuHandler {
public:
    static constexpr int32_t kCommandFitPictureSize = qel_UCommands::kFitPictureSize;
    static constexpr int32_t kCommandCopyAsPicture = qel_UCommands::kCopyAsPicture;

    explicit bdl_CPictureMenuHandler(bdl_CPictureFrame& frame);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    bool CanCut() override { return false; }
    bool CanCopy() override;
    bool CanClear() override { return CanCut(); }
    // The clipboard holds a bitmap or a picture; false without a clipboard.
    bool HasPasteData() override;
    void GetItemName(int32_t command, qel_CString& name) override;
    void Copy() override;
    std::unique_ptr<qel_CCommand> CreateRemoveCommand(qel_MCommandOwner* editTarget, int32_t command) override;
    std::unique_ptr<qel_CCommand> CreatePasteCommand(qel_MCommandOwner* editTarget, int32_t command) override;

private:
    bdl_CPictureFrame& mFrame;
};

// Swaps the content's image with the command's (do, undo and redo are the one swap): made
// with a picture it pastes it, made empty it clears the image. Texts from list 321 by
// command number: 14 paste, 15 clear, any other cut. The content is not owned; the
// command owns the image it holds.
class bdl_CPictureEditCommand : public qel_CIDCommand {
public:
    bdl_CPictureEditCommand(qel_MCommandOwner* owner, int32_t command, bdl_CPictureContent& content);
    bdl_CPictureEditCommand(qel_MCommandOwner* owner, int32_t command, bdl_CPictureContent& content,
                            std::unique_ptr<qel_CPicture> picture);
    bdl_CPictureEditCommand(qel_MCommandOwner* owner, int32_t command, bdl_CPictureContent& content,
                            std::unique_ptr<qel_COffscreenBitmap> bitmap);
    ~bdl_CPictureEditCommand() override;

    void DoIt() override { Swap(); }
    void UndoIt() override { Swap(); }
    void RedoIt() override { Swap(); }

private:
    void Swap();
    void NameCommand(int32_t command);

    bdl_CPictureContent& mContent;
    std::unique_ptr<qel_CPicture> mPicture;
    std::unique_ptr<qel_COffscreenBitmap> mBitmap;
};
