#include "vl_CGraphFrame.h"

#include "ViewTestSupport.h"
#include "bdl_CComponentArchiver.h"
#include "bdl_CFrameArchiver.h"
#include "qel_CGraphicsPort.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CUndoHistory.h"
#include "bdl_CNewComponentCommand.h"
#include "qel_CSpecialViews.h"
#include "qel_CSystemEvent.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_UDeferredCalls.h"
#include "qel_UDeferredCommands.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CInspectObjItemHandler.h"
#include "vl_MInspectorWindows.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CPlot.h"
#include "vl_CPlotCreator.h"
#include "vl_CTitleBarView.h"
#include "vl_GraphComponentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class CMemoryPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }
};

// Writes down the commands posted to the application.
class CPostedCommands : public qel_MPostedCommandTarget {
public:
    CPostedCommands() : mPrevious(qel_MPostedCommandTarget::Install(this)) {}
    ~CPostedCommands() override { qel_MPostedCommandTarget::Install(mPrevious); }
    bool ObeyPostedCommand(int32_t command) override
    {
        commands.push_back(command);
        return true;
    }
    std::vector<int32_t> commands;

private:
    qel_MPostedCommandTarget* mPrevious;
};

// A view that can hold the keyboard target.
class CTargetView : public qel_CView {
public:
    using qel_CView::qel_CView;
    bool CanBeTarget() const override { return true; }
};

// A layout view of the test's: a view of its own in the rectangle given, which writes
// down the context clicks it hears.
class CLayoutViews : public vl_MGraphLayoutViews {
public:
    CLayoutViews() : mPrevious(vl_MGraphLayoutViews::Install(this)) {}
    ~CLayoutViews() override { vl_MGraphLayoutViews::Install(mPrevious); }
    qel_CView* MakeLayoutView(vl_CGraphFrame& frame, const qel_CRect& rect, vl_CGraphLayout& layout) override
    {
        layouts.push_back(&layout);
        return new CTargetView(&frame, rect, qel_FourChar("glvw"));
    }
    void PassContextClick(qel_CView& layoutView, const qel_CMouseEvent&) override { clicked.push_back(&layoutView); }
    std::vector<vl_CGraphLayout*> layouts;
    std::vector<qel_CView*> clicked;

private:
    vl_MGraphLayoutViews* mPrevious;
};

std::string Text(const qel_CRect& r)
{
    const auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    return n(r.left) + "," + n(r.top) + "," + n(r.right) + "," + n(r.bottom);
}

std::vector<std::string> Items(const qel_CMenu& menu)
{
    std::vector<std::string> items;
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
        qel_CString text;
        menu.GetItemText(i, text);
        items.push_back(menu.IsSeparator(i) ? std::string("-")
                                             : std::string(text.c_str()) + " " + std::to_string(menu.GetItemCommand(i)));
    }
    return items;
}

class VlGraphFrame : public vl_CGraphDocumentTest {
protected:
    void SetUp() override
    {
        vl_CGraphDocumentTest::SetUp();
        mPrevious = qel_MPortFactory::Install(&mPorts);
        mWindow = std::make_unique<CTestWindow>(320, 260);
        mWindow->position = qel_CPoint(0, 0);
    }
    void TearDown() override
    {
        mWindow.reset();
        qel_MPortFactory::Install(mPrevious);
    }
    // The graph's frame from its creator, as the window's root.
    vl_CGraphFrame& MakeFrame()
    {
        std::unique_ptr<bdl_CComponentFrame> made = CreateFrameFor(mGraph, mWindow.get(), qel_CRect(0, 0, 300, 245));
        auto* frame = dynamic_cast<vl_CGraphFrame*>(made.get());
        EXPECT_NE(frame, nullptr);
        mWindow->AdoptFrameView(std::move(made));
        return *frame;
    }

    CMemoryPortFactory mPorts;
    qel_MPortFactory* mPrevious = nullptr;
    std::unique_ptr<CTestWindow> mWindow;
};

}  // namespace

