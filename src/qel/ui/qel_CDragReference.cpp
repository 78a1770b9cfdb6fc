/*
 * Collects private copies of interchange formats, then hands them to the clipboard through
 * CopyToScrap or to the installed drag tracker through Track. FindFlavor is the one lookup, and
 * AddFlavor uses it to keep the codes unique. The tracker receives the reference itself and can
 * read its formats and picture, so both must be set before Track is called.
 */
#include "qel_CDragReference.h"

#include "qel_CInterchangeFormatData.h"
#include "qel_Exceptions.h"
#include "qel_MClipboardService.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <utility>

// Constructor and destructor are defined here because the header only declares the holder class,
// and unique_ptr needs the complete type to delete it.
qel_CDragReference::qel_CDragReference() = default;

qel_CDragReference::~qel_CDragReference() = default;

void qel_CDragReference::AddFlavor(const qel_CInterchangeFormatData& holder)
{
    // Tested before anything is copied, so a refused duplicate leaves the list as it was.
    if (HasFlavor(holder.GetFormatCode()))
        throw qel_XFormatError("The drag already holds '" + qel_FourCharText(holder.GetFormatCode()) + "' data.");
    mFlavors.push_back(MakeFormatDataCopy(holder.GetFormatCode(), holder.GetData(), holder.GetSize()));
}

void qel_CDragReference::AddDragSourceRecord(const qel_SDragSourceRecord& record)
{
    const auto bytes = record.ToBytes();
    // The temporary holder lives until AddFlavor returns, which is long enough because AddFlavor
    // makes its own copy.
    AddFlavor(*MakeFormatDataCopy(qel_UInterchangeFormats::kDragSourceFormat, bytes.data(), qel_SDragSourceRecord::kSize));
}

const qel_CInterchangeFormatData* qel_CDragReference::FindFlavor(qel_FourCC code) const
{
    for (const auto& flavor : mFlavors) {
        if (flavor->GetFormatCode() == code)
            return flavor.get();
    }
    return nullptr;
}

std::vector<const qel_CInterchangeFormatData*> qel_CDragReference::GetFlavors() const
{
    std::vector<const qel_CInterchangeFormatData*> flavors;
    flavors.reserve(mFlavors.size());
    for (const auto& flavor : mFlavors)
        flavors.push_back(flavor.get());
    return flavors;
}

void qel_CDragReference::CopyToScrap() const
{
    qel_MClipboardService::Get().PutFormats(GetFlavors());
}

bool qel_CDragReference::Track(const qel_CMouseEvent& event, bool completion)
{
    // Cleared first, so that a result from an earlier drag does not survive a failure, including
    // an exception that is not caught here.
    mResult = false;
    try {
        qel_MDragTracker::Get().TrackDrag(*this, event);
    } catch (const qel_XPlatformError&) {
        // The drag did not run: the source learns it as a drag that did not complete.
        return false;
    }
    mResult = completion;
    return mResult;
}

namespace {

class CNoDragTracker : public qel_MDragTracker {
public:
    void TrackDrag(const qel_CDragReference&, const qel_CMouseEvent&) override { throw qel_XPlatformError(ENODEV); }
};

CNoDragTracker sNoDragTracker;
qel_MDragTracker* sInstalledTracker = nullptr;

} // namespace

qel_MDragTracker& qel_MDragTracker::Get()
{
    // Callers get a usable reference even with nothing installed; the fallback's ENODEV then
    // becomes a false answer in Track.
    return sInstalledTracker != nullptr ? *sInstalledTracker : sNoDragTracker;
}

qel_MDragTracker* qel_MDragTracker::Install(qel_MDragTracker* tracker)
{
    // Handing back the previous tracker lets a caller put it back later with a second Install.
    return std::exchange(sInstalledTracker, tracker);
}

void qel_CDragReference::SetImage(SImage image)
{
    // The signs are tested before the casts, since a negative side would wrap to a huge size_t.
    // Multiplying as size_t keeps 70000 x 70000 = 4,900,000,000 from overflowing 32 bits.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        throw std::invalid_argument("qel_CDragReference: a drag image of " + std::to_string(image.width) + " x " +
                                    std::to_string(image.height) + " pixels cannot hold " +
                                    std::to_string(image.pixels.size()) + " pixels");
    mImage = std::make_unique<SImage>(std::move(image));
}
