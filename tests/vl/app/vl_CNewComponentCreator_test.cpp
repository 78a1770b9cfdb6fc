/*
 * Drives vl_CNewComponentCreator::CreateComponent with a kind and a location and checks the
 * component, the request behind it, the undo history and the alerts. The makers registered here
 * stand between creator and document: the recording ones note the request they get, then hand back
 * a command or null, while others fail on purpose. Requests are kept in globals and makers in a
 * static registry, so the fixture clears the first before a test and takes its makers out after
 * it. A test that creates several components clears the recordings between them itself.
 */
#include "vl_CNewComponentCreator.h"

#include "ViewTestSupport.h"
#include "vl_MemoryPorts.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_CNewComponentCommand.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CUndoHistory.h"
#include "qel_UAlerts.h"
#include "qel_UServices.h"
#include "vl_AppTestSupport.h"
#include "vl_CContainerContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Keeps only the text of an alert and drops its kind, so the tests judge how many alerts came and
// what they said, not how they were classed.
class CAlerts : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind, const qel_CString& text) override { shown.push_back(text); }
    std::vector<qel_CString> shown;
};

// The requests the makers got, in order, with the maker's name.
std::vector<std::string> gRequests;
// Whole copies of the requests, for looking at bounds, names and flags after the creator has
// returned. Only Make adds here, while Decline adds to gRequests alone, so the two vectors run in
// step only as long as no maker declines.
std::vector<vl_SNewComponentRequest> gRequestDetails;

// Records the request before building the command, giving entries such as "own graf". The default
// name and the flags are not passed on to the command, so the recorded request is the only place
// where a test can check them.
std::unique_ptr<bdl_CNewComponentCommand> Make(const char* maker, const vl_SNewComponentRequest& request)
{
    gRequests.push_back(std::string(maker) + " " + qel_FourCharText(request.kind));
    gRequestDetails.push_back(request);
    return std::make_unique<bdl_CNewComponentCommand>(request.commandOwner, request.container, request.frameOwner,
                                                      request.kind, request.bounds, 0);
}
// A maker is a plain function pointer and cannot carry a name with it, so each name needs a
// function of its own.
std::unique_ptr<bdl_CNewComponentCommand> MakeGeneric(const vl_SNewComponentRequest& r) { return Make("generic", r); }
std::unique_ptr<bdl_CNewComponentCommand> MakeOwn(const vl_SNewComponentRequest& r) { return Make("own", r); }
// Answers null, which means no command but no failure either. The call is still recorded, which
// lets a test tell a maker that declined from one that was never asked.
std::unique_ptr<bdl_CNewComponentCommand> Decline(const vl_SNewComponentRequest& r)
{
    gRequests.push_back("declined " + qel_FourCharText(r.kind));
    return nullptr;
}
// Fails before there is a command, with a standard exception, whereas CFailingCommand fails later
// with one of the qel types. Together they cover both stages and both families of exception.
std::unique_ptr<bdl_CNewComponentCommand> Throw(const vl_SNewComponentRequest&)
{
    throw std::runtime_error("no memory for the component");
}

// A text box whose command fails while it runs, after the container took nothing.
class CFailingCommand : public bdl_CNewComponentCommand {
public:
    using bdl_CNewComponentCommand::bdl_CNewComponentCommand;
    // The inherited DoIt is not called, so no component or frame is added before the exception
    // leaves.
    void DoIt() override { throw qel_XFormatError("the component could not be made"); }
};
std::unique_ptr<bdl_CNewComponentCommand> MakeFailing(const vl_SNewComponentRequest& r)
{
    return std::make_unique<CFailingCommand>(r.commandOwner, r.container, r.frameOwner, r.kind, r.bounds, 0);
}

class VlNewComponentCreator : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_InstallProgramResources();
        bdl_RegisterContainerClasses();
        mContent = std::make_unique<vl_CContainerContent>();
        // The recordings are globals and would otherwise still hold the requests of the test that
        // ran before.
        gRequests.clear();
        gRequestDetails.clear();
        // The default maker serves kinds that have none of their own, such as the graph and the
        // text box. A test that wants another maker registers it on top of this.
        vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_UNewComponentCommands::kDefaultMaker, &MakeGeneric);
    }
    void TearDown() override
    {
        // Registering null takes a maker out. The list has to name each kind that a test here
        // registers; one left out would keep its maker and change the outcome of later tests, for
        // instance a slider that is expected to give null.
        for (const qel_FourCC kind : {vl_UNewComponentCommands::kDefaultMaker, vl_CNewComponentCreator::kSlider,
                                      vl_CNewComponentCreator::kCaseTable, vl_CNewComponentCreator::kGraph,
                                      vl_CNewComponentCreator::kTextBox})
            vl_UNewComponentCommands::RegisterComponentCommandMaker(kind, nullptr);
        // Released here and not left to the destructor, because members are destroyed from the
        // last one up: the alert presenter would then be gone before the document.
        mContent.reset();
    }
    // The same document fills the first two places and its page is the frame owner; requests are
    // compared with these addresses later. The creator works on objects that belong to mContent,
    // so it must not be used once that is reset.
    vl_CNewComponentCreator Creator()
    {
        bdl_MDocument& document = mContent->GetComponents();
        return vl_CNewComponentCreator(&document, &document, &mContent->GetPage(), nullptr);
    }
    const std::vector<qel_CString>& Alerts() const { return mAlerts.shown; }

    vl_CMemoryPortFactory mPorts;
    std::unique_ptr<vl_CContainerContent> mContent;
    CAlerts mAlerts;
    // Has to stay below mAlerts: it takes that object's address when it is built, and it is
    // destroyed first, so the presenter is not left installed after the object is gone.
    qel_StInstalled<qel_MAlertPresenter> mInstalledAlerts{&mAlerts};
};
}  // namespace