// The graph kind is known to every registry a page uses: the component and frame
// archivers, the frame creators (300 by 245) and the new-component commands.
TEST_F(VlGraphFrame, GraphKindIsRegisteredWhereAPageLooksForIt)
{
    const bdl_CStorageSpec storage(0, 0, &mDocument);
    std::unique_ptr<bdl_CComponent> made = bdl_CComponentArchiver::Get().Create(qel_FourChar("graf"), storage);
    auto* graph = dynamic_cast<vl_CGraphComponent*>(made.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_NE(graph->GetGraphContent(), nullptr) << "initialised by the creator";
    EXPECT_EQ(graph->GetFrameClassID(), qel_FourChar("GrpF"));
    qel_CString name;
    graph->GetDisplayName(name, 0);
    EXPECT_EQ(name, "Graph");
    EXPECT_TRUE(bdl_CFrameArchiver::Get().IsRegistered(qel_FourChar("GrpF")));
    EXPECT_EQ(GetDefaultFrameSize(qel_FourChar("GrpF")).x, 300);
    EXPECT_EQ(GetDefaultFrameSize(qel_FourChar("GrpF")).y, 245);
    EXPECT_TRUE(vl_UNewComponentCommands::HasComponentCommandMaker(vl_CNewComponentCreator::kGraph));
    vl_SNewComponentRequest request;
    request.kind = vl_CNewComponentCreator::kGraph;
    request.commandOwner = &mDocument;
    request.container = &mDocument;
    request.defaultName = "Graph";
    EXPECT_NE(vl_UNewComponentCommands::MakeRegisteredComponentCommand(request), nullptr);
}

// Golden bytes of the component: the container's layer (an empty string), the name, and
// the empty 'graf' layer; a graph reads its name back.
TEST_F(VlGraphFrame, ComponentWritesOnlyTheBaseLayersAndAnEmptyOwn)
{
    mGraph->SetName("Heights");
    EXPECT_EQ(qel_WrittenBytes(*mGraph), qel_HexBytes("0000 0003 'QCmp' 0001 'DCmp' 0008 'graf' 0000"
                                                      " 00  07 'Heights'"));
    vl_CGraphComponent& read = AddGraph();
    qel_ReadObject(read, qel_WrittenBytes(*mGraph));
    EXPECT_EQ(read.GetName(), "Heights");
    EXPECT_TRUE(read.CanTakeSource());
    EXPECT_TRUE(read.HoldsCaseData());
}

// The frame's chain: the container frame's layer, then the empty engine, filtered and
// graph layers; a frame read back from its stream is a graph frame again.
TEST_F(VlGraphFrame, FrameStreamsUnderItsOwnEmptyLayer)
{
    vl_CGraphFrame& frame = MakeFrame();
    const qel_Bytes bytes = qel_WrittenBytes(frame);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(qel_Bytes(bytes.begin(), bytes.begin() + 4), qel_HexBytes("0000 0004"));
    const qel_Bytes tail = qel_HexBytes("'vlpF' 0000 'FltF' 0000 'GrpF' 0000");
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end()), bytes.end());

    std::unique_ptr<bdl_CComponentFrame> read = bdl_CFrameArchiver::Get().Create(qel_FourChar("GrpF"), mWindow.get());
    ASSERT_NE(dynamic_cast<vl_CGraphFrame*>(read.get()), nullptr);
    EXPECT_EQ(qel_ReadObject(*read, bytes), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(qel_WrittenBytes(*read).size(), bytes.size());
}

// The title bar across the top, the layout view below it down to the filter bar, which
// takes its strip while the filter is on.
TEST_F(VlGraphFrame, LaysTheLayoutViewOutBetweenTitleAndFilterBar)
{
    CLayoutViews views;
    vl_CGraphFrame& frame = MakeFrame();
    ASSERT_NE(frame.GetTitlePopup(), nullptr);
    EXPECT_EQ(frame.GetTitlePopup()->GetViewID(), qel_FourChar("gtit"));
    const int title = static_cast<int>(vl_CTitleBarView::GetStdHeight());
    const std::string below = "0," + std::to_string(title) + ",300,245";
    EXPECT_EQ(Text(frame.GetTitlePopup()->GetFrameInSuper()), "0,0,300," + std::to_string(title));
    ASSERT_NE(frame.GetLayoutView(), nullptr);
    EXPECT_EQ(views.layouts, std::vector<vl_CGraphLayout*>{&Content().GetLayout()});
    EXPECT_EQ(Text(frame.GetLayoutView()->GetFrameInSuper()), below);
    EXPECT_EQ(Text(frame.GetContentBounds()), below);
    EXPECT_EQ(frame.GetFilter(), &Content().GetFilter());
}

