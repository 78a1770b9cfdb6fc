// Reads arbitrary bytes as the 'DCOb' clipboard data of one component, as Paste does, into
// a document. What was read must write back, and the written bytes must read again and
// write the same.
//
// Input: the component archiver's record (class id, component object, content flag,
// content object), big-endian.
#include "vl_CRestoreObjectCommand.h"
#include "vl_UAppClasses.h"

#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"

#include "qel_CGraphicsPort.h"
#include "qel_Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class CPort : public qel_CGraphicsPort {
public:
    CPort(int32_t width, int32_t height)
        : qel_CGraphicsPort(width, height, 32), mWidth(width), mPixels(static_cast<size_t>(width) * height, 0xFFFFFFFFu)
    {
    }

protected:
    uint32_t* GetScanLine(int32_t row) override { return mPixels.data() + static_cast<size_t>(row) * mWidth; }
    const uint32_t* GetScanLine(int32_t row) const override { return mPixels.data() + static_cast<size_t>(row) * mWidth; }
    int32_t MeasureText(std::string_view text, const qel_STextState&) override
    {
        return static_cast<int32_t>(text.size()) * 6;
    }
    qel_CFontMetrics MeasureFont(const qel_STextState&) override { return qel_CFontMetrics(); }
    void RenderText(std::string_view, const qel_STextState&, qel_STextMask& mask) override { mask = {}; }

private:
    int32_t mWidth;
    std::vector<uint32_t> mPixels;
};

// Offscreen surfaces (pictures, bitmaps) in memory.
class CPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CPort>(width, height);
    }
};

// The component the bytes hold, added to the document and attached as a paste does;
// null when the bytes were refused.
bdl_CComponent* Paste(bdl_MDocument& document, const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<bdl_CComponent> component;
    try {
        component = vl_CPasteObjectCommand::ReadObjectData(bytes.data(), static_cast<int32_t>(bytes.size()), &document);
    } catch (const qel_XIOError&) {
        return nullptr;
    }
    bdl_CComponent* added = document.AddNewComponent(std::move(component));
    added->AttachContent(bdl_CStorageSpec(2, bdl_CStorageSpec::kDocumentKind, &document));
    return added;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CPortFactory factory;
    static const bool registered = [] {
        qel_MPortFactory::Install(&factory);
        bdl_RegisterContainerClasses();
        vl_RegisterAppClasses();
        if (!bdl_CContainerInterface::HasContainerInterface())
            bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
        return true;
    }();
    (void)registered;
    if (size > 0x100000)
        return 0;
    const std::vector<uint8_t> input(data, data + size);
    std::vector<uint8_t> written;
    {
        bdl_MDocument first(bdl_CComponentContainer::AllocateOwnerID());
        first.ResetContentRoot();
        const bdl_CComponent* component = Paste(first, input);
        if (component == nullptr)
            return 0;
        written = vl_CPasteObjectCommand::WriteObjectData(*component, &first);
    }
    bdl_MDocument second(bdl_CComponentContainer::AllocateOwnerID());
    second.ResetContentRoot();
    const bdl_CComponent* again = Paste(second, written);
    if (again == nullptr)
        std::abort();
    if (vl_CPasteObjectCommand::WriteObjectData(*again, &second) != written)
        std::abort();
    return 0;
}