// Each kind: its default frame size (fitted to the window for all but the slider), its
// default name, which maker it goes to, and the flag a collection passes.
TEST_F(VlNewComponentCreator, MakesEachKindWithItsSizeNameAndCommand)
{
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CNewComponentCreator::kSlider, &MakeOwn);
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CNewComponentCreator::kCaseTable, &MakeOwn);
    struct SRow {
        qel_FourCC kind;
        qel_CPoint size;
        const char* name;
        const char* maker;
        uint32_t flags;
        bool fitted;
    };
    const qel_CPoint standard = GetDefaultFrameSize(qel_FourChar("GrpF"));
    // Slider and case table are marked "own" because MakeOwn was registered for them above; the
    // other four fall back to the default maker. An empty name means that the request carries no
    // default name.
    const std::vector<SRow> rows = {
        {vl_CNewComponentCreator::kCollection, qel_CPoint(60, 56), "Collection", "generic", 1, true},
        {vl_CNewComponentCreator::kSummaryTable, qel_CPoint(250, 150), "Summary Table", "generic", 0, true},
        {vl_CNewComponentCreator::kGraph, standard, "Graph", "generic", 0, true},
        {vl_CNewComponentCreator::kCaseTable, GetDefaultFrameSize(qel_FourChar("CTbF")), "", "own", 0, true},
        {vl_CNewComponentCreator::kSlider, GetDefaultFrameSize(qel_FourChar("SldF")), "", "own", 0, false},
        {vl_CNewComponentCreator::kTextBox, qel_CPoint(175, 50), "", "generic", 0, true},
    };
    vl_CNewComponentCreator creator = Creator();
    for (const SRow& row : rows) {
        SCOPED_TRACE(qel_FourCharText(row.kind));
        // Cleared on each pass, so that front() is this row's request and the comparison with a
        // one-element vector also proves that exactly one maker was asked, once.
        gRequests.clear();
        gRequestDetails.clear();
        bdl_CComponent* made = creator.CreateComponent(row.kind, qel_CPoint(40, 30));
        ASSERT_NE(made, nullptr);
        // Looking the component up by its ID shows that the answer is the very object the document
        // holds.
        EXPECT_EQ(mContent->GetComponents().FindComponent(made->GetID()), made);
        ASSERT_EQ(gRequests, std::vector<std::string>{std::string(row.maker) + " " + qel_FourCharText(row.kind)});
        const vl_SNewComponentRequest& request = gRequestDetails.front();
        // The expected size goes through FitSize with the page's present bounds, so the test holds
        // whatever size the page has. The slider is compared with its unfitted size.
        const qel_CPoint size =
            row.fitted ? bdl_COverlapFrameContainer::FitSize(row.size, mContent->GetPage().GetBounds()) : row.size;
        EXPECT_EQ(request.bounds.GetWidth(), size.x);
        EXPECT_EQ(request.bounds.GetHeight(), size.y);
        // The location counts from the page's left edge: with bounds starting at 12, a location of
        // 40 would give 52.
        EXPECT_EQ(request.bounds.left, 40 + mContent->GetPage().GetBounds().left);
        EXPECT_EQ(request.defaultName, row.name);
        EXPECT_EQ(request.flags, row.flags);
        EXPECT_EQ(request.container, &mContent->GetComponents());
        EXPECT_EQ(request.frameOwner, &mContent->GetPage());
    }
    EXPECT_TRUE(Alerts().empty());
    // The rows share one document and nothing is removed between them, so six rows leave six
    // components.
    EXPECT_EQ(mContent->GetComponents().CountComponents(), static_cast<int32_t>(rows.size()));
}

