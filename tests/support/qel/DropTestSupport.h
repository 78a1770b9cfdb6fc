// Test doubles for drag and drop: a drag of items with formats, a root frame view that
// takes drops, views that accept drops and log what reaches them, and a command owner.
#pragma once

#include "qel_CCommand.h"
#include "qel_CDropHandler.h"
#include "qel_CFrameView.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CReadStream.h"
#include "qel_CUndoHistory.h"
#include "qel_CDragReference.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_MDraggable.h"
#include "qel_MDroppable.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UServices.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A drag of items, each a map from format code to bytes.
class CItemsDrag : public qel_CDragClient {
public:
    using Item = std::map<qel_FourCC, std::string>;

    explicit CItemsDrag(std::vector<Item> items) : mItems(std::move(items)) {}

    int32_t GetItemCount() const override { return static_cast<int32_t>(mItems.size()); }
    int32_t GetPlatformTypeCount(int32_t item) const override
    {
        return IsItem(item) ? static_cast<int32_t>(mItems[static_cast<size_t>(item)].size()) : 0;
    }
    std::string GetPlatformType(int32_t index, int32_t item) const override
    {
        auto it = mItems.at(static_cast<size_t>(item)).begin();
        std::advance(it, index);
        return MapFormatCode(it->first);
    }
    std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(qel_FourCC code, int32_t item) override
    {
        if (!IsItem(item)) {
            return nullptr;
        }
        const Item& formats = mItems[static_cast<size_t>(item)];
        const auto it = formats.find(code);
        if (it == formats.end()) {
            return nullptr;
        }
        return MakeFormatDataCopy(code, it->second.data(), static_cast<int32_t>(it->second.size()));
    }

private:
    std::vector<Item> mItems;
};

// The window's root: it takes drops through its own drop handler, records the commands of
// the views inside it, and undoes them on request.
class CDropFrame : public qel_CFrameView, public qel_MCommandOwner {
public:
    CDropFrame(qel_CHostWindow* window, const qel_CRect& rect) : qel_CFrameView(window, rect), mHandler(*this) {}
    ~CDropFrame() override { DeleteAllSubviews(); }

    qel_CDropHandler* GetDropHandler() const override { return const_cast<qel_CDropHandler*>(&mHandler); }
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_MCommandOwner* GetCommandOwner() const override { return const_cast<CDropFrame*>(this); }

    qel_CUndoHistory history;
    // The model drop commands change.
    std::vector<std::string> model;

private:
    qel_CDropHandler mHandler;
};

// Appends a text to the frame's model; undoable.
class CAppendCommand : public qel_CCommand {
public:
    CAppendCommand(CDropFrame& frame, std::string text)
        : qel_CCommand(&frame, kUndoSingleAction, true, true), mFrame(frame), mText(std::move(text))
    {
    }
    void DoIt() override { mFrame.model.push_back(mText); }
    void UndoIt() override { mFrame.model.pop_back(); }
    void RedoIt() override { mFrame.model.push_back(mText); }

private:
    CDropFrame& mFrame;
    std::string mText;
};