// The pop-up of a graph with no attributes lists the kinds that take an empty placement,
// numbered from 9548, and shows the current plot's kind; a placement that changes the
// kinds rebuilds it after a snapshot is put back.
TEST_F(VlGraphFrame, PlotPopupListsTheKindsThatFit)
{
    vl_CGraphFrame& frame = MakeFrame();
    qel_CPopupMenuView* popup = frame.GetPlotPopup();
    ASSERT_NE(popup, nullptr);
    const auto expectedKinds = [this] {
        std::vector<vl_CInquiryCreator*> creators;
        Content().GetGraph().ListApplicablePlotCreators(creators);
        std::vector<std::string> items;
        int32_t command = vl_CGraphFrame::kFirstPlotCommand;
        for (const vl_CInquiryCreator* creator : creators) {
            qel_CString name;
            creator->GetName(name);
            items.push_back(std::string(name.c_str()) + " " + std::to_string(command++));
        }
        return items;
    };
    const std::vector<std::string> empty = expectedKinds();
    ASSERT_FALSE(empty.empty());
    EXPECT_EQ(Items(popup->GetMenu()), empty);
    EXPECT_EQ(popup->GetCurrentText(), vl_GetPlotKindName(Content().GetGraph().GetFirstPlot()->GetClassID()));

    mGraph->SetSourceDirect(Ref(*mCases));
    auto* command = new vl_CPreserveGraphStateCmd(mGraph, Content());
    Content().GetGraph().PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
    command->Do(true);
    mDocument.GetUndoHistory().Undo();
    mDocument.GetUndoHistory().Redo();
    EXPECT_NE(expectedKinds(), empty);
    EXPECT_EQ(Items(popup->GetMenu()), expectedKinds()) << "rebuilt on 'grst'";
    EXPECT_EQ(popup->GetCurrentText(), vl_GetPlotKindName(Content().GetGraph().GetFirstPlot()->GetClassID()));
}

// The graph menu holds the main graph's items: the short form until the frame is
// selected, the full form while it is; 'GMch' from the graph rebuilds it.
TEST_F(VlGraphFrame, GraphMenuFollowsSelectionAndTheGraph)
{
    vl_CGraphFrame& frame = MakeFrame();
    const auto graphItems = [this](bool full) {
        vl_CMenuItems items;
        Content().GetGraph().AddMenuItems(items, full);
        return items.items;
    };
    const auto menuItems = [&frame] { return Items(frame.GetGraphMenu()); };
    EXPECT_EQ(frame.GetGraphMenu().GetMenuID(), 3072);
    EXPECT_EQ(frame.GetGraphMenu().GetTitle(), "Graph") << "the title without its marker";
    frame.DeselectHook();
    EXPECT_EQ(menuItems(), graphItems(false));
    frame.SelectHook();
    EXPECT_EQ(menuItems(), graphItems(true));

    mGraph->SetSourceDirect(Ref(*mCases));
    frame.DeselectHook();
    Content().GetGraph().PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
    Content().GetGraph().Notify(kNotifyGraphMenuChanged);
    EXPECT_EQ(menuItems(), graphItems(true));
}

