// bdl_CFrameArchiver: the registry of frame classes by four-character frame class id, and
// the frame creators that make the right frame for a component.
#pragma once

#include "bdl_CComponentFrame.h"

#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <cstdint>
#include <map>
#include <memory>

class qel_CHostWindow;

// One process-wide instance, made on first use: frame class id -> a function making an
// empty frame of the class on a window (to be read, then finished). Registration at
// start-up only. Main thread only.
class bdl_CFrameArchiver {
public:
    using Creator = std::unique_ptr<bdl_CComponentFrame> (*)(qel_CHostWindow* window);
    static constexpr qel_FourCC kFallbackID = 0xFFFFFFFF;

    static bdl_CFrameArchiver& Get();
    // The first creator entered for an id wins.
    void Register(qel_FourCC id, Creator creator);
    bool IsRegistered(qel_FourCC id) const { return mCreators.count(id) != 0; }
    // As Register, for a frame class that may decline a stored frame
    // (bdl_CComponentFrame::DeclinesStoredRecord). Its frames are read from a copy, so that
    // a declined one is read again by a frame of the placeholder creator, which keeps the
    // frame's bytes and writes them back under the same class id. Both creators are
    // entered only when the id has none yet.
    void RegisterMayDecline(qel_FourCC id, Creator creator, Creator placeholder);
    // The id's class, else the fallback's, else null.
    std::unique_ptr<bdl_CComponentFrame> Create(qel_FourCC id, qel_CHostWindow* window) const;
    // uint32 frame class id, then the frame as one layered object; a frame of an
    // unregistered class goes under the fallback id, so every frame counted is written.
    void Write(qel_CWriteStream& stream, const bdl_CComponentFrame& frame) const;
    int32_t GetSize(const bdl_CComponentFrame& frame) const;
    // A frame that has read its layers (not yet finished), or null with the stored object
    // skipped when not even the fallback is registered.
    std::unique_ptr<bdl_CComponentFrame> Read(qel_CReadStream& stream, qel_CHostWindow* window) const;

private:
    bdl_CFrameArchiver() = default;
    std::unique_ptr<bdl_CComponentFrame> ReadMayDecline(qel_FourCC id, qel_CReadStream& stream,
                                                        qel_CHostWindow* window) const;
    std::map<qel_FourCC, Creator> mPlaceholders;
    std::map<qel_FourCC, Creator> mCreators;
};

// Makes the frame of a new component.
class bdl_CFrameCreator {
public:
    virtual ~bdl_CFrameCreator() = default;
    virtual qel_CPoint GetDefaultSize() const = 0;
    // A finished frame for the component on the window at the canvas rectangle.
    virtual std::unique_ptr<bdl_CComponentFrame> CreateFrame(bdl_CComponent* component, qel_CHostWindow* window,
                                                             const qel_CRect& bounds) const = 0;
};

// Frame (component, window, bounds, 0), finished; default size 300 x 245.
template <class Component, class Frame>
class bdl_CStdFrameCreator : public bdl_CFrameCreator {
public:
    qel_CPoint GetDefaultSize() const override { return qel_CPoint(300.0, 245.0); }
    std::unique_ptr<bdl_CComponentFrame> CreateFrame(bdl_CComponent* component, qel_CHostWindow* window,
                                                     const qel_CRect& bounds) const override
    {
        auto frame = std::make_unique<Frame>(component, window, bounds);
        frame->FinishCreate();
        return frame;
    }
};

// As the standard creator, with the default size of the public class (Public::kDefaultSize).
template <class Component, class Frame, class Public>
class bdl_CPublicFrameCreator : public bdl_CStdFrameCreator<Component, Frame> {
public:
    qel_CPoint GetDefaultSize() const override { return Public::DefaultSize(); }
};

// The frame-creator registry: frame class id -> creator (owned). The creator entered last
// for an id wins; the one it replaces is deleted.
void RegisterFrameCreator(qel_FourCC id, std::unique_ptr<bdl_CFrameCreator> creator);
const bdl_CFrameCreator* GetFrameCreator(qel_FourCC frameClassId);
// The creator of the component's frame class makes its frame; null when there is none.
std::unique_ptr<bdl_CComponentFrame> CreateFrameFor(bdl_CComponent* component, qel_CHostWindow* window,
                                                    const qel_CRect& bounds);
// (300, 245) for an id without creator.
qel_CPoint GetDefaultFrameSize(qel_FourCC frameClassId);
