#include "vl_PageDocumentTestSupport.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CFrameContainerView.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CMFSStyleIO.h"
#include "qel_CSystemEvent.h"
#include "qel_CTreeViewApproxState.h"
#include "qel_CUndoHistory.h"
#include "qel_CUndoMenuHandler.h"
#include "qel_IconTestSupport.h"
#include "qel_MemoryDrawingTestSupport.h"
#include "qel_PlainTextEngine.h"
#include "qel_UClassRegistry.h"
#include "qel_UTextClasses.h"
#include "quarlo_Resources.h"
#include "vl_UAppClasses.h"
#include "vl_UDocumentFile.h"
#include "vl_UEngineRegistration.h"

#include <unistd.h>

namespace {

// Every icon the frames ask for, as grey art: the program's art is drawn by the platform.
class CGreyIconSource : public qel_MIconSource {
public:
    std::shared_ptr<const qel_MPlatformIcon> LoadIcon(int32_t /*id*/) override
    {
        return std::make_shared<CSolidIcon>(0xFF808080);
    }

private:
    qel_StInstalled<qel_MIconSource> mInstalled{this};
};

} // namespace

struct vl_CPageDocumentTest::SServices {
    CMemoryPortFactory ports;
    CGreyIconSource icons;
    CPlainEngine textEngine;
    CAlertRecorder alerts;
};

vl_CPageDocumentTest::vl_CPageDocumentTest(std::vector<LayerRegistration> layers) : mLayers(std::move(layers)) {}
vl_CPageDocumentTest::~vl_CPageDocumentTest() = default;

void vl_CPageDocumentTest::SetUp()
{
    // The texts again at every test: fixtures of other layers install their own between.
    quarlo_RegisterResources();
    // In the program's order, bottom layer first, each routine using only what the ones
    // before it registered; at every test, as what a test registered as an external-object
    // handler is taken out when it ends, and the routines register only what is missing.
    for (LayerRegistration registerLayer : {qel_RegisterCoreClasses, qel_RegisterTextClasses, qel_RegisterMFSClasses,
                                            qel_RegisterUIClasses, bdl_RegisterContainerClasses,
                                            vl_RegisterEngineClasses, vl_RegisterAppClasses})
        registerLayer();
    for (LayerRegistration registerLayer : mLayers)
        registerLayer();
    vl_UDocumentFile::RegisterDocumentTypes();
    mServices = std::make_unique<SServices>();
    mFolder = std::filesystem::temp_directory_path() /
              (std::string("quarlo-page-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
               std::to_string(::getpid()));
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder);
    mContentFactorySet = !vl_CDocument::HasContentFactory();
    if (mContentFactorySet)
        vl_CDocument::SetContentFactory([] { return std::make_unique<vl_CContainerContent>(); });
    mDocument = std::make_unique<vl_CDocument>();
    Show();
}

void vl_CPageDocumentTest::TearDown()
{
    if (mDocument != nullptr) {
        Content().Unshow();
        mDocument->SetChanged(false);
        mDocument.reset();
    }
    mWindow.DeleteFrameView();
    if (mContentFactorySet)
        vl_CDocument::SetContentFactory(nullptr);
    mServices.reset();
    std::filesystem::remove_all(mFolder);
}

vl_CContainerContent& vl_CPageDocumentTest::Content() const
{
    return dynamic_cast<vl_CContainerContent&>(mDocument->GetContent());
}

void vl_CPageDocumentTest::Show()
{
    bdl_CFrameContainerView& page = Content().ShowOn(mWindow, qel_CRect(0, 0, 800, 600));
    // Undo and Redo reach the document's history from the page, as in the program.
    page.AdoptHandler(new qel_CUndoMenuHandler(mDocument->GetUndoHistory()));
    page.BecomeTarget(false);
}

const std::vector<std::string>& vl_CPageDocumentTest::Alerts() const
{
    return mServices->alerts.alerts;
}

bdl_CComponentFrame* vl_CPageDocumentTest::Place(qel_FourCC componentClass, double h, double v)
{
    if (!Content().CreateComponent(componentClass, h, v)) {
        ADD_FAILURE() << "nothing makes the class";
        return nullptr;
    }
    mDocument->MarkChanged();
    return Page().GetTarget();
}

bool vl_CPageDocumentTest::Click(const qel_CPoint& canvas, uint32_t when)
{
    const qel_CPoint global = mWindow.LocalToGlobal(canvas);
    qel_SEventRecord record;
    record.whereH = static_cast<int16_t>(global.x);
    record.whereV = static_cast<int16_t>(global.y);
    record.when = when;
    CScriptedMouse still({});
    const bool handled = mWindow.DispatchEvent(kEventMouseDown, record);
    mWindow.DispatchEvent(kEventMouseUp, record);
    return handled;
}

bool vl_CPageDocumentTest::OpenDocument(const std::filesystem::path& file)
{
    auto opened = std::make_unique<vl_CDocument>();
    const vl_CDocument::SOpenResult result = opened->Open(qel_CFileSpec(file));
    EXPECT_TRUE(result.opened) << result.message;
    if (!result.opened)
        return false;
    Content().Unshow();
    mDocument->SetChanged(false);
    mDocument = std::move(opened);
    Show();
    return true;
}