// The graph menu stands in the window's menu bar while the frame is selected, full, and
// leaves it with the selection, with the graph, or with the frame; a bar that goes first
// takes the menu along and the frame carries on with a new one.
TEST_F(VlGraphFrame, GraphMenuStandsInTheMenuBarWhileSelected)
{
    auto bar = std::make_unique<qel_CMenuBar>();
    mWindow->GetDispatcher().SetMenuBar(bar.get());
    vl_CGraphFrame& frame = MakeFrame();
    EXPECT_FALSE(frame.IsGraphMenuInstalled());
    frame.SelectHook();
    ASSERT_EQ(bar->FindMenu(vl_CGraphFrame::kGraphMenuID), &frame.GetGraphMenu());
    EXPECT_TRUE(frame.IsGraphMenuInstalled());
    vl_CMenuItems full;
    Content().GetGraph().AddMenuItems(full, true);
    EXPECT_EQ(Items(*bar->FindMenu(vl_CGraphFrame::kGraphMenuID)), full.items);
    Content().GetGraph().Notify(kNotifyGraphMenuChanged);
    EXPECT_EQ(Items(*bar->FindMenu(vl_CGraphFrame::kGraphMenuID)), full.items) << "rebuilt in the bar";

    frame.DeselectHook();
    EXPECT_EQ(bar->FindMenu(vl_CGraphFrame::kGraphMenuID), nullptr);
    EXPECT_FALSE(frame.IsGraphMenuInstalled());
    vl_CMenuItems shortForm;
    Content().GetGraph().AddMenuItems(shortForm, false);
    EXPECT_EQ(Items(frame.GetGraphMenu()), shortForm.items) << "the frame has it back";

    frame.SelectHook();
    frame.SelectHook();
    EXPECT_EQ(bar->GetMenus().size(), 1u) << "installed once";
    bar.reset();
    EXPECT_FALSE(frame.IsGraphMenuInstalled());
    EXPECT_EQ(frame.GetGraphMenu().GetMenuID(), vl_CGraphFrame::kGraphMenuID);
    frame.RebuildGraphMenu(true);
    EXPECT_EQ(Items(frame.GetGraphMenu()), full.items);
    frame.DeselectHook();

    qel_CMenuBar second;
    mWindow->GetDispatcher().SetMenuBar(&second);
    frame.SelectHook();
    ASSERT_NE(second.FindMenu(vl_CGraphFrame::kGraphMenuID), nullptr);
    mWindow.reset();
    EXPECT_EQ(second.FindMenu(vl_CGraphFrame::kGraphMenuID), nullptr) << "a closed frame takes its menu along";
}

// A graph that goes while its menu is in the bar takes the menu out of the bar.
TEST_F(VlGraphFrame, GraphThatGoesTakesItsMenuOutOfTheBar)
{
    qel_CMenuBar bar;
    mWindow->GetDispatcher().SetMenuBar(&bar);
    vl_CGraphFrame& frame = MakeFrame();
    frame.SelectHook();
    ASSERT_NE(bar.FindMenu(vl_CGraphFrame::kGraphMenuID), nullptr);
    std::unique_ptr<bdl_CComponent> removed = mDocument.RemoveComponent(mGraph);
    removed.reset();
    mGraph = nullptr;
    EXPECT_EQ(bar.FindMenu(vl_CGraphFrame::kGraphMenuID), nullptr);
    EXPECT_EQ(frame.GetGraphMenu().CountItems(), 0);
    frame.SelectHook();
    EXPECT_EQ(bar.FindMenu(vl_CGraphFrame::kGraphMenuID), nullptr) << "nothing to show without a graph";
    mWindow.reset();
}

// A double click sends the inspect-object command after the current event; a single
// click does not.
TEST_F(VlGraphFrame, DoubleClickAsksToInspectTheGraph)
{
    vl_CGraphFrame& frame = MakeFrame();
    CPostedCommands posted;
    qel_SEventRecord record{};
    for (uint16_t clicks : {1, 2}) {
        SCOPED_TRACE(clicks);
        frame.HandleMouseDown(qel_CMouseEvent(kEventMouseDown, record, mWindow.get(), clicks));
        RunDeferredCallbacks();
    }
    EXPECT_EQ(posted.commands, std::vector<int32_t>{vl_CGraphFrame::kInspectObjectCommand});
}

// The context menu holds the graph menu's items after the layout view heard the click.
TEST_F(VlGraphFrame, ContextMenuOffersTheGraphMenu)
{
    CLayoutViews views;
    vl_CGraphFrame& frame = MakeFrame();
    frame.SelectHook();
    ASSERT_GT(frame.GetGraphMenu().CountItems(), 0);
    qel_SEventRecord record{};
    const std::unique_ptr<qel_CPopupMenu> menu =
        frame.CreateContextMenu(qel_CMouseEvent(kEventMouseDown, record, mWindow.get(), 1));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenuID(), vl_CGraphFrame::kContextMenuID);
    EXPECT_EQ(Items(*menu), Items(frame.GetGraphMenu()));
    EXPECT_EQ(views.clicked, std::vector<qel_CView*>{frame.GetLayoutView()});
}

// The layout view takes the keyboard target when the frame is activated.
TEST_F(VlGraphFrame, LayoutViewTakesTheTargetOnActivation)
{
    CLayoutViews views;
    vl_CGraphFrame& frame = MakeFrame();
    ASSERT_NE(frame.GetLayoutView(), nullptr);
    frame.Activate();
    EXPECT_TRUE(frame.GetLayoutView()->IsTarget());
}

