// qel_qt_CMimeDataClient and qel_qt_CClipboardClient: the drag and clipboard interchange
// clients of this platform, reading QMimeData.
#pragma once

#include "qel_CInterchangeClient.h"

#include <QMimeData>

#include <memory>

// A drag over or dropped on a window: the drag's MIME data (not owned; it must outlive
// the client, as a drop event's data does while the event is handled). Items and
// conversions as qel_qt_UMimeData says. Main thread.
class qel_qt_CMimeDataClient : public qel_CDragClient {
public:
    explicit qel_qt_CMimeDataClient(const QMimeData& data) : mData(data) {}

    int32_t GetItemCount() const override;
    int32_t GetPlatformTypeCount(int32_t item) const override;
    std::string GetPlatformType(int32_t index, int32_t item) const override;
    std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(qel_FourCC code, int32_t item) override;

    // The drop mark: 0 while the drag passes over a window, 1 from when the window it is
    // dropped on hands it to the drop target, so that a target can tell the drop from the
    // tracking before it.
    uint32_t GetDropMark() const { return mDropMark; }
    void SetDropMark(uint32_t mark) { mDropMark = mark; }

private:
    const QMimeData& mData;
    uint32_t mDropMark = 0;
};

// What the clipboard held when the client was made: a copy of its MIME data, so that
// what the client answers does not change if the clipboard does. One item (more when the
// clipboard lists several local files). Main thread.
class qel_qt_CClipboardClient : public qel_CInterchangeClient {
public:
    // Copies the data; an empty clipboard is given as null.
    explicit qel_qt_CClipboardClient(const QMimeData* data);

    int32_t GetItemCount() const override;
    int32_t GetPlatformTypeCount(int32_t item) const override;
    std::string GetPlatformType(int32_t index, int32_t item) const override;
    std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(qel_FourCC code, int32_t item) override;

private:
    std::unique_ptr<QMimeData> mData;
};
