/*
 * Sets up what container tests need before the first test runs: a global test environment installs
 * in-memory drawing surfaces and registers the resources, the container classes and the test
 * classes. STestDocument then joins a window, a document and an overlap page, through which tests
 * add components and frames. CBytes builds expected big-endian bytes to compare with what the
 * streams write, and Hex prints them.
 */
#include "BdlTestSupport.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_RegisterContainerClasses.h"

#include "qel_CViewContext.h"
#include "qel_LStreamableClass.h"
#include "quarlo_Resources.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>

const qel_MStreamable::CClassNode& CTestContent::ClassNode()
{
    return qel_LStreamableClass<CTestContent, bdl_CContent>::Instance();
}

std::unique_ptr<bdl_CComponent> CTestComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    // Initialize runs once the object is whole: a virtual call made from the base constructor
    // would not reach this class's overrides, such as MakeContent.
    auto component = std::make_unique<CTestComponent>(storageSpec.GetContainer());
    component->Initialize();
    return component;
}

const qel_MStreamable::CClassNode& CTestComponent::ClassNode()
{
    return qel_LStreamableClass<CTestComponent, bdl_CComponent>::Instance();
}

std::unique_ptr<bdl_CComponentFrame> CTestFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<CTestFrame>(window);
}

const qel_MStreamable::CClassNode& CTestFrame::ClassNode()
{
    return qel_LStreamableClass<CTestFrame, bdl_CComponentFrame>::Instance();
}

void CTestFrame::GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const
{
    bdl_CComponentFrame::GetSizeLimits(minimum, maximum);
    // Raises the base class's minimum but never lowers it: a base minimum of (5, 30) becomes (20,
    // 30). The maximum stays as the base set it.
    minimum = qel_CPoint(std::max(minimum.x, 20.0), std::max(minimum.y, 10.0));
}

void CTestFrame::Draw(qel_CCanvas& canvas)
{
    ++draws;
    qel_CViewContext context(canvas, *this);
    qel_CPenColors paint;
    InitPenColors(paint, colour, WhiteColor, kTransferCopy);
    context.DrawRect(GetLocalBounds(), 2, paint);
}

namespace {

// Offscreen surfaces in memory for pictures and bitmaps.
class CMemoryPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }
};

class CContainerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Static because Install receives only an address, and the factory must still exist after
        // SetUp returns.
        static CMemoryPortFactory factory;
        qel_MPortFactory::Install(&factory);
        quarlo_RegisterResources();
        bdl_RegisterContainerClasses();
        RegisterTestClasses();
    }
};

// The variable exists so that the call runs during static initialisation, before main starts the
// tests. GoogleTest takes ownership of the environment and deletes it.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new CContainerEnvironment);

}  // namespace

void RegisterTestClasses()
{
    bdl_CComponentArchiver::Get().Register(CTestComponent::kClassID, &CTestComponent::Create);
    bdl_CFrameArchiver::Get().Register(CTestFrame::kClassID, &CTestFrame::Create);
    // The frame creator is added only when none is there, so a repeated call keeps the first one.
    if (GetFrameCreator(CTestFrame::kClassID) == nullptr)
        RegisterFrameCreator(CTestFrame::kClassID, std::make_unique<bdl_CStdFrameCreator<CTestComponent, CTestFrame>>());
}

STestDocument::STestDocument(int32_t width, int32_t height) : window(width, height)
{
    window.position = qel_CPoint(0, 0);
    document = std::make_unique<bdl_MDocument>(bdl_CComponentContainer::AllocateOwnerID());
    document->ResetContentRoot();
    auto root = std::make_unique<bdl_CFrameContainerView>(&window, qel_CRect(0, 0, width, height),
                                                          bdl_CFrameContainerView::kOverlap);
    // The plain pointer is taken before the move, which leaves root empty; the window owns the
    // view from then on.
    view = root.get();
    window.AdoptFrameView(std::move(root));
    if (auto* interface = bdl_CDefContainerInterface::GetInstalled())
        interface->BindWindow(&window, document->GetOwnerID());
    window.UpdateNow();
}

STestDocument::~STestDocument()
{
    if (auto* interface = bdl_CDefContainerInterface::GetInstalled())
        interface->BindWindow(&window, 0);
    // The frame view goes before the document, while the components its frames show still exist.
    // Left to the members' own destruction, document would go first, since window is declared
    // before it.
    window.DeleteFrameView();
    document.reset();
}

CTestComponent* STestDocument::AddComponent(int32_t value)
{
    auto component = std::make_unique<CTestComponent>(document.get());
    component->Initialize();
    // Set before the move below, which empties component. The document owns the component
    // afterwards; the caller gets a plain pointer.
    component->Content()->value = value;
    return static_cast<CTestComponent*>(document->AddNewComponent(std::move(component)));
}

bdl_CComponentFrame* STestDocument::AddFrame(bdl_CComponent* component, const qel_CRect& rect)
{
    return Page().CreateFrame(component, &window, rect);
}

bdl_COverlapFrameContainer& STestDocument::Page() const
{
    // The cast holds because the constructor made the view with kOverlap.
    return static_cast<bdl_COverlapFrameContainer&>(view->GetContainer());
}

CBytes& CBytes::U8(uint8_t v)
{
    mBytes.push_back(v);
    return *this;
}

// High byte first: 0x1234 gives 12 34. U32, Code, F64 and Header all build on this order.
CBytes& CBytes::U16(uint16_t v) { return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v)); }

CBytes& CBytes::U32(uint32_t v) { return U16(static_cast<uint16_t>(v >> 16)).U16(static_cast<uint16_t>(v)); }

CBytes& CBytes::Code(const char (&code)[5]) { return U32(qel_FourChar(code)); }

CBytes& CBytes::F64(double v)
{
    const auto bits = std::bit_cast<uint64_t>(v);
    return U32(static_cast<uint32_t>(bits >> 32)).U32(static_cast<uint32_t>(bits));
}

CBytes& CBytes::Raw(const Bytes& bytes)
{
    mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
    return *this;
}

CBytes& CBytes::Header(std::initializer_list<std::pair<uint32_t, uint16_t>> layers)
{
    // A zero word comes before the count. One layer with id 0x74636E74 and length 4 gives 00 00 00
    // 01 74 63 6E 74 00 04.
    U16(0).U16(static_cast<uint16_t>(layers.size()));
    for (const auto& [id, length] : layers)
        U32(id).U16(length);
    return *this;
}

std::string Hex(const Bytes& bytes)
{
    std::string text;
    char buffer[4];
    for (unsigned char b : bytes) {
        // Two digits, a space and the terminating null fill the four chars exactly. The last byte
        // keeps its space too: 0A FF gives "0A FF ".
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        text += buffer;
    }
    return text;
}