// The component and frame objects cut at every length throw the format error (the header
// alone: underflow); the empty 'graf' and 'GrpF' layers ask for no bytes of their own.
TEST_F(VlGraphFrame, ComponentAndFrameCutAtAnyLengthThrowTheFormatError)
{
    vl_CGraphFrame& frame = MakeFrame();
    mGraph->SetName("Heights");
    struct SRow {
        const char* name;
        qel_Bytes bytes;
        std::function<std::unique_ptr<qel_MStreamable>()> make;
    };
    const SRow rows[] = {
        {"component", qel_WrittenBytes(*mGraph), [this] { return std::make_unique<vl_CGraphComponent>(&mDocument); }},
        {"frame", qel_WrittenBytes(frame), [this] { return vl_CGraphFrame::Create(mWindow.get()); }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (size_t length = 0; length < row.bytes.size(); ++length) {
            SCOPED_TRACE("cut at " + std::to_string(length));
            const qel_Bytes cut(row.bytes.begin(), row.bytes.begin() + static_cast<long>(length));
            std::unique_ptr<qel_MStreamable> read = row.make();
            if (length < 2)
                QEL_EXPECT_THROW_MSG(qel_ReadObject(*read, cut), qel_XUnderflowError, "");
            else
                QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(*read, cut), qel_XFormatError, "qel_MStreamable: ");
        }
    }
}

// A frame that outlives its graph lets the content go and is destroyed safely.
TEST_F(VlGraphFrame, FrameOutlivesItsGraph)
{
    vl_CGraphFrame& frame = MakeFrame();
    frame.SelectHook();
    std::unique_ptr<bdl_CComponent> removed = mDocument.RemoveComponent(mGraph);
    removed.reset();
    mGraph = nullptr;
    EXPECT_EQ(frame.GetGraphContent(), nullptr);
    EXPECT_EQ(frame.GetGraphMenu().CountItems(), 0);
    EXPECT_EQ(frame.GetFilter(), nullptr);
    frame.RebuildPlotPopup();
    frame.RebuildGraphMenu(true);
    EXPECT_EQ(frame.GetGraphMenu().CountItems(), 0);
}

namespace {

// Inspector windows that write down what they were asked to open.
class CInspectorWindows : public vl_MInspectorWindows {
public:
    CInspectorWindows() : mPrevious(vl_MInspectorWindows::Install(this)) {}
    ~CInspectorWindows() override { vl_MInspectorWindows::Install(mPrevious); }
    bool HasOpenInspector(const bdl_CComponent&) const override { return false; }
    void CloseInspector(const bdl_CComponent&) override {}
    void OpenInspector(bdl_CComponent& component) override { opened.push_back(&component); }
    std::vector<bdl_CComponent*> opened;

private:
    vl_MInspectorWindows* mPrevious;
};

} // namespace

// The frame's Inspect item names the graph ("Inspect Graph") and is on; choosing it (also
// as the command a double click posts) opens the graph's inspector once the current
// event is over.
TEST_F(VlGraphFrame, InspectItemOpensTheGraphsInspector)
{
    vl_CGraphFrame& frame = MakeFrame();
    CInspectorWindows inspectors;
    qel_CMenuBar bar;
    auto owned = std::make_unique<qel_CMenu>(1, qel_CString("Document"));
    qel_CMenu& document = *owned;
    document.AppendItem(qel_CString("Inspect"), vl_CInspectObjItemHandler::kInspectCommand);
    bar.AppendMenu(std::move(owned));
    const auto itemText = [&] {
        DeliverUpdateMenus(&frame, &bar, true);
        EXPECT_TRUE(document.IsItemEnabled(0));
        qel_CString text;
        document.GetItemText(0, text);
        return std::string(text.c_str());
    };
    const auto displayName = [this] {
        qel_CString name;
        mGraph->GetDisplayName(name, 1);
        return std::string(name.c_str());
    };
    EXPECT_EQ(itemText(), "Inspect " + displayName());
    ASSERT_EQ(displayName(), "Graph");

    const qel_CMenuEvent inspect(vl_CInspectObjItemHandler::kInspectCommand, 0, 0, mWindow.get());
    ASSERT_TRUE(DeliverCommand(&frame, inspect));
    EXPECT_TRUE(inspectors.opened.empty()) << "not before the current event is over";
    RunDeferredCallbacks();
    EXPECT_EQ(inspectors.opened, std::vector<bdl_CComponent*>{mGraph});
}
