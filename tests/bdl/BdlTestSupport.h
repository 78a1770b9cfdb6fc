// Test doubles for the container: a component class with an int32 content, its frame, a
// document on a window with an overlap page, and byte helpers.
#pragma once

#include "bdl_CFrameContainerView.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"

#include "ViewTestSupport.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// 'tcnt': one int32 value.
class CTestContent : public bdl_CContent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("tcnt");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const { stream.WriteInt32(value); }
    void ReadLayer(qel_CReadStream& stream) { value = stream.ReadInt32(); }
    int32_t GetLayerSize() const { return 4; }

    int32_t value = 0;
    int joins = 0;
    int leaves = 0;
    int attaches = 0;
    void DidAdd() override { ++joins; }
    void WillRemove() override { ++leaves; }
    void AttachToDocument(const bdl_CStorageSpec&) override { ++attaches; }
};

// 'tcmp': an empty layer; content CTestContent (none when made without); frame 'tfrm'.
class CTestComponent : public bdl_CComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("tcmp");
    CTestComponent(bdl_MComponentOwner* owner, bool withContent = true)
        : bdl_CComponent(owner), mWithContent(withContent)
    {
    }
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return qel_FourChar("tfrm"); }
    CTestContent* Content() const { return static_cast<CTestContent*>(GetContent()); }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override
    {
        return mWithContent ? std::make_unique<CTestContent>() : nullptr;
    }

private:
    bool mWithContent;
};

// A component of a class that is never registered ('nreg').
class CUnregisteredComponent : public CTestComponent {
public:
    using CTestComponent::CTestComponent;
    qel_FourCC GetArchiveID() const override { return qel_FourChar("nreg"); }
};

// 'tfrm': fills its bounds with its colour; minimum size 20 x 10; counts drops.
class CTestFrame : public bdl_CComponentFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("tfrm");
    explicit CTestFrame(qel_CHostWindow* window) : bdl_CComponentFrame(window) {}
    CTestFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect)
        : bdl_CComponentFrame(component, window, rect, 0)
    {
    }
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);
    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }
    void GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const override;
    void Draw(qel_CCanvas& canvas) override;

    qel_CColor colour = qel_CColor::From8Bit(0, 0, 255);
    int draws = 0;
};

// Registers the test classes (once).
void RegisterTestClasses();

// A document on a test window whose root is an overlap page over the whole window; the
// window is bound to the document.
struct STestDocument {
    explicit STestDocument(int32_t width = 400, int32_t height = 300);
    ~STestDocument();

    CTestComponent* AddComponent(int32_t value);
    // A frame for the component at the canvas rectangle (made through the page).
    bdl_CComponentFrame* AddFrame(bdl_CComponent* component, const qel_CRect& rect);
    bdl_COverlapFrameContainer& Page() const;

    CTestWindow window;
    std::unique_ptr<bdl_MDocument> document;
    bdl_CFrameContainerView* view = nullptr;
};

// Bytes written by f into a big-endian stream.
template <typename F>
Bytes WriteBytes(F f)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    f(stream);
    return Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

// A big-endian read stream over a copy of the bytes.
class CByteReader {
public:
    explicit CByteReader(const Bytes& bytes)
        : mBytes(bytes), mSink(mBytes.data(), static_cast<int32_t>(mBytes.size()), static_cast<int32_t>(mBytes.size())),
          mStream(mSink, true)
    {
    }
    qel_CReadStream& Stream() { return mStream; }
    int32_t Left() const { return mStream.GetBytesLeft(); }

private:
    Bytes mBytes;
    qel_CMemorySink mSink;
    qel_CReadStream mStream;
};

// Builds expected bytes, big-endian.
class CBytes {
public:
    CBytes& U8(uint8_t v);
    CBytes& U16(uint16_t v);
    CBytes& U32(uint32_t v);
    CBytes& Code(const char (&code)[5]);
    CBytes& F64(double v);
    CBytes& Raw(const Bytes& bytes);
    // A layered object header: the layer count, then (class id, length) per layer.
    CBytes& Header(std::initializer_list<std::pair<uint32_t, uint16_t>> layers);
    const Bytes& Get() const { return mBytes; }

private:
    Bytes mBytes;
};

// Hex for failure messages.
std::string Hex(const Bytes& bytes);