// The made component stays undoable in the document's history.
TEST_F(VlNewComponentCreator, LeavesTheCreationInTheUndoHistory)
{
    vl_CNewComponentCreator creator = Creator();
    bdl_CComponent* made = creator.CreateComponent(vl_CNewComponentCreator::kTextBox, qel_CPoint(40, 30));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(mContent->GetPage().CountFrames(), 1);
    // A single undo has to take away both the component and its frame, which means that creation
    // is one step in the history.
    mContent->GetComponents().GetUndoHistory().Undo();
    EXPECT_EQ(mContent->GetComponents().CountComponents(), 0);
    EXPECT_EQ(mContent->GetPage().CountFrames(), 0);
}

// A maker registered for a kind makes it in place of the generic command.
TEST_F(VlNewComponentCreator, UsesTheMakerRegisteredForAKind)
{
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CNewComponentCreator::kGraph, &MakeOwn);
    ASSERT_NE(Creator().CreateComponent(vl_CNewComponentCreator::kGraph, qel_CPoint(40, 30)), nullptr);
    EXPECT_EQ(gRequests, std::vector<std::string>{"own graf"});
}

// A collection without a place (a zero coordinate) goes where the page puts new frames.
TEST_F(VlNewComponentCreator, LetsThePagePlaceAFrameWithoutLocation)
{
    // PlaceNewFrame is told that there is no location by NaN, the creator by a zero. One zero
    // coordinate is enough: (0, 80) is placed just like (0, 0), and the 80 is ignored.
    const double nowhere = std::numeric_limits<double>::quiet_NaN();
    for (const qel_CPoint location : {qel_CPoint(0, 0), qel_CPoint(0, 80), qel_CPoint(80, 0)}) {
        SCOPED_TRACE(std::to_string(location.x) + ", " + std::to_string(location.y));
        gRequestDetails.clear();
        // Asked before the component is made, because the creation adds a frame to the page and
        // the page might then answer with another place.
        const qel_CRect expected = mContent->GetPage().PlaceNewFrame(qel_CPoint(nowhere, nowhere), qel_CPoint(60, 56), true);
        ASSERT_NE(Creator().CreateComponent(vl_CNewComponentCreator::kCollection, location), nullptr);
        ASSERT_EQ(gRequestDetails.size(), 1u);
        const qel_CRect& bounds = gRequestDetails.front().bounds;
        EXPECT_EQ(bounds.left, expected.left);
        EXPECT_EQ(bounds.top, expected.top);
        EXPECT_EQ(bounds.GetWidth(), 60);
        EXPECT_EQ(bounds.GetHeight(), 56);
    }
}

// Nothing made and nothing shown: an unknown kind, a kind without a command, a maker that
// declines.
TEST_F(VlNewComponentCreator, GivesNothingQuietlyWhenNoCommandIsMade)
{
    vl_CNewComponentCreator creator = Creator();
    // MakeGeneric is still the default maker for these three calls. They give null without it
    // being asked, so an unknown kind, a slider or a case table does not fall back to the default.
    EXPECT_EQ(creator.CreateComponent(qel_FourChar("zzzz"), qel_CPoint(40, 30)), nullptr);
    EXPECT_EQ(creator.CreateComponent(vl_CNewComponentCreator::kSlider, qel_CPoint(40, 30)), nullptr);
    EXPECT_EQ(creator.CreateComponent(vl_CNewComponentCreator::kCaseTable, qel_CPoint(40, 30)), nullptr);
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CNewComponentCreator::kTextBox, &Decline);
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_UNewComponentCommands::kDefaultMaker, &Decline);
    EXPECT_EQ(creator.CreateComponent(vl_CNewComponentCreator::kTextBox, qel_CPoint(40, 30)), nullptr);
    // Two entries from one call: the text box's own maker is asked first, and when it answers null
    // the default maker gets its turn. The calls before it left no entry at all.
    EXPECT_EQ(gRequests, (std::vector<std::string>{"declined text", "declined text"}));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(mContent->GetComponents().CountComponents(), 0);
}

// A failure while the command is made or run is told to the user and gives null; the
// document is left as it was.
TEST_F(VlNewComponentCreator, TellsTheUserWhenCreationFails)
{
    // The user sees this fixed text in both cases; the exception's own message, such as "no memory
    // for the component", does not appear.
    const qel_CString text = "An unknown error occurred during creation of the specified component.";
    for (const vl_UNewComponentCommands::Maker maker : {&Throw, &MakeFailing}) {
        SCOPED_TRACE(maker == &Throw ? "the maker throws" : "the command throws");
        mAlerts.shown.clear();
        vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CNewComponentCreator::kTextBox, maker);
        EXPECT_EQ(Creator().CreateComponent(vl_CNewComponentCreator::kTextBox, qel_CPoint(40, 30)), nullptr);
        EXPECT_EQ(Alerts(), std::vector<qel_CString>{text});
        EXPECT_EQ(mContent->GetComponents().CountComponents(), 0);
        // A command that threw must not be kept in the history, or the user could undo something
        // that never happened.
        EXPECT_FALSE(mContent->GetComponents().GetUndoHistory().CanUndo());
    }
}
