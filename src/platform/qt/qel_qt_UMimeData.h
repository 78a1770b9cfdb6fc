// qel_qt_UMimeData: clipboard and drag formats to and from QMimeData.
#pragma once

#include "qel_FourCharCode.h"

#include <QMimeData>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class qel_CInterchangeFormatData;

// How formats travel in QMimeData (qel_UInterchangeFormats::MapFormatToFlavorType): 'Qtxt'
// as UTF-8 text with LF line ends under text/plain;charset=utf-8 and text/plain; 'Qpic'
// as PNG under image/png; 'Qfil' as a file URL in text/uri-list; every other code under
// application/x-quarlo-<code> with its bytes as they are. Coming in, text/plain of any
// source is read as UTF-8 (a byte order mark skipped) or, when it is not UTF-8, as
// Windows-1252; each local file URL of text/uri-list is one item with a 'Qfil' record
// (item 0 also carries every other format). Main thread.
namespace qel_qt_UMimeData {

// MIME data holding every format. Throws, before anything is made, when a format cannot
// be converted: qel_XFormatError for a 'Qpic' whose bytes are no image Qt reads, the
// dropped-file reader's errors for a bad 'Qfil' record.
std::unique_ptr<QMimeData> MakeMimeData(const std::vector<const qel_CInterchangeFormatData*>& formats);

// A copy of every format of the data, for a client that must not depend on the source
// staying unchanged.
std::unique_ptr<QMimeData> CopyMimeData(const QMimeData& data);

// The items of the data: one per local file it lists, and at least one.
int32_t GetItemCount(const QMimeData& data);
// The MIME types an item offers: for item 0 the data's formats (text/uri-list only when
// it lists a local file), for a later item text/uri-list; none for an item outside the
// data.
std::vector<std::string> GetPlatformTypes(const QMimeData& data, int32_t item);
// The format's bytes from the item, converted as above; null when the item does not offer
// it. Throws qel_XMemoryError for data larger than a holder can take.
std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(const QMimeData& data, qel_FourCC code, int32_t item);

} // namespace qel_qt_UMimeData
