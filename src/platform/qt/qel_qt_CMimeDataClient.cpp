/*
 * Answers the framework's questions about dragged or copied data from a QMimeData, leaving item
 * counting, type lists and conversion to qel_qt_UMimeData. The two clients differ in what they
 * read: one refers to the caller's data, the other holds its own copy. Both share the helpers
 * below, so they treat indexes alike.
 */
#include "qel_qt_CMimeDataClient.h"

#include "qel_CInterchangeFormatData.h"
#include "qel_qt_UMimeData.h"

#include <string>
#include <vector>

namespace {

std::string TypeAt(const QMimeData& data, int32_t index, int32_t item)
{
    // The list is built anew on each call. With three types, indexes 0 to 2 give a type, while -1
    // and 3 give an empty string.
    const std::vector<std::string> types = qel_qt_UMimeData::GetPlatformTypes(data, item);
    return index >= 0 && static_cast<size_t>(index) < types.size() ? types[static_cast<size_t>(index)] : std::string();
}

int32_t TypeCount(const QMimeData& data, int32_t item)
{
    return static_cast<int32_t>(qel_qt_UMimeData::GetPlatformTypes(data, item).size());
}

} // namespace

int32_t qel_qt_CMimeDataClient::GetItemCount() const
{
    return qel_qt_UMimeData::GetItemCount(mData);
}

int32_t qel_qt_CMimeDataClient::GetPlatformTypeCount(int32_t item) const
{
    return TypeCount(mData, item);
}

std::string qel_qt_CMimeDataClient::GetPlatformType(int32_t index, int32_t item) const
{
    return TypeAt(mData, index, item);
}

std::unique_ptr<qel_CInterchangeFormatData> qel_qt_CMimeDataClient::ReadFormatData(qel_FourCC code, int32_t item)
{
    return qel_qt_UMimeData::ReadFormatData(mData, code, item);
}

// Null becomes an empty QMimeData, so mData is set in either case and the methods below use it
// without a test.
qel_qt_CClipboardClient::qel_qt_CClipboardClient(const QMimeData* data)
    : mData(data != nullptr ? qel_qt_UMimeData::CopyMimeData(*data) : std::make_unique<QMimeData>())
{
}

int32_t qel_qt_CClipboardClient::GetItemCount() const
{
    return qel_qt_UMimeData::GetItemCount(*mData);
}

int32_t qel_qt_CClipboardClient::GetPlatformTypeCount(int32_t item) const
{
    return TypeCount(*mData, item);
}

std::string qel_qt_CClipboardClient::GetPlatformType(int32_t index, int32_t item) const
{
    return TypeAt(*mData, index, item);
}

std::unique_ptr<qel_CInterchangeFormatData> qel_qt_CClipboardClient::ReadFormatData(qel_FourCC code, int32_t item)
{
    return qel_qt_UMimeData::ReadFormatData(*mData, code, item);
}