// A view that takes the formats it is given, logs "<name> <what>" for the drop steps, and
// turns each dropped format into a CAppendCommand of its bytes. onRead runs first when
// reading (tests throw from it).
class CDropView : public qel_CSuperView, public qel_MDroppableView {
public:
    CDropView(qel_CSuperView* superView, const qel_CRect& frame, std::string name, std::vector<qel_FourCC> formats,
              std::vector<std::string>& log)
        : qel_CSuperView(superView, frame, qel_FourChar("drop")), mName(std::move(name)), mFormats(std::move(formats)),
          mLog(log)
    {
    }

    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override { codes = mFormats; }
    bool FeedbackFollowsMouse(const qel_CPoint&) override { return followsMouse; }
    bool DragEnter(qel_CDragClient& drag, const qel_CPoint& point) override
    {
        mLog.push_back(mName + " enter");
        if (onEnter) {
            onEnter(drag);
        }
        return qel_MDroppableView::DragEnter(drag, point);
    }
    void DragLeave(qel_CDragClient& drag) override
    {
        mLog.push_back(mName + " leave");
        qel_MDroppableView::DragLeave(drag);
    }
    void ShowFeedback(qel_CDragClient& drag, const qel_CPoint& point) override
    {
        mLog.push_back(mName + " show");
        qel_MDroppableView::ShowFeedback(drag, point);
    }
    void HideFeedback(qel_CDragClient& drag, const qel_CPoint& point) override
    {
        mLog.push_back(mName + " hide");
        qel_MDroppableView::HideFeedback(drag, point);
    }
    void EndReceive(qel_CDragClient& drag, bool result) override
    {
        mLog.push_back(mName + " end " + (result ? "true" : "false"));
        qel_MDroppableView::EndReceive(drag, result);
    }
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override
    {
        if (onRead) {
            onRead(stream);
        }
        std::string bytes(static_cast<size_t>(stream.GetBytesLeft()), '\0');
        stream.ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        mLog.push_back(mName + " read " + qel_FourCharText(code) + " " + bytes);
        auto* frame = dynamic_cast<CDropFrame*>(GetRootView());
        return frame != nullptr ? new CAppendCommand(*frame, bytes) : nullptr;
    }

    bool followsMouse = false;
    std::function<void(qel_CReadStream&)> onRead;
    // Runs first in DragEnter.
    std::function<void(qel_CDragClient&)> onEnter;

private:
    std::string mName;
    std::vector<qel_FourCC> mFormats;
    std::vector<std::string>& mLog;
};

// A drop view whose drag records name a document, as a component's box does: drags from
// another view of that document count as of the same owner.
class CDocumentDropView final : public CDropView {
public:
    CDocumentDropView(qel_CSuperView* superView, std::vector<std::string>& log, uint32_t document)
        : CDropView(superView, qel_CRect(0, 0, 100, 100), "box", {}, log), mDocument(document)
    {
    }
    void GetTargetRecord(qel_SDragSourceRecord& record) const override
    {
        CDropView::GetTargetRecord(record);
        record.component = mDocument;
    }

private:
    uint32_t mDocument;
};

// A source view that offers 'TEST' ("payload") and 'NONE' (nothing).
inline constexpr qel_FourCC kDragTestFormat = qel_FourChar("TEST");
class CDragView : public qel_CSuperView, public qel_MDraggableView {
public:
    CDragView(qel_CSuperView* superView, const qel_CRect& frame) : qel_CSuperView(superView, frame, qel_FourChar("drag"))
    {
    }
    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override { codes = {kDragTestFormat, qel_FourChar("NONE")}; }
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override
    {
        if (code == kDragTestFormat) {
            stream.WriteBytes("payload", 7);
        }
    }
};

// Captures what the platform is asked to drag, and the history's group depth meanwhile.
class CCapturingTracker : public qel_MDragTracker {
public:
    void TrackDrag(const qel_CDragReference& drag, const qel_CMouseEvent&) override
    {
        for (const qel_CInterchangeFormatData* flavor : drag.GetFlavors()) {
            codes.push_back(qel_FourCharText(flavor->GetFormatCode()));
        }
        record = qel_SDragSourceRecord::FromHolder(drag.FindFlavor(qel_UInterchangeFormats::kDragSourceFormat));
        if (history != nullptr) {
            depthDuring = history->GetGroupDepth();
        }
        if (onTrack) {
            onTrack(drag);
        }
        if (fail) {
            throw qel_XPlatformError(-1, "no drag");
        }
    }

    std::vector<std::string> codes;
    std::optional<qel_SDragSourceRecord> record;
    qel_CUndoHistory* history = nullptr;
    int32_t depthDuring = -1;
    bool fail = false;
    // Runs after the capture (the platform tests turn the drag into MIME data there).
    std::function<void(const qel_CDragReference&)> onTrack;

private:
    qel_StInstalled<qel_MDragTracker> mInstalled{this};
};

