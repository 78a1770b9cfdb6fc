// A graph on a real document window, headless: attributes of a collection dropped on its
// axes make a dot plot and then a scatter plot, drawn case by case into the page's
// pixels; the drop undoes as one step.
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "DropTestSupport.h"
#include "FormatDialogTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "qel_CCursor.h"
#include "qel_CDequeSink.h"
#include "qel_CSpecialViews.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UAlerts.h"
#include "qel_UFormatProperties.h"
#include "qel_qt_DrawingTestSupport.h"
#include "qel_qt_ImageComparison.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAxisCoordination.h"
#include "vl_CAxisCoordinationCommand.h"
#include "vl_CAxisReference.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CCaseCommands.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCollectionContent.h"
#include "vl_CExpressionListView.h"
#include "vl_CFilterCommands.h"
#include "vl_CFormula.h"
#include "vl_CLineExpressionView.h"
#include "vl_CNamespace.h"
#include "vl_CScatterPlot.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_UAnalysis.h"
#include "vl_UCommands.h"
#include "vl_CChangeValueCommand.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CEditAttributesHandler.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_CGraphAxisLinks.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CGraphView.h"
#include "vl_CPlot.h"
#include "vl_CPlotView.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CToolbarWindow.h"
#include "vl_UGraphCursors.h"
#include "vl_qt_CFormulaEditViewWidget.h"
#include "vl_qt_CFormulaEditWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct CAlertLog : qel_MAlertPresenter {
    void ShowAlert(qel_EAlertKind, const qel_CString& text) override { texts.push_back(text); }
    // The scripted answer of a text entry (none: cancelled), its prompt recorded.
    bool AskForText(const qel_CString& prompt, qel_CString& text, int32_t) override
    {
        prompts.push_back(prompt);
        if (answer.empty())
            return false;
        text = answer;
        return true;
    }
    std::vector<std::string> texts;
    std::vector<std::string> prompts;
    std::string answer;
};

const QColor kDotGrey(160, 160, 164);

class VlGraphViewsOnPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureDrawingPlatform();
        mFolder = std::filesystem::temp_directory_path() /
                  (std::string("quarlo-graphviews-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder / "config");
        setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
        mApp = std::make_unique<CVelmoraApp>(QStringLiteral(QUARLO_RESOURCE_DIR));
        ASSERT_TRUE(mApp->InitInstance({}));
        mPrevious = qel_MAlertPresenter::Install(&mAlerts);
        mDocument = mApp->GetDocuments()[0];
    }
    void TearDown() override
    {
        qel_MAlertPresenter::Install(mPrevious);
        for (CVelmoraDoc* document : mApp->GetDocuments())
            document->GetDocument().SetChanged(false);
        mApp.reset();
        std::filesystem::remove_all(mFolder);
    }
    QWidget& Page() const { return mApp->GetMainFrame().GetActiveChild()->GetView().GetPage(); }
    vl_CContainerContent& Content() const
    {
        return dynamic_cast<vl_CContainerContent&>(mDocument->GetDocument().GetContent());
    }
    static void Mouse(QWidget& widget, QEvent::Type type, QPointF local, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, local, widget.mapToGlobal(local), button, buttons, modifiers);
        QApplication::sendEvent(&widget, &event);
    }
    void UseTool(qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        Mouse(Page(), QEvent::MouseMove, point, Qt::NoButton);
        Mouse(Page(), QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, point, Qt::LeftButton);
    }
    QImage Shown() const
    {
        QApplication::processEvents();
        return Page().grab().toImage();
    }
    // Pixels of the colour within the rectangle.
    static int Count(const QImage& image, const QRect& rect, const QColor& colour)
    {
        int count = 0;
        for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y)
            for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x)
                count += image.pixelColor(x, y) == colour ? 1 : 0;
        return count;
    }
    static QRect ToQRect(const qel_CRect& r)
    {
        return QRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.GetWidth()),
                     static_cast<int>(r.GetHeight()));
    }

    // A graph at the top, a collection of five cases with Height and Weight below it.
    void MakeGraphAndCases()
    {
        UseTool(qel_FourChar("tfgb"), QPointF(42, 21));
        mGraphFrame = dynamic_cast<vl_CGraphFrame*>(Content().GetPage().GetFirstFrame());
        ASSERT_NE(mGraphFrame, nullptr);
        UseTool(qel_FourChar("tfcl"), QPointF(42, 300));
        auto* collectionFrame = dynamic_cast<vl_CCollectionFrame*>(
            Content().GetPage().FindFrameAtWindowPoint(qel_CPoint(45, 305)));
        ASSERT_NE(collectionFrame, nullptr);
        mCollectionComponent = collectionFrame->GetComponent();
        vl_CCollection& cases = *collectionFrame->GetCollection();
        cases.AddAttribute(mHeight, "Height", 0);
        cases.AddAttribute(mWeight, "Weight", 0);
        ASSERT_TRUE((new vl_CNewCaseCommand(&mDocument->GetDocument(), cases, 5, -1))->Do(true));
        for (int32_t i = 0; i < 5; ++i) {
            cases.SetNumber(i, mHeight, mHeights[static_cast<size_t>(i)]);
            cases.SetNumber(i, mWeight, mWeights[static_cast<size_t>(i)]);
        }
        mCollection = &cases;
    }
    vl_CGraphView& Main() const
    {
        return *dynamic_cast<vl_CGraphLayoutView*>(mGraphFrame->GetLayoutView())->GetMainGraphView();
    }
    // The attribute dragged from another frame of the document onto an axis strip.
    bool DropOn(int32_t axis, const vl_CAttributeReference& attribute)
    {
        vl_CAttributeFormat format;
        format.AddEntry(bdl_CComponentReference(mCollectionComponent), attribute);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        format.Write(stream);
        qel_SDragSourceRecord record;
        InitDragSourceRecord(record, 1);
        record.component = mCollectionComponent->GetOwner()->GetOwnerID();
        const auto recordBytes = record.ToBytes();
        CItemsDrag drag({{{qel_FourChar("DCar"), std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                          {qel_FourChar("Qdrg"), std::string(recordBytes.begin(), recordBytes.end())}}});
        const qel_CPoint point = Main().GetAxisWrapper(axis)->GetFrameInCanvas().GetCenter();
        mGraphFrame->GetDropHandler()->DragEnter(drag, point);
        return mGraphFrame->GetDropHandler()->Drop(drag, point);
    }
    // The menu bar's Graph menu after its update pass; null when the bar has none.
    QMenu* GraphMenu() const
    {
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || menu->title().remove('&') != QStringLiteral("Graph"))
                continue;
            emit menu->aboutToShow();
            return menu;
        }
        return nullptr;
    }
    // The item of the menu bar's menu whose text, without its mnemonic marker, begins with
    // the text, after the menu's update pass; null when there is none.
    QAction* MenuItem(const QString& menuTitle, const QString& text) const
    {
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || menu->title().remove('&') != menuTitle)
                continue;
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->text().remove('&').startsWith(text))
                    return action;
        }
        return nullptr;
    }
    // The menu's items as "text" or "text (off)" for a disabled one, separators left out.
    static std::vector<std::string> Items(const QMenu& menu)
    {
        std::vector<std::string> items;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                items.push_back(action->text().remove('&').toStdString() + (action->isEnabled() ? "" : " (off)"));
        return items;
    }
    // A click that does not move: the button is already up for the move gesture the press
    // on a frame starts.
    void Click(QPointF point)
    {
        CScriptedMouse still({});
        Mouse(Page(), QEvent::MouseMove, point, Qt::NoButton);
        Mouse(Page(), QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, point, Qt::LeftButton);
        QApplication::processEvents();
    }
    vl_CPlotView& PlotView() const { return *Main().GetPlotWrapper()->GetPlotView(0); }
    // Chooses the Graph menu's item whose text begins with the item; the formula editor it
    // opens is typed the text and Return inside its own loop. The editor's title goes to
    // title when one is given.
    void TypeFormulaFromTheGraphMenu(const QString& item, const QString& text, QString* title = nullptr)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, text, title] {
            auto* dialog = dynamic_cast<vl_qt_CFormulaEditWindow*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            timer->stop();
            timer->deleteLater();
            if (title != nullptr)
                *title = dialog->windowTitle();
            auto* field = dialog->findChild<vl_qt_CFormulaEditViewWidget*>(QStringLiteral("formula"));
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Return);
        });
        timer->start();
        QAction* action = MenuItem(QStringLiteral("Graph"), item);
        ASSERT_NE(action, nullptr);
        action->trigger();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    QRect PlotArea() const { return ToQRect(Main().GetPlotWrapper()->GetFrameInCanvas()); }
    // Grey around the canvas place of a plot view's local point, within r pixels.
    int GreyAround(const QImage& image, double x, double y, int r) const
    {
        const qel_CPoint at = PlotView().LocalToCanvas(qel_CPoint(x, y));
        return Count(image, QRect(static_cast<int>(at.x) - r, static_cast<int>(at.y) - r, 2 * r + 1, 2 * r + 1),
                     kDotGrey);
    }

    std::filesystem::path mFolder;
    std::unique_ptr<CVelmoraApp> mApp;
    CAlertLog mAlerts;
    qel_MAlertPresenter* mPrevious = nullptr;
    CVelmoraDoc* mDocument = nullptr;
    vl_CGraphFrame* mGraphFrame = nullptr;
    bdl_CComponent* mCollectionComponent = nullptr;
    vl_CCollection* mCollection = nullptr;
    vl_CAttributeReference mHeight;
    vl_CAttributeReference mWeight;
    const std::vector<double> mHeights{150, 162, 171, 180, 195};
    const std::vector<double> mWeights{52, 80, 61, 77, 90};
};

} // namespace

