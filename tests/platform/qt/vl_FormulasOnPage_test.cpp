// Formulas shown laid out as mathematics where the program shows them: the case table's
// formula row and a graph's plotted function, in the running program's document window,
// each compared with its committed picture.
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CQuarloAppFixture.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "ViewTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CSystemEvent.h"
#include "qel_MEventHandler.h"
#include "qel_CSpecialViews.h"
#include "qel_CTableView.h"
#include "qel_qt_ImageComparison.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableView.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CFormula.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CPlot.h"
#include "vl_CPlottedFormulaExprView.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_CToolbarWindow.h"
#include "vl_qt_CFormulaEditWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Works on the first document's page by sending it mouse and key events. Frames are found by type,
// and pictures are cut from a grab of the page, so a test needs no knowledge of how the parts are
// drawn.
class VlFormulasOnPage : public CQuarloAppFixture {
protected:
    CChildFrame* Active() const { return mApp->GetMainFrame().GetActiveChild(); }
    vl_CContainerContent& Content() const
    {
        // The cast to a reference throws when the content is of another type, so callers get no
        // null to check.
        return dynamic_cast<vl_CContainerContent&>(mApp->GetDocuments()[0]->GetDocument().GetContent());
    }
    template <class TFrame>
    TFrame* Find() const
    {
        // Answers the first frame of the type in the page's order, or null; a second frame of the
        // same type is not reached.
        for (bdl_CComponentFrame* f = Content().GetPage().GetFirstFrame(); f != nullptr;
             f = Content().GetPage().GetFrameAfter(f))
            if (auto* frame = dynamic_cast<TFrame*>(f))
                return frame;
        return nullptr;
    }
    static void Key(QWidget& widget, int key, QString text)
    {
        // The events go straight to the widget and are handled before sendEvent returns, whichever
        // widget has the focus.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&widget, &release);
    }
    // Letters, digits, "^" and "+" as the keyboard sends them.
    static void Type(QWidget& widget, const std::string& text)
    {
        for (const char c : text) {
            // Plus is the fallback, so a character outside the listed ones would carry the plus
            // key's code with its own text. For a letter the offset from 'a' is added: 'c' gives
            // Key_A + 2, which is Key_C.
            int key = c == '^' ? Qt::Key_AsciiCircum : Qt::Key_Plus;
            if (c >= 'a' && c <= 'z')
                key = Qt::Key_A + (c - 'a');
            else if (c >= '0' && c <= '9')
                key = Qt::Key_0 + (c - '0');
            Key(widget, key, QString(QChar(c)));
        }
    }
    // The tool has to be armed before the click, since the click on the page is what places its
    // object. The code must belong to a tool on the shelf, as the action is used without a null
    // check.
    void Place(QWidget& page, qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        Click(page, point);
        QApplication::processEvents();
    }
    QAction* MenuItem(const QString& menuTitle, const QString& text) const
    {
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || menu->title().remove('&') != menuTitle)
                continue;
            // Sends the signal that opening the menu would send, so that handlers connected to it
            // bring the items up to date although no menu appears. Mnemonic marks are removed
            // before comparing, and the text need only begin the item's: "&Show Formulas" is found
            // by "Show". A disabled item is returned as well.
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->text().remove('&').startsWith(text))
                    return action;
        }
        return nullptr;
    }
    static QPointF Middle(const qel_CRect& rect)
    {
        return QPointF((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    static QImage Crop(QWidget& page, const qel_CRect& rect)
    {
        // Lets pending layout and painting finish before the grab. The canvas rectangle is used
        // directly as image pixels, which holds while the page is not scrolled and the grab has
        // one pixel per unit.
        QApplication::processEvents();
        return page.grab().toImage().copy(QRect(static_cast<int>(rect.left), static_cast<int>(rect.top),
                                                static_cast<int>(rect.GetWidth()), static_cast<int>(rect.GetHeight())));
    }
    // The rows of the picture that hold ink, first and last (-1 when none), in the columns
    // from x0 to x1.
    static std::pair<int, int> InkRows(const QImage& image, int x0, int x1)
    {
        // Column x1 itself is left out, and both limits are clamped to the picture. Ink is a grey
        // value below 128. Gaps do not matter: ink on rows 4, 5 and 9 gives {4, 9}.
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    first = first < 0 ? y : first;
                    last = y;
                }
        return {first, last};
    }
    template <class TView>
    static TView* FindView(qel_CView* view)
    {
        // Tests the view itself, then its subviews depth first, so an outer match wins over one
        // nested inside it. A null view fails both casts and gives null.
        if (auto* found = dynamic_cast<TView*>(view))
            return found;
        if (auto* super = dynamic_cast<qel_CSuperView*>(view))
            for (size_t i = 0; i < super->CountSubviews(); ++i)
                if (TView* found = FindView<TView>(super->GetSubview(i)))
                    return found;
        return nullptr;
    }
};

} // namespace

