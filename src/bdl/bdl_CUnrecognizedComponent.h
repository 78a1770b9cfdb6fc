// bdl_CUnrecognizedComponent and bdl_CUnrecognizedFrame: the placeholders for a component
// and a frame of a class this program does not have.
#pragma once

#include "bdl_CForeignLayers.h"
#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"

// The content of a placeholder: a plain content that keeps the stored content's layers of
// other classes and writes them back.
class bdl_CUnrecognizedContent : public bdl_CContent {
public:
    int32_t GetStreamedSize() const override;
    void Write(qel_CWriteStream& stream) const override;
    void Read(qel_CReadStream& stream) override;
    const bdl_CForeignLayers& GetForeignLayers() const { return mForeign; }

private:
    bdl_CForeignLayers mForeign;
};

// Takes the foreign component's place in the document, with its id. It reads the stored
// object's 'QCmp' layer and keeps every other layer as bytes; the same for its content,
// and it remembers whether the stored component had a content at all. Written back (under
// the fallback class id 0xFFFFFFFF) it gives the same object bytes it read; it adds no
// layer of its own, so nothing in the stream shifts. Its frame is an unrecognised frame.
class bdl_CUnrecognizedComponent : public bdl_CComponent {
public:
    static constexpr qel_FourCC kArchiveID = 0xFFFFFFFF;

    explicit bdl_CUnrecognizedComponent(bdl_MComponentOwner* owner) : bdl_CComponent(owner) {}

    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);

    qel_FourCC GetArchiveID() const override { return kArchiveID; }
    qel_FourCC GetFrameClassID() const override { return kArchiveID; }
    int32_t GetStreamedSize() const override;
    void Write(qel_CWriteStream& stream) const override;
    void Read(qel_CReadStream& stream) override;
    int32_t GetSizeWithContent(const bdl_CStorageSpec& storageSpec) const override;
    void WriteWithContent(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const override;
    void ReadWithContent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec) override;
    const bdl_CForeignLayers& GetForeignLayers() const { return mForeign; }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override { return std::make_unique<bdl_CUnrecognizedContent>(); }

private:
    bdl_CForeignLayers mForeign;
    bool mHasStoredContent = true;
};

// Takes the foreign frame's place on the page: its 'CmpF' layer is read (place, size,
// flags, component reference) and its other layers are kept and written back. It draws
// a white box outlined in grey with text 7169, "This object is not recognized by this
// version of Quarlo.", wrapped and centred in the standard Arial 14-point style. It never
// collapses; a size change redraws it.
class bdl_CUnrecognizedFrame : public bdl_CComponentFrame {
public:
    static constexpr qel_FourCC kArchiveID = 0xFFFFFFFF;

    explicit bdl_CUnrecognizedFrame(qel_CHostWindow* window) : bdl_CComponentFrame(window) {}
    bdl_CUnrecognizedFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect)
        : bdl_CComponentFrame(component, window, rect, 0)
    {
    }

    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);

    qel_FourCC GetArchiveID() const override { return kArchiveID; }
    int32_t GetStreamedSize() const override;
    void Write(qel_CWriteStream& stream) const override;
    void Read(qel_CReadStream& stream) override;
    void CollapseSubviews() override {}
    void ExpandSubviews(const qel_CPoint&) override {}
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Draw(qel_CCanvas& canvas) override;
    const bdl_CForeignLayers& GetForeignLayers() const { return mForeign; }

private:
    bdl_CForeignLayers mForeign;
};