// Height dropped on the horizontal axis: a dot plot with a grey dot on each height's
// column and none outside the span of the heights; one undo step takes it away, redo
// brings it back.
TEST_F(VlGraphViewsOnPage, DroppedAttributeDrawsADotPlot)
{
    MakeGraphAndCases();
    ASSERT_TRUE(DropOn(0, mHeight));
    vl_CGraph& graph = mGraphFrame->GetGraphContent()->GetGraph();
    ASSERT_EQ(graph.GetFirstPlot()->GetClassID(), kPlotKindDot);
    ASSERT_NE(mGraphFrame->GetPlotPopup(), nullptr);
    EXPECT_EQ(std::string(mGraphFrame->GetPlotPopup()->GetCurrentText()), "Dot Plot");
    const QImage image = Shown();
    const QRect area = PlotArea();
    EXPECT_GT(Count(image, area, kDotGrey), 5 * 8) << "five dots";
    for (double height : mHeights) {
        SCOPED_TRACE(height);
        double x = NAN;
        double y = NAN;
        PlotView().GetSpace().ValuesToPoint(height, 0, x, y);
        // The dot sits on its column, somewhere up its cell.
        const qel_CPoint column = PlotView().LocalToCanvas(qel_CPoint(x, 0));
        EXPECT_GT(Count(image, QRect(static_cast<int>(column.x) - 1, area.top(), 3, area.height()), kDotGrey), 0);
    }
    qel_CString undo;
    qel_CString redo;
    mDocument->GetDocument().GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(std::string(undo), "&Undo Attribute Assignment");

    mDocument->GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(graph.GetAttributeCount(0), 0);
    EXPECT_EQ(Count(Shown(), PlotArea(), kDotGrey), 0);
    mDocument->GetDocument().GetUndoHistory().Redo();
    EXPECT_GT(Count(Shown(), PlotArea(), kDotGrey), 5 * 8);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A height typed past the end of the dot plot's axis, as the case table's edit does it:
// the axis grows so that the dot is drawn inside the plot; a height typed inside the axis
// leaves the axis as it is. Undo takes the value back and the axis's growth with it.
TEST_F(VlGraphViewsOnPage, ValueTypedPastTheAxisEndKeepsItsDotInThePlot)
{
    MakeGraphAndCases();
    ASSERT_TRUE(DropOn(0, mHeight));
    auto* axis = dynamic_cast<vl_CCellLinearAxis*>(mGraphFrame->GetGraphContent()->GetGraph().GetAxis(0));
    ASSERT_NE(axis, nullptr);
    const double upper = axis->GetUpperBound();
    ASSERT_LT(upper, 260);
    qel_MCommandOwner* target = &mDocument->GetDocument();
    ASSERT_TRUE((new vl_CChangeValueCommand(target, *mCollection, mHeight, 2, "175"))->Do(true));
    EXPECT_EQ(axis->GetUpperBound(), upper) << "inside the axis";

    ASSERT_TRUE((new vl_CChangeValueCommand(target, *mCollection, mHeight, 4, "260"))->Do(true));
    EXPECT_GE(axis->GetUpperBound(), 260);
    const QImage image = Shown();
    const QRect area = PlotArea();
    double x = NAN;
    double y = NAN;
    PlotView().GetSpace().ValuesToPoint(260, 0, x, y);
    const qel_CPoint column = PlotView().LocalToCanvas(qel_CPoint(x, 0));
    ASSERT_TRUE(area.contains(QPoint(static_cast<int>(column.x), area.center().y())));
    EXPECT_GT(Count(image, QRect(static_cast<int>(column.x) - 1, area.top(), 3, area.height()), kDotGrey), 0)
        << "the dot of 260 is drawn in the plot";

    mDocument->GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(mCollection->GetNumber(4, mHeight), 195);
    // The graph is given back as it was before the change, its axis with it.
    axis = dynamic_cast<vl_CCellLinearAxis*>(mGraphFrame->GetGraphContent()->GetGraph().GetAxis(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->GetUpperBound(), upper);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// While the graph is selected its Graph menu stands in the menu bar, its items enabled as
// the graph allows; choosing one acts on the graph; selecting the collection instead takes
// the menu out of the bar, and selecting the graph again brings it back.
TEST_F(VlGraphViewsOnPage, GraphMenuIsInTheMenuBarWhileTheGraphIsSelected)
{
    MakeGraphAndCases();
    ASSERT_TRUE(DropOn(0, mHeight));
    const qel_CRect graphFrame = mGraphFrame->GetFrameInCanvas();
    const QPointF onGraphTitle(graphFrame.left + 60, graphFrame.top + 4);
    Click(onGraphTitle);
    ASSERT_TRUE(mGraphFrame->IsSelected());
    EXPECT_TRUE(mGraphFrame->IsGraphMenuInstalled());
    QMenu* menu = GraphMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<std::string> items = Items(*menu);
    for (const char* expected : {"Remove X Attribute: Height", "Remove Y Attribute (off)",
                                        "Remove Legend Attribute (off)", "Show Axis Link", "Rescale Graph Axes"}) {
        SCOPED_TRACE(expected);
        EXPECT_NE(std::find(items.begin(), items.end(), expected), items.end());
    }

    vl_CGraph& graph = mGraphFrame->GetGraphContent()->GetGraph();
    ASSERT_EQ(graph.GetAttributeCount(0), 1);
    for (QAction* action : menu->actions())
        if (action->text().remove('&') == QStringLiteral("Remove X Attribute: Height"))
            action->trigger();
    QApplication::processEvents();
    EXPECT_EQ(graph.GetAttributeCount(0), 0);

    Click(QPointF(45, 305));
    EXPECT_FALSE(mGraphFrame->IsSelected());
    EXPECT_FALSE(mGraphFrame->IsGraphMenuInstalled());
    EXPECT_EQ(GraphMenu(), nullptr);

    Click(onGraphTitle);
    menu = GraphMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<std::string> again = Items(*menu);
    EXPECT_NE(std::find(again.begin(), again.end(), "Remove X Attribute (off)"), again.end());
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The Graph menu's Format Numbers opens the number format dialog with the scatter plot's
// expressions' format; the choice is one step, which the Edit menu's Undo takes back.
TEST_F(VlGraphViewsOnPage, FormatNumbersFromTheGraphMenuUndoesInOneStep)
{
    MakeGraphAndCases();
    ASSERT_TRUE(DropOn(0, mHeight));
    ASSERT_TRUE(DropOn(1, mWeight));
    const qel_CRect graphFrame = mGraphFrame->GetFrameInCanvas();
    Click(QPointF(graphFrame.left + 60, graphFrame.top + 4));
    ASSERT_TRUE(mGraphFrame->IsGraphMenuInstalled());
    const vl_CPlot& plot = *mGraphFrame->GetGraphContent()->GetGraph().GetLastPlot();
    ASSERT_NE(plot.GetExpressionListProperties(), nullptr);
    const auto digits = [&plot] { return qel_UFormatProperties::GetFormatDigits(*plot.GetExpressionListProperties()); };
    ASSERT_EQ(digits(), 6);

    QAction* format = MenuItem(QStringLiteral("Graph"), QStringLiteral("Format Numbers"));
    ASSERT_NE(format, nullptr);
    ASSERT_TRUE(format->isEnabled());
    WhenFormatDialogOpens([](CFormatDialog& dialog) { ChooseInFormatDialog(dialog, CFormatDialog::kFixed, "2"); });
    format->trigger();
    QApplication::processEvents();
    EXPECT_EQ(digits(), 2);
    EXPECT_EQ(qel_UFormatProperties::GetFormatBsFr(*plot.GetExpressionListProperties()),
              qel_UFormatProperties::kNotationFixed);

    QAction* undo = MenuItem(QStringLiteral("Edit"), QStringLiteral("Undo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text().remove('&').section('\t', 0, 0).toStdString(), "Undo Format Change");
    undo->trigger();
    QApplication::processEvents();
    EXPECT_EQ(digits(), 6);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Plot Function on a function plot opens the program's formula editor once the menu command
// is over; "x^2" typed into it and Return draws the parabola through (2, 4) and (-3, 9),
// and one Undo from the Edit menu takes the curve away again.
TEST_F(VlGraphViewsOnPage, PlotFunctionTypedInTheEditorIsDrawnAndUndone)
{
    UseTool(qel_FourChar("tfgb"), QPointF(42, 21));
    mGraphFrame = dynamic_cast<vl_CGraphFrame*>(Content().GetPage().GetFirstFrame());
    ASSERT_NE(mGraphFrame, nullptr);
    const qel_CRect graphFrame = mGraphFrame->GetFrameInCanvas();
    Click(QPointF(graphFrame.left + 60, graphFrame.top + 4));
    ASSERT_TRUE(mGraphFrame->IsGraphMenuInstalled());
    qel_CPopupMenuView& popup = *mGraphFrame->GetPlotPopup();
    int32_t item = -1;
    ASSERT_TRUE(popup.GetMenu().FindItemByText("Function Plot", item));
    CQuarloPageWindow& page = mApp->GetMainFrame().GetActiveChild()->GetView().GetPage();
    ASSERT_TRUE(DeliverCommand(mGraphFrame, qel_CMenuEvent(popup.GetMenu().GetItemCommand(item), 0, 0, &page)));
    vl_CPlot& plot = *mGraphFrame->GetGraphContent()->GetGraph().GetFirstPlot();
    ASSERT_EQ(plot.GetClassID(), kPlotKindFunction);
    const QImage before = Shown();
    // Pixels around the canvas place of a plot value that differ from the picture before.
    const auto changedAround = [this, &before](const QImage& image, double x, double y) {
        double px = NAN;
        double py = NAN;
        PlotView().GetSpace().ValuesToPoint(x, y, px, py);
        const qel_CPoint at = PlotView().LocalToCanvas(qel_CPoint(px, py));
        int changed = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                changed += image.pixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy) !=
                                   before.pixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy)
                               ? 1
                               : 0;
        return changed;
    };

    QString title;
    TypeFormulaFromTheGraphMenu(QStringLiteral("Plot Function"), QStringLiteral("x^2"), &title);
    EXPECT_EQ(title, QStringLiteral("Expression for function"));
    ASSERT_EQ(plot.GetFormulaCount(), 1);
    EXPECT_EQ(plot.GetFormulaKind(0), kFormulaKeyPlottedFunction);
    const QImage drawn = Shown();
    EXPECT_GT(changedAround(drawn, 2, 4), 2) << "the curve through (2, 4)";
    EXPECT_GT(changedAround(drawn, -3, 9), 2) << "and through (-3, 9)";
    EXPECT_EQ(changedAround(drawn, 5, -5), 0) << "nothing far from it";

    QAction* undo = MenuItem(QStringLiteral("Edit"), QStringLiteral("Undo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text().remove('&').section('\t', 0, 0).toStdString(), "Undo Formula Change");
    undo->trigger();
    QApplication::processEvents();
    EXPECT_EQ(plot.GetFormulaCount(), 0);
    const QImage undone = Shown();
    EXPECT_EQ(changedAround(undone, 2, 4), 0);
    EXPECT_EQ(changedAround(undone, -3, 9), 0);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Plot Value of a value past the dot plot's end: the axis grows to hold it and its line is
// drawn there; Rescale Graph Axes keeps it in view; the formula's undo gives the axis back.
TEST_F(VlGraphViewsOnPage, PlotValueBeyondTheAxisGrowsTheAxisToShowItsLine)
{
    MakeGraphAndCases();
    ASSERT_TRUE(DropOn(0, mHeight));
    auto* axisView = dynamic_cast<vl_CCellLinearAxisView*>(Main().GetAxisWrapper(0)->GetAxisView());
    ASSERT_NE(axisView, nullptr);
    vl_CCellLinearAxis& axis = *axisView->GetLinearAxis();
    const double lower = axis.GetLowerBound();
    const double upper = axis.GetUpperBound();
    ASSERT_LT(upper, 250);
    const qel_CRect graphFrame = mGraphFrame->GetFrameInCanvas();
    Click(QPointF(graphFrame.left + 60, graphFrame.top + 4));
    ASSERT_TRUE(mGraphFrame->IsGraphMenuInstalled());

    TypeFormulaFromTheGraphMenu(QStringLiteral("Plot Value"), QStringLiteral("250"));
    vl_CPlot& desc = *mGraphFrame->GetGraphContent()->GetGraph().GetPlotAt(1);
    ASSERT_EQ(desc.CountFormulasOfKind(kFormulaKeyPlottedValue), 1);
    EXPECT_GE(axis.GetUpperBound(), 250);
    EXPECT_LT(axis.GetUpperBound(), 400) << "grown to the value, not far beyond";
    // The line: a column of the plot area at 250 holds the line's colour.
    const auto lineDrawnAt250 = [&] {
        const QImage image = Shown();
        const double x = axisView->ValueToPixelInCell(0, 250);
        const qel_CPoint column = PlotView().LocalToCanvas(qel_CPoint(x, 0));
        const QRect strip(static_cast<int>(column.x) - 1, PlotArea().top() + 2, 3, PlotArea().height() - 4);
        int coloured = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int xx = strip.left(); xx <= strip.right(); ++xx) {
                const QColor c = image.pixelColor(xx, y);
                coloured += c.saturation() > 80 ? 1 : 0;
            }
        return coloured > strip.height() / 2;
    };
    EXPECT_TRUE(lineDrawnAt250());

    QAction* rescale = MenuItem(QStringLiteral("Graph"), QStringLiteral("Rescale Graph Axes"));
    ASSERT_NE(rescale, nullptr);
    rescale->trigger();
    QApplication::processEvents();
    EXPECT_GE(axis.GetUpperBound(), 250) << "rescaled to the data and the plotted value";
    EXPECT_TRUE(lineDrawnAt250());

    qel_CUndoHistory& history = mDocument->GetDocument().GetUndoHistory();
    history.Undo();
    history.Undo();
    EXPECT_EQ(desc.CountFormulasOfKind(kFormulaKeyPlottedValue), 0);
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), lower);
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), upper);
    EXPECT_FALSE(lineDrawnAt250());
    // Redone, the value and its axis come back.
    history.Redo();
    EXPECT_EQ(desc.CountFormulasOfKind(kFormulaKeyPlottedValue), 1);
    EXPECT_GE(axis.GetUpperBound(), 250);
    EXPECT_TRUE(lineDrawnAt250());
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Weight dropped on the vertical axis as well: a scatter plot with a grey point at each
// case's (Height, Weight), the heavier cases higher up.
TEST_F(VlGraphViewsOnPage, SecondAttributeDrawsAScatterPlot)
{
    MakeGraphAndCases();
    ASSERT_TRUE(DropOn(0, mHeight));
    ASSERT_TRUE(DropOn(1, mWeight));
    ASSERT_EQ(mGraphFrame->GetGraphContent()->GetGraph().GetFirstPlot()->GetClassID(), kPlotKindScatter);
    EXPECT_EQ(std::string(mGraphFrame->GetPlotPopup()->GetCurrentText()), "Scatter Plot");
    const QImage image = Shown();
    for (size_t i = 0; i < mHeights.size(); ++i) {
        SCOPED_TRACE(i);
        double x = NAN;
        double y = NAN;
        PlotView().GetSpace().ValuesToPoint(mHeights[i], mWeights[i], x, y);
        EXPECT_GT(GreyAround(image, x, y, 1), 4);
    }
    double x1 = NAN;
    double y1 = NAN;
    double x2 = NAN;
    double y2 = NAN;
    PlotView().GetSpace().ValuesToPoint(mHeights[0], mWeights[0], x1, y1);
    PlotView().GetSpace().ValuesToPoint(mHeights[4], mWeights[4], x2, y2);
    EXPECT_LT(x1, x2);
    EXPECT_GT(y1, y2) << "heavier is higher";

    // The mouse over the lightest case's point shows its values in the status line.
    const qel_CPoint first = PlotView().LocalToCanvas(qel_CPoint(x1, y1));
    Mouse(Page(), QEvent::MouseMove, QPointF(first.x, first.y), Qt::NoButton);
    const std::string readout = mApp->GetMainFrame().statusBar()->currentMessage().toStdString();
    EXPECT_NE(readout.find("150"), std::string::npos) << readout;
    EXPECT_NE(readout.find("52"), std::string::npos) << readout;
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The graph of the five cases as the page shows it, axes and plot, against its committed
// picture (tolerance in qel_qt_ImageComparison.h): Height alone as a dot plot, then with
// Weight as a scatter plot.
TEST_F(VlGraphViewsOnPage, DotAndScatterPlotsLookAsTheirPictures)
{
    MakeGraphAndCases();
    struct SRow {
        const char* picture;
        int32_t axis;
        vl_CAttributeReference attribute;
        qel_FourCC kind;
    };
    const SRow rows[] = {
        {"dot_plot_of_heights", 0, mHeight, kPlotKindDot},
        {"scatter_plot_of_heights_and_weights", 1, mWeight, kPlotKindScatter},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.picture);
        ASSERT_TRUE(DropOn(row.axis, row.attribute));
        ASSERT_EQ(mGraphFrame->GetGraphContent()->GetGraph().GetFirstPlot()->GetClassID(), row.kind);
        const QImage graph = Shown().copy(ToQRect(Main().GetFrameInCanvas()));
        EXPECT_GT(Count(graph, graph.rect(), kDotGrey), 5 * 8) << "five dots";
        EXPECT_TRUE(MatchesPicture(graph, row.picture));
    }
}

// An axis dragged by its link icon ('GrAx') onto another graph's numeric axis links the
// two as one undo step: the second axis takes the first one's scale and keeps it. The
// same axis, a categorical or empty axis, and bytes that end early link nothing.
TEST_F(VlGraphViewsOnPage, AxisDroppedOnAnotherGraphsAxisLinksThem)
{
    MakeGraphAndCases();
    ASSERT_TRUE(DropOn(0, mHeight));
    vl_CGraphFrame* first = mGraphFrame;
    UseTool(qel_FourChar("tfgb"), QPointF(420, 21));
    auto* second = dynamic_cast<vl_CGraphFrame*>(Content().GetPage().FindFrameAtWindowPoint(qel_CPoint(425, 26)));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    mGraphFrame = second;
    ASSERT_TRUE(DropOn(0, mWeight));
    vl_CAxisWrapperView& target = *Main().GetAxisWrapper(0);
    auto* firstAxis = dynamic_cast<vl_CCellLinearAxis*>(
        first->GetGraphContent()->GetGraph().GetAxis(0));
    auto* secondAxis = dynamic_cast<vl_CCellLinearAxis*>(second->GetGraphContent()->GetGraph().GetAxis(0));
    ASSERT_NE(firstAxis, nullptr);
    ASSERT_NE(secondAxis, nullptr);

    auto drop = [&](vl_CAxisWrapperView& onto, const vl_CAxisReference& reference, size_t cut) {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        reference.PrivWriteTo(stream);
        std::string bytes(sink.GetBytes().begin(), sink.GetBytes().end());
        bytes.resize(bytes.size() - cut);
        qel_SDragSourceRecord record;
        InitDragSourceRecord(record, 1);
        record.component = first->GetComponent()->GetOwner()->GetOwnerID();
        const auto recordBytes = record.ToBytes();
        CItemsDrag drag({{{kAxisLinkDragFormat, bytes},
                          {qel_FourChar("Qdrg"), std::string(recordBytes.begin(), recordBytes.end())}}});
        const qel_CPoint point = onto.GetFrameInCanvas().GetCenter();
        second->GetDropHandler()->DragEnter(drag, point);
        second->GetDropHandler()->Drop(drag, point);
        QApplication::processEvents();
    };
    const vl_CAxisReference firstHeight(bdl_CComponentReference(first->GetComponent()), 0, 0);
    struct SRefused {
        const char* name;
        vl_CAxisWrapperView* onto;
        vl_CAxisReference reference;
        size_t cut;
    };
    const SRefused refused[] = {
        {"the same axis", &target, target.GetAxisReference(), 0},
        {"onto the empty vertical axis", Main().GetAxisWrapper(1), firstHeight, 0},
        {"the first graph's empty vertical axis", &target,
         vl_CAxisReference(bdl_CComponentReference(first->GetComponent()), 0, 1), 0},
        {"bytes that end early", &target, firstHeight, 3},
    };
    for (const SRefused& row : refused) {
        SCOPED_TRACE(row.name);
        mAlerts.texts.clear();
        drop(*row.onto, row.reference, row.cut);
        EXPECT_FALSE(secondAxis->IsLinked());
        EXPECT_FALSE(firstAxis->IsLinked());
    }
    EXPECT_EQ(mAlerts.texts.size(), 1u) << "only the short bytes are reported";

    drop(target, firstHeight, 0);
    EXPECT_TRUE(firstAxis->IsLinked());
    EXPECT_TRUE(secondAxis->IsLinked());
    EXPECT_DOUBLE_EQ(secondAxis->GetLowerBound(), firstAxis->GetLowerBound());
    EXPECT_DOUBLE_EQ(secondAxis->GetUpperBound(), firstAxis->GetUpperBound());
    firstAxis->SetUpperBound(firstAxis->GetUpperBound() + 50);
    EXPECT_DOUBLE_EQ(secondAxis->GetUpperBound(), firstAxis->GetUpperBound());
    qel_CString undo;
    qel_CString redo;
    mDocument->GetDocument().GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(std::string(undo), "&Undo Link Axes");

    mDocument->GetDocument().GetUndoHistory().Undo();
    EXPECT_FALSE(firstAxis->IsLinked());
    EXPECT_FALSE(secondAxis->IsLinked());
    mDocument->GetDocument().GetUndoHistory().Redo();
    EXPECT_TRUE(secondAxis->IsLinked());
}

// Attributes shown on a graph's axes deleted from their collection (Cut or Clear of the
// table's columns): the graph lets them go, and the one undo step of the delete puts both
// the attributes and the graph's axes back; redo takes them away again.
TEST_F(VlGraphViewsOnPage, DeletedAttributesComeBackOnTheGraphWithTheirUndo)
{
    struct SRow {
        const char* name;
        std::vector<const char*> deleted;
        int32_t kind;
        const char* undoText;
        // What the axes show after the delete: horizontal names, "|", vertical names.
        const char* axes;
    };
    // One attribute of each axis, and both at once, by Cut and by Clear.
    const SRow rows[] = {
        {"cut the horizontal one", {"Height"}, kCommandCut, "&Undo Cut Attribute", "|Weight"},
        {"clear the vertical one", {"Weight"}, kCommandClear, "&Undo Delete Attribute", "Height|"},
        {"cut both", {"Height", "Weight"}, kCommandCut, "&Undo Cut Attributes", "|"},
    };
    MakeGraphAndCases();
    ASSERT_TRUE(DropOn(0, mHeight));
    ASSERT_TRUE(DropOn(1, mWeight));
    vl_CGraph& graph = mGraphFrame->GetGraphContent()->GetGraph();
    ASSERT_EQ(graph.GetFirstPlot()->GetClassID(), kPlotKindScatter);
    const auto axes = [&graph] {
        std::string shown;
        for (int32_t axis = 0; axis < 2; ++axis) {
            if (axis > 0)
                shown += "|";
            for (int32_t k = 0; k < graph.GetAttributeCount(axis); ++k) {
                vl_CAttributeReference ref;
                graph.GetAttributeAt(axis, k, ref);
                shown += ref.GetAttribute() != nullptr ? std::string(ref.GetName()) : std::string("?");
            }
        }
        return shown;
    };
    qel_CUndoHistory& history = mDocument->GetDocument().GetUndoHistory();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* command = new vl_CDeleteAttributesCommand(&mDocument->GetDocument(), *mCollection, row.kind);
        for (const char* name : row.deleted) {
            vl_CAttributeReference ref;
            ASSERT_TRUE(mCollection->FindAttribute(name, ref, false));
            command->AddAttribute(ref);
        }
        ASSERT_TRUE(command->Do(true));
        QApplication::processEvents();
        EXPECT_EQ(axes(), row.axes);
        qel_CString undo;
        qel_CString redo;
        history.GetUndoRedoTexts(undo, redo);
        EXPECT_EQ(std::string(undo), row.undoText);

        history.Undo();
        QApplication::processEvents();
        ASSERT_EQ(axes(), "Height|Weight");
        EXPECT_EQ(graph.GetFirstPlot()->GetClassID(), kPlotKindScatter);
        vl_CAttributeReference height;
        ASSERT_TRUE(mCollection->FindAttribute("Height", height, false));
        EXPECT_DOUBLE_EQ(mCollection->GetNumber(4, height), mHeights[4]);
        EXPECT_GT(Count(Shown(), PlotArea(), kDotGrey), 5 * 8) << "the five points again";

        history.Redo();
        QApplication::processEvents();
        EXPECT_EQ(axes(), row.axes);
        history.Undo();
        QApplication::processEvents();
        EXPECT_EQ(axes(), "Height|Weight");
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Two graphs whose horizontal axes are linked, both showing the attribute that is deleted:
// the one undo step of the delete brings back the attributes and the link between the axes.
TEST_F(VlGraphViewsOnPage, DeletingALinkedAxisAttributeUndoesTheLinkToo)
{
    MakeGraphAndCases();
    ASSERT_TRUE(DropOn(0, mHeight));
    vl_CGraphFrame* first = mGraphFrame;
    UseTool(qel_FourChar("tfgb"), QPointF(420, 21));
    auto* second = dynamic_cast<vl_CGraphFrame*>(Content().GetPage().FindFrameAtWindowPoint(qel_CPoint(425, 26)));
    ASSERT_NE(second, nullptr);
    mGraphFrame = second;
    ASSERT_TRUE(DropOn(0, mHeight));
    vl_CDocument& document = mDocument->GetDocument();
    auto* components = dynamic_cast<bdl_MDocument*>(first->GetComponent()->GetOwner());
    ASSERT_NE(components, nullptr);
    vl_CAxisCoordination* coordination = vl_CGraphAxisLinks::FindCoordination(*components);
    ASSERT_NE(coordination, nullptr);
    (new vl_CSynchronizeAxesCommand(&document, *coordination, components->GetOwnerID(),
                                    vl_CAxisReference(bdl_CComponentReference(first->GetComponent()), 0, 0),
                                    vl_CAxisReference(bdl_CComponentReference(second->GetComponent()), 0, 0)))
        ->Do(true);
    vl_CGraph& one = first->GetGraphContent()->GetGraph();
    vl_CGraph& two = second->GetGraphContent()->GetGraph();
    ASSERT_TRUE(one.GetAxis(0)->IsLinked());
    ASSERT_TRUE(two.GetAxis(0)->IsLinked());

    auto* command = new vl_CDeleteAttributesCommand(&document, *mCollection, kCommandCut);
    command->AddAttribute(mHeight);
    ASSERT_TRUE(command->Do(true));
    QApplication::processEvents();
    EXPECT_EQ(one.GetAttributeCount(0), 0);
    EXPECT_EQ(two.GetAttributeCount(0), 0);

    document.GetUndoHistory().Undo();
    QApplication::processEvents();
    ASSERT_EQ(one.GetAttributeCount(0), 1);
    ASSERT_EQ(two.GetAttributeCount(0), 1);
    EXPECT_TRUE(one.GetAxis(0)->IsLinked());
    EXPECT_TRUE(two.GetAxis(0)->IsLinked());
    qel_CString undo;
    qel_CString redo;
    document.GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(std::string(undo), "&Undo Link Axes") << "the delete was one step";
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The graph's cursors come from the program's cursor art, each built once.
TEST_F(VlGraphViewsOnPage, GraphCursorsComeFromTheCursorArt)
{
    const qel_CCursor* (*const accessors[])() = {
        [] { return &vl_UGraphCursors::GetHandLeftCursor(); },   [] { return &vl_UGraphCursors::GetHandUpCursor(); },
        [] { return &vl_UGraphCursors::GetHandRightCursor(); },  [] { return &vl_UGraphCursors::GetHandDownCursor(); },
        [] { return &vl_UGraphCursors::GetHandRightCursor2(); }, [] { return &vl_UGraphCursors::GetHandUpCursor2(); },
        [] { return &vl_UGraphCursors::GetCaseDragCursor(); },
        [] { return &vl_UGraphCursors::GetHorizontalResizeCursor(); },
        [] { return &vl_UGraphCursors::GetVerticalResizeCursor(); },
        [] { return &vl_UGraphCursors::GetRotateCursor1(); },    [] { return &vl_UGraphCursors::GetRotateCursor2(); },
        [] { return &vl_UGraphCursors::GetRotateCursor3(); },    [] { return &vl_UGraphCursors::GetRotateCursor4(); },
        [] { return &vl_UGraphCursors::GetShortVerticalResizeCursor(); },
        [] { return &vl_UGraphCursors::GetCrosshairCursor(); },
    };
    const int32_t resources[] = {4096, 4097, 4098, 4099, 4100, 4101, 4102, 4103, 4105, 4108, 4109, 4110, 4111, 4112, 4113};
    for (size_t i = 0; i < std::size(accessors); ++i) {
        SCOPED_TRACE(resources[i]);
        const qel_CCursor* cursor = accessors[i]();
        EXPECT_EQ(cursor, accessors[i]()) << "the same cursor every time";
        EXPECT_EQ(cursor->GetResourceID(), resources[i]);
        EXPECT_NE(cursor->GetPlatformCursor(), nullptr) << "its art is there";
    }
}

// The plot kind chosen from the frame's pop-up: "Line Scatter Plot" for the scatter plot
// of Height and Weight joins the points; one undo by the Edit menu's command puts the
// scatter plot back, its points drawn where they were.
TEST_F(VlGraphViewsOnPage, PlotKindFromThePopupUndoesInOneStep)
{
    MakeGraphAndCases();
    ASSERT_TRUE(DropOn(0, mHeight));
    ASSERT_TRUE(DropOn(1, mWeight));
    qel_CPopupMenuView& popup = *mGraphFrame->GetPlotPopup();
    int32_t item = -1;
    ASSERT_TRUE(popup.GetMenu().FindItemByText("Line Scatter Plot", item));
    CQuarloPageWindow& page = mApp->GetMainFrame().GetActiveChild()->GetView().GetPage();
    const QImage scatter = Shown();
    // The item's command along the graph frame's handler chain, where the pop-up sends it.
    ASSERT_TRUE(DeliverCommand(mGraphFrame, qel_CMenuEvent(popup.GetMenu().GetItemCommand(item), 0, 0, &page)));
    vl_CGraph& graph = mGraphFrame->GetGraphContent()->GetGraph();
    EXPECT_EQ(graph.GetFirstPlot()->GetClassID(), kPlotKindLineScatter);
    EXPECT_EQ(std::string(popup.GetCurrentText()), "Line Scatter Plot");
    EXPECT_NE(Shown(), scatter) << "the points are joined";
    qel_CString undo;
    qel_CString redo;
    mDocument->GetDocument().GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(std::string(undo), "&Undo Plot Change");

    page.DispatchEvent(kEventMenuCommand, qel_CMenuEvent(11, 0, 0, &page).GetRecord());
    EXPECT_EQ(graph.GetFirstPlot()->GetClassID(), kPlotKindScatter);
    EXPECT_EQ(std::string(popup.GetCurrentText()), "Scatter Plot");
    const QImage back = Shown();
    for (size_t i = 0; i < mHeights.size(); ++i) {
        SCOPED_TRACE(i);
        double x = NAN;
        double y = NAN;
        PlotView().GetSpace().ValuesToPoint(mHeights[i], mWeights[i], x, y);
        EXPECT_GT(GreyAround(back, x, y, 1), 4);
    }
    mDocument->GetDocument().GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(std::string(undo), "&Undo Attribute Assignment") << "one step";
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Alt plays Option: an Alt-click on the horizontal axis halves its range about the clicked
// value and the dot plot's dots spread out; one undo puts the range and the dots back.
TEST_F(VlGraphViewsOnPage, AltClickOnAnAxisZoomsAndUndoes)
{
    MakeGraphAndCases();
    ASSERT_TRUE(DropOn(0, mHeight));
    auto* axisView = dynamic_cast<vl_CCellLinearAxisView*>(Main().GetAxisWrapper(0)->GetAxisView());
    ASSERT_NE(axisView, nullptr);
    vl_CCellLinearAxis& axis = *axisView->GetLinearAxis();
    const double lower = axis.GetLowerBound();
    const double upper = axis.GetUpperBound();
    const double middle = (mHeights[1] + mHeights[3]) / 2;
    const double along = axisView->GetPixelRange().first + axisView->ValueToPixelInCell(0, middle);
    const qel_CPoint at = axisView->LocalToCanvas(qel_CPoint(along, 5));
    const QPointF press(std::round(at.x), std::round(at.y));
    const double clicked =
        axisView->PixelToValueInCell(0, axisView->CanvasToLocal(qel_CPoint(press.x(), press.y())).x -
                                            axisView->GetPixelRange().first);
    const int before = Count(Shown(), PlotArea(), kDotGrey);
    Mouse(Page(), QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::AltModifier);
    Mouse(Page(), QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::AltModifier);
    EXPECT_NEAR(axis.GetUpperBound() - axis.GetLowerBound(), (upper - lower) / 2, 1e-9);
    EXPECT_NEAR((axis.GetLowerBound() + axis.GetUpperBound()) / 2 - clicked, ((lower + upper) / 2 - clicked) / 2, 1e-9)
        << "the clicked value stays where it was";
    qel_CString undo;
    qel_CString redo;
    mDocument->GetDocument().GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(std::string(undo), "&Undo Zoom In Axis");
    // The two middle heights are drawn twice as far apart.
    const QImage zoomed = Shown();
    for (double height : {mHeights[1], mHeights[3]}) {
        SCOPED_TRACE(height);
        const double x = (height - axis.GetLowerBound()) / (axis.GetUpperBound() - axis.GetLowerBound()) *
                         axisView->GetRangeLength();
        const qel_CPoint column = PlotView().LocalToCanvas(qel_CPoint(x, 0));
        EXPECT_GT(Count(zoomed, QRect(static_cast<int>(column.x) - 1, PlotArea().top(), 3, PlotArea().height()),
                        kDotGrey),
                  0);
    }

    mDocument->GetDocument().GetUndoHistory().Undo();
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), lower);
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), upper);
    EXPECT_EQ(Count(Shown(), PlotArea(), kDotGrey), before);
    EXPECT_TRUE(mAlerts.texts.empty());
}

namespace {

constexpr int32_t kLeastSquaresCommand = 9448;
constexpr int32_t kMakeResidualPlotCommand = 9462;

// A scatter plot of Weight against Height for the five cases, Sex (F M F M F) ready for
// its legend.
class VlGroupedScatterOnPage : public VlGraphViewsOnPage {
protected:
    void SetUp() override
    {
        VlGraphViewsOnPage::SetUp();
        MakeGraphAndCases();
        mCollection->AddAttribute(mSex, "Sex", 0);
        const char* sexes[] = {"F", "M", "F", "M", "F"};
        for (int32_t i = 0; i < 5; ++i) {
            vl_CDataElement value;
            value.SetString(sexes[i]);
            mCollection->SetValue(i, mSex, value);
        }
        ASSERT_TRUE(DropOn(0, mHeight));
        ASSERT_TRUE(DropOn(1, mWeight));
        ASSERT_NE(Scatter(), nullptr);
    }
    vl_CScatterPlot* Scatter() const
    {
        return dynamic_cast<vl_CScatterPlot*>(mGraphFrame->GetGraphContent()->GetGraph().GetFirstPlot());
    }
    // Sex dropped on the plot, which makes it the legend.
    bool DropSexOnThePlot()
    {
        vl_CAttributeFormat format;
        format.AddEntry(bdl_CComponentReference(mCollectionComponent), mSex);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        format.Write(stream);
        qel_SDragSourceRecord record;
        InitDragSourceRecord(record, 1);
        record.component = mCollectionComponent->GetOwner()->GetOwnerID();
        const auto recordBytes = record.ToBytes();
        CItemsDrag drag({{{qel_FourChar("DCar"), std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                          {qel_FourChar("Qdrg"), std::string(recordBytes.begin(), recordBytes.end())}}});
        const qel_CPoint point = PlotView().GetFrameInCanvas().GetCenter();
        mGraphFrame->GetDropHandler()->DragEnter(drag, point);
        return mGraphFrame->GetDropHandler()->Drop(drag, point);
    }
    // Plot Function from the Graph menu, the formula typed in the editor.
    void PlotFunction(const QString& typed)
    {
        Content().GetPage().SetTarget(mGraphFrame);
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, typed] {
            auto* dialog = dynamic_cast<vl_qt_CFormulaEditWindow*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            timer->stop();
            timer->deleteLater();
            auto* field = dialog->findChild<vl_qt_CFormulaEditViewWidget*>(QStringLiteral("formula"));
            QTest::keyClicks(field, typed);
            QTest::keyClick(field, Qt::Key_Return);
        });
        timer->start();
        QAction* plotFunction = MenuItem(QStringLiteral("Graph"), QStringLiteral("Plot Function"));
        ASSERT_NE(plotFunction, nullptr);
        plotFunction->trigger();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // The residual plot's (case, residual) pairs, in the order it visits them.
    static std::vector<std::pair<int32_t, double>> Residuals(vl_CScatterPlot& residual)
    {
        struct CList : vl_UAnalysis::CDoToEachPairedValueFunc {
            void operator()(double, double y, int32_t, int32_t, int32_t caseIndex, bool) override
            {
                pairs.emplace_back(caseIndex, y);
            }
            std::vector<std::pair<int32_t, double>> pairs;
        } list;
        residual.DoToEachCase(list);
        std::sort(list.pairs.begin(), list.pairs.end());
        return list.pairs;
    }
    // How many of the residuals have their point drawn where the residual plot puts them
    // (ink within two pixels of the place, inside the plot's area).
    int DrawnResiduals(const std::vector<std::pair<int32_t, double>>& residuals)
    {
        vl_CGraphView* second = dynamic_cast<vl_CGraphLayoutView&>(*mGraphFrame->GetLayoutView()).GetSecondGraphView();
        if (second == nullptr || second->GetPlotWrapper() == nullptr || second->GetPlotWrapper()->CountPlotViews() == 0)
            return 0;
        vl_CPlotView& view = *second->GetPlotWrapper()->GetPlotView(0);
        const QImage image = Shown();
        const QRect area = ToQRect(view.GetFrameInCanvas());
        int drawn = 0;
        for (const auto& [caseIndex, residual] : residuals) {
            double px = NAN;
            double py = NAN;
            view.GetSpace().ValuesToPoint(mHeights[static_cast<size_t>(caseIndex)], residual, px, py);
            const qel_CPoint at = view.LocalToCanvas(qel_CPoint(px, py));
            const QPoint centre(static_cast<int>(at.x), static_cast<int>(at.y));
            if (!area.contains(centre))
                continue;
            bool ink = false;
            for (int dy = -2; dy <= 2 && !ink; ++dy)
                for (int dx = -2; dx <= 2 && !ink; ++dx)
                    ink = qGray(image.pixel(centre.x() + dx, centre.y() + dy)) < 128;
            drawn += ink ? 1 : 0;
        }
        return drawn;
    }
    // The labels of the least-squares lines beside the graph, each with its r² text.
    std::vector<std::string> LineLabels() const
    {
        std::vector<std::string> labels;
        vl_CExpressionListView* list = dynamic_cast<vl_CGraphLayoutView&>(*mGraphFrame->GetLayoutView()).GetExpressionListView();
        for (size_t i = 0; list != nullptr && i < list->CountSubviews(); ++i)
            if (auto* view = dynamic_cast<vl_CLSRLineExprView*>(list->GetSubview(i)); view != nullptr && view->IsShown())
                labels.push_back(std::string(view->GetLabelText()) + std::string(view->GetRSquaredText()));
        return labels;
    }
    vl_CCaseDataFilter& Filter() const
    {
        auto* box = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().FindFrameAtWindowPoint(qel_CPoint(45, 305)));
        return box->GetCollectionContent()->GetFilter();
    }

    vl_CAttributeReference mSex;
};

// Whether the residual plot is made before Sex joins the legend (true) or after (false).
class VlGroupedResidualPlot : public VlGroupedScatterOnPage, public ::testing::WithParamInterface<bool> {};

} // namespace

// A least-squares line for each sex: the residual plot measures each case against its own
// group's line (the two M cases lie on theirs), whether it was made before Sex joined the
// legend or after; its points are drawn, and it stays when a function is plotted (whose
// residuals it then shows, as the newly selected line).
TEST_P(VlGroupedResidualPlot, MeasuresEachGroupAgainstItsOwnLine)
{
    const bool residualFirst = GetParam();
    vl_CScatterPlot& plot = *Scatter();
    ASSERT_TRUE(DeliverCommand(mGraphFrame, qel_CMenuEvent(kLeastSquaresCommand, 1, 1, nullptr)));
    if (residualFirst) {
        ASSERT_TRUE(DeliverCommand(mGraphFrame, qel_CMenuEvent(kMakeResidualPlotCommand, 1, 1, nullptr)));
        ASSERT_TRUE(plot.HasResidualPlot());
    }
    ASSERT_TRUE(DropSexOnThePlot());
    ASSERT_EQ(Scatter(), &plot) << "the scatter plot stays";
    ASSERT_EQ(plot.GetLineCount(), 2);
    if (!residualFirst) {
        ASSERT_TRUE(DeliverCommand(mGraphFrame, qel_CMenuEvent(kMakeResidualPlotCommand, 1, 1, nullptr)))
            << "offered with a line for each group";
    }
    ASSERT_TRUE(plot.HasResidualPlot());
    // Each case against the line of its sex: F is line 0, M line 1.
    const int32_t lineOf[] = {0, 1, 0, 1, 0};
    const std::vector<std::pair<int32_t, double>> shown = Residuals(*plot.GetResidualPlot());
    ASSERT_EQ(shown.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        double slope = NAN;
        double intercept = NAN;
        plot.GetLeastSquaresLine(lineOf[i], slope, intercept);
        const auto at = static_cast<size_t>(i);
        EXPECT_EQ(shown[at].first, i);
        EXPECT_NEAR(shown[at].second, mWeights[at] - (slope * mHeights[at] + intercept), 1e-9);
    }
    EXPECT_NEAR(shown[1].second, 0.0, 1e-9) << "two M cases lie on their line";
    EXPECT_EQ(DrawnResiduals(shown), 5) << "each residual is drawn in view";

    PlotFunction(QStringLiteral("x/2"));
    ASSERT_EQ(plot.GetFormulaCount(), 1);
    ASSERT_TRUE(plot.HasResidualPlot()) << "a plotted function does not take it away";
    const std::vector<std::pair<int32_t, double>> aboutFunction = Residuals(*plot.GetResidualPlot());
    ASSERT_EQ(aboutFunction.size(), 5u);
    EXPECT_NEAR(aboutFunction[0].second, mWeights[0] - mHeights[0] / 2, 1e-9);
    EXPECT_EQ(DrawnResiduals(aboutFunction), 5);
    EXPECT_TRUE(mAlerts.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfterTheLegend, VlGroupedResidualPlot, ::testing::Bool());

// Least-squares lines for each sex under a filter: a group the filter empties, or leaves
// with one case, says so where its equation stood, without an r²; the others keep theirs.
TEST_F(VlGroupedScatterOnPage, ALineOfAGroupWithTooFewCasesSaysSo)
{
    ASSERT_TRUE(DropSexOnThePlot());
    ASSERT_TRUE(DeliverCommand(mGraphFrame, qel_CMenuEvent(kLeastSquaresCommand, 1, 1, nullptr)));
    // Classes: no filter, a group emptied, both groups down to one case.
    struct SRow {
        const char* name;
        const char* filter;
        std::vector<std::string> labels;
    };
    const SRow rows[] = {
        {"no filter", nullptr, {}},
        {"M filtered out", "Sex = \"F\"", {"", "No cases in this group"}},
        {"one case each", "Height < 165", {"Too few cases in this group for a line", "Too few cases in this group for a line"}},
    };
    vl_CCaseDataFilter& filter = Filter();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.filter != nullptr) {
            filter.SetFilterOn(true);
            ASSERT_TRUE((new vl_CFilterChangeCommand(&mDocument->GetDocument(), nullptr, filter, vl_CFormula(),
                                                     *vl_CollectionTest::TypedFormula(row.filter)))
                            ->Do(true));
        }
        QApplication::processEvents();
        const std::vector<std::string> labels = LineLabels();
        ASSERT_EQ(labels.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(labels[i].find('#'), std::string::npos) << labels[i];
            if (row.labels.empty() || row.labels[i].empty()) {
                EXPECT_EQ(labels[i].rfind("Weight = ", 0), 0u) << labels[i];
            } else {
                EXPECT_EQ(labels[i], row.labels[i]);
            }
        }
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A scatter with a legend by sex, a movable line, least-squares lines and squares, its values
// typed: every step undone back to the empty page and redone, three times over, draws the
// graph as it was drawn when built, its numeric x axis, its legend and a line per sex with it.
TEST_F(VlGroupedScatterOnPage, LongUndoAndRedoStretchesGiveTheScatterBackWhole)
{
    // The values typed as the user types them, so that undo and redo carry them.
    qel_MCommandOwner* target = &mDocument->GetDocument();
    const auto type = [&](const vl_CAttributeReference& attribute, int32_t row, const std::string& text) {
        return (new vl_CChangeValueCommand(target, *mCollection, attribute, row, text))->Do(true);
    };
    const char* sexes[] = {"F", "M", "F", "M", "F"};
    for (int32_t i = 0; i < 5; ++i) {
        const auto at = static_cast<size_t>(i);
        ASSERT_TRUE(type(mHeight, i, std::to_string(mHeights[at])));
        ASSERT_TRUE(type(mWeight, i, std::to_string(mWeights[at])));
        ASSERT_TRUE(type(mSex, i, sexes[i]));
    }
    ASSERT_TRUE(DropSexOnThePlot());
    for (int32_t command : {vl_UCommands::kAddMovableLine, vl_UCommands::kLeastSquares, vl_UCommands::kShowSquares})
        ASSERT_TRUE(DeliverCommand(mGraphFrame, qel_CMenuEvent(command, 1, 1, nullptr))) << command;
    ASSERT_EQ(Scatter()->GetLineCount(), 2);
    const QImage built = Shown();
    qel_CUndoHistory& history = mDocument->GetDocument().GetUndoHistory();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        while (history.CanUndo()) {
            history.Undo();
            QApplication::processEvents();
        }
        EXPECT_EQ(Content().GetPage().GetFirstFrame(), nullptr) << "back to the empty page";
        while (history.CanRedo()) {
            history.Redo();
            QApplication::processEvents();
        }
        // Redo made the graph's frame again.
        mGraphFrame = nullptr;
        bdl_COverlapFrameContainer& page = Content().GetPage();
        for (bdl_CComponentFrame* frame = page.GetFirstFrame(); frame != nullptr; frame = page.GetFrameAfter(frame))
            if (auto* graph = dynamic_cast<vl_CGraphFrame*>(frame))
                mGraphFrame = graph;
        ASSERT_NE(mGraphFrame, nullptr);
        const QImage shown = Shown();
        ASSERT_EQ(shown.size(), built.size());
        int differing = 0;
        for (int y = 0; y < built.height(); ++y)
            for (int x = 0; x < built.width(); ++x)
                differing += built.pixel(x, y) != shown.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
        EXPECT_NE(dynamic_cast<const vl_CCellLinearAxis*>(Main().GetAxisWrapper(0)->GetAxis()), nullptr);
        EXPECT_EQ(Scatter()->GetLineCount(), 2);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}