// "1+x^2" typed into the formula row of a new attribute shows laid out: the 2 smaller and
// raised, no caret sign.
TEST_F(VlFormulasOnPage, CaseTableFormulaRowShowsTheFormulaLaidOut)
{
    QWidget& page = Active()->GetView().GetPage();
    Place(page, qel_FourChar("tfcl"), QPointF(20, 20));
    Place(page, qel_FourChar("tftb"), QPointF(20, 120));
    vl_CTableFrame* frame = Find<vl_CTableFrame>();
    ASSERT_NE(frame, nullptr);
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
    Click(page, Middle(header.LocalToCanvas(header.GetCellRect(qel_STableCell(0, 0)))));
    // Names two attributes, x and then y; the formula typed later is read back at index 1 and
    // refers to x.
    Type(page, "x");
    Key(page, Qt::Key_Tab, QStringLiteral("\t"));
    Type(page, "y");
    Key(page, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    Key(page, Qt::Key_Escape, QStringLiteral("\x1b"));
    QAction* show = MenuItem(QStringLiteral("Table"), QStringLiteral("Show Formulas"));
    ASSERT_NE(show, nullptr);
    show->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(model.IsFormulaRowShown());
    // Measured only now that the formula row is shown, and used both for the click and for the
    // picture.
    const qel_CRect cell = header.LocalToCanvas(header.GetCellRect(qel_STableCell(1, 2)));
    Click(page, Middle(cell));
    Type(page, "1+x^2");
    Key(page, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    Key(page, Qt::Key_Escape, QStringLiteral("\x1b"));
    // Settles that the text arrived as typed, so that a failure below concerns the drawing.
    ASSERT_EQ(model.GetColumnHeaderLayout().GetShownFormulaText(1), "1+x^2");

    const QImage shown = Crop(page, cell);
    // Inside the cell's lines, the exponent, rightmost, stands higher than the 1 at the
    // left and is smaller.
    const QImage inside = shown.copy(2, 1, shown.width() - 4, shown.height() - 3);
    // Tests one column at a time and keeps the last that holds ink. It stays -1 in an empty
    // picture, which the check against 10 also catches.
    int right = -1;
    for (int x = 0; x < inside.width(); ++x)
        if (InkRows(inside, x, x + 1).first >= 0)
            right = x;
    ASSERT_GT(right, 10);
    // The 1 is sought in columns 0 to 7 and the exponent in the last five up to the rightmost ink:
    // with right at 40, columns 36 to 40.
    const auto one = InkRows(inside, 0, 8);
    const auto two = InkRows(inside, right - 4, right + 1);
    ASSERT_GE(one.first, 0);
    // Rows count downwards, so a smaller number is higher. With the 1 on rows 5 to 14, the 2 must
    // begin by row 4 and end by row 11; the second condition rules out a full-size sign that is
    // merely taller.
    EXPECT_LT(two.first, one.first);
    EXPECT_LT(two.second, one.second - 2);
    EXPECT_TRUE(MatchesPicture(shown, "case_table_formula_row"));
}

// A function typed into the editor from the graph's Plot Function is listed below the plot
// laid out: "x^2" with a raised 2.
TEST_F(VlFormulasOnPage, GraphPlottedFunctionShowsTheFormulaLaidOut)
{
    QWidget& page = Active()->GetView().GetPage();
    Place(page, qel_FourChar("tfgb"), QPointF(42, 21));
    vl_CGraphFrame* graph = Find<vl_CGraphFrame>();
    ASSERT_NE(graph, nullptr);
    const qel_CRect graphFrame = graph->GetFrameInCanvas();
    Click(page, QPointF(graphFrame.left + 60, graphFrame.top + 4));
    qel_CPopupMenuView& popup = *graph->GetPlotPopup();
    // The popup is never opened: its item is found by text and the item's command is delivered to
    // the graph directly.
    int32_t item = -1;
    ASSERT_TRUE(popup.GetMenu().FindItemByText("Function Plot", item));
    auto& window = Active()->GetView().GetPage();
    ASSERT_TRUE(DeliverCommand(graph, qel_CMenuEvent(popup.GetMenu().GetItemCommand(item), 0, 0, &window)));

    // The typing is arranged before the menu item is triggered, because a modal editor runs its
    // own event loop and would hold up the statements after trigger(). The timer keeps looking
    // every 5 ms until the editor is the active modal window.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* dialog = dynamic_cast<vl_qt_CFormulaEditWindow*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Stopped before any key is sent, so that a later tick cannot type the formula twice. The
        // timer is inside its own signal here, so it is deleted later rather than at once.
        timer->stop();
        timer->deleteLater();
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("formula"));
        QTest::keyClicks(field, QStringLiteral("x^2"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    timer->start();
    QAction* plotFunction = MenuItem(QStringLiteral("Graph"), QStringLiteral("Plot Function"));
    ASSERT_NE(plotFunction, nullptr);
    plotFunction->trigger();
    // Gives calls and repaints still queued after the editor a chance to run before the graph is
    // examined.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_EQ(graph->GetGraphContent()->GetGraph().GetFirstPlot()->GetFormulaCount(), 1);

    auto* view = FindView<vl_CPlottedFunctionExprView>(graph->GetLayoutView());
    ASSERT_NE(view, nullptr);
    const QImage shown = Crop(page, view->GetFrameInCanvas());
    // Only ink from column 17 on counts, so marks to the left of it cannot satisfy the check; the
    // picture comparison still covers the full width.
    const auto ink = InkRows(shown, 17, shown.width());
    ASSERT_GE(ink.first, 0);
    EXPECT_TRUE(MatchesPicture(shown, "graph_plotted_function"));
}
