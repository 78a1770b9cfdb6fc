// The case table on a real document window: made from the tool shelf for a new collection,
// filled by typing, reshaped from its Table menu and with the mouse, undone and redone from
// the keyboard, saved and opened again.
#include "CChildFrame.h"
#include "CQuarloAppFixture.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "qel_CDequeSink.h"
#include "qel_CEditView.h"
#include "qel_CScrollBar.h"
#include "qel_CScrollerView.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_UAlerts.h"
#include "qel_qt_CToolTipService.h"
#include "qel_qt_DrawingTestSupport.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_CCaseTableColHeaderView.h"
#include "vl_CCaseTableLayout.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableView.h"
#include "vl_CFormulaCellEditView.h"
#include "vl_CFormulaEditView.h"
#include "vl_CFormula.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCaseDataNode.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CAxisView.h"
#include "vl_CDotPlotView.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CGraphView.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_CAppPreferences.h"
#include "vl_CToolbarWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QFileDialog>
#include <QHelpEvent>
#include <QStatusBar>
#include <QToolTip>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The program started headless, its preferences in a folder of the test and its alerts
// recorded.
class VlTableOnPage : public CQuarloAppFixture {
protected:
    CChildFrame* Active() const { return mApp->GetMainFrame().GetActiveChild(); }
    static vl_CContainerContent& Content(CVelmoraDoc& document)
    {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    }
    static void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(&widget, &release);
    }
    // Letters, digits and "+" as the keyboard sends them.
    static void Type(QWidget& widget, const std::string& text)
    {
        for (const char c : text) {
            int key = Qt::Key_Plus;
            if (c >= 'a' && c <= 'z')
                key = Qt::Key_A + (c - 'a');
            else if (c >= '0' && c <= '9')
                key = Qt::Key_0 + (c - '0');
            Key(widget, key, Qt::NoModifier, QString(QChar(c)));
        }
    }
    // Arms the tool and places its object with the mouse at the point.
    void Place(QWidget& page, qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        Click(page, point);
        QApplication::processEvents();
    }
    // A case table placed on the first document's empty page, its attributes named by
    // typing into the new-attribute cell with Tab after each; null when none was made.
    vl_CTableFrame* PlaceTable(const std::vector<std::string>& names)
    {
        QWidget& page = Active()->GetView().GetPage();
        Place(page, qel_FourChar("tftb"), QPointF(20, 120));
        vl_CTableFrame* frame = TableFrame(Content(*mApp->GetDocuments()[0]));
        if (frame == nullptr)
            return nullptr;
        Click(page, At(*frame->GetTableView()->GetColumnHeaderView(), qel_STableCell(0, 0)));
        for (const std::string& name : names) {
            Type(page, name);
            Key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        }
        Escape(page);
        return frame;
    }
    // The shipped sample opened, and its case table; null when either is missing.
    vl_CTableFrame* OpenSample(const char* name)
    {
        const std::filesystem::path file = std::filesystem::path(QUARLO_RESOURCE_DIR) / "Sample Documents" / name;
        CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString(file.string()));
        return document == nullptr ? nullptr : TableFrame(Content(*document));
    }
    // The plant heights sample with a fourth attribute m = mean(height), named and given
    // its formula in the table as a user does; null when the sample is missing.
    vl_CTableFrame* OpenPlantsWithMean()
    {
        vl_CTableFrame* frame = OpenSample("Plant Heights.qro");
        if (frame == nullptr)
            return nullptr;
        QWidget& page = Active()->GetView().GetPage();
        const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
        Click(page, At(header, qel_STableCell(3, 0)));
        Enter(page, "m");
        Escape(page);
        Choose(QStringLiteral("Show Formulas"));
        Click(page, At(header, qel_STableCell(3, 2)));
        Enter(page, "mean(height)");
        return frame;
    }
    // The text typed, then Return, then the events it queued.
    static void Enter(QWidget& widget, const std::string& text)
    {
        Type(widget, text);
        Key(widget, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::processEvents();
    }
    static void Escape(QWidget& widget) { Key(widget, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")); }
    // The item of the menu bar's Table menu whose text begins with text, after the menu's
    // update pass; null when there is none.
    QAction* TableItem(const QString& text)
    {
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || menu->title().remove('&') != QStringLiteral("Table"))
                continue;
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
                if (action->text().remove('&').startsWith(text))
                    return action;
        }
        return nullptr;
    }
    void Choose(const QString& text)
    {
        QAction* action = TableItem(text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        ASSERT_TRUE(action->isEnabled()) << text.toStdString();
        action->trigger();
        QApplication::processEvents();
    }
    void Undo(QWidget& page) { Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a")); }
    void Redo(QWidget& page) { Key(page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x1a")); }

    static vl_CTableFrame* TableFrame(vl_CContainerContent& content)
    {
        for (bdl_CComponentFrame* f = content.GetPage().GetFirstFrame(); f != nullptr;
             f = content.GetPage().GetFrameAfter(f))
            if (auto* table = dynamic_cast<vl_CTableFrame*>(f))
                return table;
        return nullptr;
    }
    // The middle of a cell of one of the table's views, in the page's coordinates.
    static QPointF At(const qel_CTableView& view, const qel_STableCell& cell)
    {
        const qel_CRect rect = view.LocalToCanvas(view.GetCellRect(cell));
        return QPointF((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    static QRect CellOnPage(const qel_CTableView& view, const qel_STableCell& cell)
    {
        const qel_CRect rect = view.LocalToCanvas(view.GetCellRect(cell));
        return QRect(static_cast<int>(rect.left) + 2, static_cast<int>(rect.top) + 2,
                     static_cast<int>(rect.GetWidth()) - 4, static_cast<int>(rect.GetHeight()) - 4);
    }
    static QImage Shown(QWidget& page)
    {
        QApplication::processEvents();
        return page.grab().toImage();
    }
    static int DarkPixels(const QImage& image, const QRect& rect)
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return count;
    }
    // The table's columns and values, as its layouts show them: "a=3,1,2 b=30,10,20".
    static std::string Table(const vl_CCaseTableModel& model)
    {
        std::string shown;
        const vl_CCaseTableSharedLayout& shared = model.GetSharedLayout();
        for (int32_t column = 0; column < shared.GetVisibleCount(); ++column) {
            shown += (column == 0 ? "" : " ") +
                     std::string(model.GetColumnHeaderLayout().GetCellText(qel_STableCell(column, 0)).c_str()) + "=";
            for (int32_t row = 0; row < shared.GetCaseCount(); ++row)
                shown += (row == 0 ? "" : ",") +
                         std::string(model.GetBodyLayout().GetCellText(qel_STableCell(column, row)).c_str());
        }
        return shown;
    }

};

}  // namespace

// Two documents side by side in the main window, each with a case table left selected:
// the menu bar shows only the active document's Table menu, and the typing that naming an
// attribute starts goes on in that document, not in the first one opened.
TEST_F(VlTableOnPage, DocumentsSideBySideKeepTheirOwnTableMenuAndTyping)
{
    const auto visibleTableMenus = [this] {
        int count = 0;
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions())
            if (top->menu() != nullptr && top->isVisible() && top->menu()->title().remove('&') == QStringLiteral("Table"))
                ++count;
        return count;
    };
    CVelmoraDoc* firstDocument = mApp->GetDocuments()[0];
    QWidget& first = Active()->GetView().GetPage();
    Place(first, qel_FourChar("tftb"), QPointF(20, 20));
    vl_CTableFrame* firstTable = TableFrame(Content(*firstDocument));
    ASSERT_NE(firstTable, nullptr);
    Click(first, At(*firstTable->GetTableView()->GetColumnHeaderView(), qel_STableCell(0, 0)));
    Type(first, "a");
    Key(first, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    Key(first, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_EQ(visibleTableMenus(), 1);

    CVelmoraDoc* secondDocument = mApp->NewDocument();
    ASSERT_NE(secondDocument, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(Active(), secondDocument->GetFrame());
    EXPECT_EQ(visibleTableMenus(), 0) << "the first document's Table menu stays with it";
    QWidget& second = Active()->GetView().GetPage();
    Place(second, qel_FourChar("tftb"), QPointF(20, 20));
    vl_CTableFrame* secondTable = TableFrame(Content(*secondDocument));
    ASSERT_NE(secondTable, nullptr);
    Click(second, At(*secondTable->GetTableView()->GetColumnHeaderView(), qel_STableCell(0, 0)));
    Type(second, "b");
    Key(second, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::processEvents();
    // Return after a new name starts the new attribute's first value.
    Type(second, "7");
    Key(second, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_EQ(Table(secondTable->GetTableComponent()->GetTableContent().GetModel()), "b=7");
    EXPECT_EQ(Table(firstTable->GetTableComponent()->GetTableContent().GetModel()), "a=");
    EXPECT_EQ(visibleTableMenus(), 1);

    mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(firstDocument->GetFrame());
    QApplication::processEvents();
    ASSERT_EQ(Active(), firstDocument->GetFrame());
    EXPECT_EQ(visibleTableMenus(), 1);
    QAction* hide = TableItem(QStringLiteral("Hide"));
    ASSERT_NE(hide, nullptr);
}

TEST_F(VlTableOnPage, IsFilledReshapedUndoneSavedAndOpenedAgain)
{
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    QWidget& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*document);

    // A new collection, selected as it is made: the table tool shows its cases.
    Place(page, qel_FourChar("tfcl"), QPointF(20, 20));
    Place(page, qel_FourChar("tftb"), QPointF(20, 120));
    ASSERT_EQ(content.CountComponents(), 2);
    vl_CTableFrame* frame = TableFrame(content);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->GetTableComponent()->GetTableContent().HasSource());
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
    const qel_CTableView& body = *frame->GetTableView()->GetBodyView();

    // Attribute names typed into the new-attribute cell, Tab between them.
    Click(page, At(header, qel_STableCell(0, 0)));
    Type(page, "a");
    Key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    Type(page, "b");
    Key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    Key(page, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(Table(model), "a= b=");

    // Values typed with Tab and Return: Return on the new-case row makes the case and stops.
    Click(page, At(body, qel_STableCell(0, 0)));
    Type(page, "3");
    Key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    Type(page, "30");
    Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Type(page, "10");
    Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Click(page, At(body, qel_STableCell(0, 1)));
    Type(page, "1");
    Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Type(page, "2");
    Key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    Type(page, "20");
    Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Key(page, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::processEvents();
    EXPECT_EQ(Table(model), "a=3,1,2 b=30,10,20");
    EXPECT_GT(DarkPixels(Shown(page), CellOnPage(body, qel_STableCell(1, 2))), 5) << "20 is drawn";

    // A third attribute from the new-column entry, given a formula in the formula row.
    Click(page, At(header, qel_STableCell(2, 0)));
    Type(page, "c");
    Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::processEvents();
    Key(page, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    Choose(QStringLiteral("Show Formulas"));
    ASSERT_TRUE(model.IsFormulaRowShown());
    Click(page, At(header, qel_STableCell(2, 2)));
    Type(page, "a+b");
    Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_EQ(Table(model), "a=3,1,2 b=30,10,20 c=33,11,22");

    // Sort descending by a, undone and redone.
    Click(page, At(header, qel_STableCell(0, 0)));
    ASSERT_TRUE(model.GetSharedLayout().IsAttributeSelected(0));
    Choose(QStringLiteral("Sort Descending"));
    EXPECT_EQ(Table(model), "a=3,2,1 b=30,20,10 c=33,22,11");
    Undo(page);
    EXPECT_EQ(Table(model), "a=3,1,2 b=30,10,20 c=33,11,22");
    Redo(page);
    EXPECT_EQ(Table(model), "a=3,2,1 b=30,20,10 c=33,22,11");

    // Hide b, undone and redone; the hidden column's cells leave the page.
    Click(page, At(header, qel_STableCell(1, 0)));
    Choose(QStringLiteral("Hide Attribute"));
    EXPECT_EQ(Table(model), "a=3,2,1 c=33,22,11");
    Undo(page);
    EXPECT_EQ(Table(model), "a=3,2,1 b=30,20,10 c=33,22,11");
    Redo(page);
    EXPECT_EQ(Table(model), "a=3,2,1 c=33,22,11");
    Undo(page);

    // Resize a by dragging its right edge, undone and redone.
    const double width = model.GetColumnHeaderGeometry().GetColumnWidth(0);
    double left = 0, right = 0;
    model.GetColumnHeaderGeometry().GetColumnExtent(0, left, right);
    const qel_CPoint edge = header.LocalToCanvas(qel_CPoint(right - 2, 8));
    {
        CScriptedMouse mouse({qel_CPoint(edge.x + 10, edge.y), qel_CPoint(edge.x + 25, edge.y)});
        Mouse(page, QEvent::MouseMove, QPointF(edge.x, edge.y), Qt::NoButton);
        Mouse(page, QEvent::MouseButtonPress, QPointF(edge.x, edge.y), Qt::LeftButton);
        Mouse(page, QEvent::MouseButtonRelease, QPointF(edge.x + 25, edge.y), Qt::LeftButton);
    }
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(0), width + 25);
    Undo(page);
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(0), width);
    Redo(page);
    EXPECT_EQ(model.GetBodyGeometry().GetColumnWidth(0), width + 25);

    // Move c before a by dropping its name on the header's first boundary.
    auto& names = dynamic_cast<vl_CCaseTableColHeaderView&>(*frame->GetTableView()->GetColumnHeaderView());
    Click(page, At(header, qel_STableCell(2, 0)));
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    names.WriteFormat(stream, qel_FourChar("DCar"));
    qel_SDragSourceRecord record;
    names.GetTargetRecord(record);
    const auto recordBytes = record.ToBytes();
    CItemsDrag drag({{{qel_FourChar("DCar"), std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                      {qel_UInterchangeFormats::kDragSourceFormat,
                       std::string(reinterpret_cast<const char*>(recordBytes.data()), recordBytes.size())}}});
    const qel_CPoint first = names.LocalToCanvas(qel_CPoint(3, 8));
    ASSERT_TRUE(names.DragEnter(drag, first));
    ASSERT_TRUE(names.ReceiveDrag(drag, first));
    EXPECT_EQ(Table(model), "c=33,22,11 a=3,2,1 b=30,20,10");
    Undo(page);
    EXPECT_EQ(Table(model), "a=3,2,1 b=30,20,10 c=33,22,11");
    Redo(page);
    EXPECT_EQ(Table(model), "c=33,22,11 a=3,2,1 b=30,20,10");

    // Saved, closed and opened again: the same table, drawn.
    const std::filesystem::path saved = mFolder / "table.qro";
    WhenModal([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(saved.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    Key(page, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    ASSERT_TRUE(std::filesystem::exists(saved));
    ASSERT_TRUE(Active()->close());
    QApplication::processEvents();
    CVelmoraDoc* reopened = mApp->OpenDocument(QString::fromStdString(saved.string()));
    ASSERT_NE(reopened, nullptr);
    vl_CTableFrame* again = TableFrame(Content(*reopened));
    ASSERT_NE(again, nullptr);
    const vl_CCaseTableModel& shown = again->GetTableComponent()->GetTableContent().GetModel();
    EXPECT_EQ(Table(shown), "c=33,22,11 a=3,2,1 b=30,20,10");
    EXPECT_EQ(shown.GetBodyGeometry().GetColumnWidth(1), width + 25) << "a keeps its width";
    QWidget& newPage = Active()->GetView().GetPage();
    const QImage image = Shown(newPage);
    const qel_CTableView& newBody = *again->GetTableView()->GetBodyView();
    EXPECT_GT(DarkPixels(image, CellOnPage(newBody, qel_STableCell(0, 0))), 5) << "33 is drawn";
    EXPECT_EQ(DarkPixels(image, CellOnPage(newBody, qel_STableCell(0, 3))), 0) << "the new-case row is empty";
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A table placed on an empty page: the first name typed makes its collection (a box beside
// it, collapsed to its icon, also after undo and redo), and the table stays where the user
// types, so the next names and the values go in.
TEST_F(VlTableOnPage, KeepsTypingAfterItsFirstAttributeMakesTheCollection)
{
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    QWidget& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*document);
    Place(page, qel_FourChar("tftb"), QPointF(20, 120));
    vl_CTableFrame* frame = TableFrame(content);
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->GetTableComponent()->GetTableContent().HasSource());
    const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();

    Click(page, At(header, qel_STableCell(0, 0)));
    Type(page, "a");
    Key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    ASSERT_EQ(content.CountComponents(), 2) << "the collection is made";
    Type(page, "b");
    Key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    Key(page, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    EXPECT_EQ(Table(model), "a= b=");
    EXPECT_EQ(content.GetPage().GetTarget(), frame);

    const auto box = [&]() -> vl_CCollectionFrame* {
        for (bdl_CComponentFrame* f = content.GetPage().GetFirstFrame(); f != nullptr;
             f = content.GetPage().GetFrameAfter(f))
            if (auto* found = dynamic_cast<vl_CCollectionFrame*>(f))
                return found;
        return nullptr;
    };
    const auto expectIcon = [&](const char* when) {
        SCOPED_TRACE(when);
        vl_CCollectionFrame* collection = box();
        ASSERT_NE(collection, nullptr);
        EXPECT_TRUE(collection->IsCollapsed()) << "the box shows its icon, not a cramped corral";
        qel_CPoint minimum;
        qel_CPoint maximum;
        collection->GetSizeLimits(minimum, maximum);
        EXPECT_EQ(collection->GetSize().x, minimum.x);
        EXPECT_EQ(collection->GetSize().y, minimum.y);
    };
    expectIcon("made");
    // Undo the names and the collection, then redo them all.
    Undo(page);
    Undo(page);
    ASSERT_EQ(content.CountComponents(), 1);
    Redo(page);
    Redo(page);
    ASSERT_EQ(content.CountComponents(), 2);
    expectIcon("redone");
}

// A table of 12 attributes and 30 cases in a frame of the default size: the scroll bars and
// the arrow keys scroll the body, and the names and case numbers move with it, pixel for
// pixel; at the far ends the new-case row and the new-attribute column show whole.
TEST_F(VlTableOnPage, ScrollsItsHeadersWithTheBody)
{
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    QWidget& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*document);
    Place(page, qel_FourChar("tfcl"), QPointF(20, 20));
    vl_CCollection* collection = nullptr;
    for (bdl_CComponentFrame* f = content.GetPage().GetFirstFrame(); f != nullptr;
         f = content.GetPage().GetFrameAfter(f))
        if (auto* box = dynamic_cast<vl_CCollectionFrame*>(f))
            collection = box->GetCollection();
    ASSERT_NE(collection, nullptr);
    {
        // The cases come first, so that the table opens at its top left. Case i holds
        // 100 * k + i in attribute k (k from 1), so every cell reads apart.
        auto cases = std::make_unique<vl_CHomoCaseArray>();
        std::vector<vl_CAttributeReference> refs(12);
        for (size_t k = 0; k < refs.size(); ++k)
            cases->AddAttribute(refs[k], ("v" + std::to_string(k + 1)).c_str(), 0);
        cases->InsertCases(0, 30, 0);
        for (int32_t i = 0; i < 30; ++i)
            for (size_t k = 0; k < refs.size(); ++k)
                cases->SetNumber(i, refs[k], 100.0 * static_cast<double>(k + 1) + i);
        std::unique_ptr<vl_CCaseDataNode> node = std::move(cases);
        collection->AdoptCases(node, 0);
    }
    Place(page, qel_FourChar("tftb"), QPointF(20, 120));
    vl_CTableFrame* frame = TableFrame(content);
    ASSERT_NE(frame, nullptr);
    const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
    const qel_CTableView& rows = *frame->GetTableView()->GetRowHeaderView();
    const qel_CTableView& body = *frame->GetTableView()->GetBodyView();
    qel_CScrollerView& scroller = *frame->GetScrollerView();
    ASSERT_TRUE(scroller.HasHorizontalScrollBar());
    ASSERT_TRUE(scroller.HasVerticalScrollBar());
    ASSERT_EQ(scroller.GetScroller()->GetPositions().x, 0);
    ASSERT_EQ(scroller.GetScroller()->GetPositions().y, 0);
    const auto bar = [&](qel_CScrollBar& scrollBar, bool forward) {
        const qel_CRect arrow = scrollBar.LocalToCanvas(scrollBar.GetArrowRect(forward));
        Click(page, QPointF((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2));
    };
    const auto shows = [](const QImage& image, const QImage& before, const QRect& now, const QRect& then) {
        return image.copy(now) == before.copy(then);
    };
    // An arrow that cannot scroll selects the frame, so that nothing else changes later.
    bar(*scroller.GetVerticalBar(), false);
    const QImage start = Shown(page);
    // The third column's: a line to the right scrolls the first column and part of the
    // second out of view.
    const qel_STableCell name(2, 0), value(2, 3), number(0, 3);
    const QRect nameAt = CellOnPage(header, name), valueAt = CellOnPage(body, value),
                numberAt = CellOnPage(rows, number);
    ASSERT_GT(DarkPixels(start, nameAt), 5) << "v3 is drawn";
    ASSERT_GT(DarkPixels(start, valueAt), 5) << "303 is drawn";
    ASSERT_GT(DarkPixels(start, numberAt), 5) << "4 is drawn";

    // A column to the right by the bar: the name and the value move left together, the
    // case numbers stay.
    bar(*scroller.GetHorizontalBar(), true);
    const QImage right = Shown(page);
    const QRect nameNow = CellOnPage(header, name), valueNow = CellOnPage(body, value);
    ASSERT_LT(nameNow.left(), nameAt.left());
    EXPECT_EQ(nameNow.left() - nameAt.left(), valueNow.left() - valueAt.left());
    ASSERT_GE(nameNow.left(), static_cast<int>(header.GetFrameInCanvas().left));
    EXPECT_TRUE(shows(right, start, nameNow, nameAt)) << "v3 moved with its column";
    EXPECT_TRUE(shows(right, start, valueNow, valueAt)) << "303 moved with its column";
    EXPECT_TRUE(shows(right, start, numberAt, numberAt)) << "the case numbers stay";

    // Down by the arrow key while editing, past the frame's bottom: the edited cell stays
    // in view and the case numbers move up with the values; the names stay.
    Click(page, At(body, qel_STableCell(3, 3)));
    for (int i = 0; i < 20; ++i)
        Key(page, Qt::Key_Down);
    qel_STableCell edited;
    ASSERT_TRUE(body.GetEditedCell(edited));
    EXPECT_EQ(edited.row, 23);
    const QRect editedAt = CellOnPage(body, edited);
    const qel_CRect bodyOnPage = body.GetFrameInCanvas();
    EXPECT_GE(editedAt.top(), bodyOnPage.top);
    EXPECT_LE(editedAt.bottom(), bodyOnPage.bottom);
    Key(page, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    const QImage down = Shown(page);
    const qel_STableCell lower(2, 20), lowerNumber(0, 20);
    const QRect lowerAt = CellOnPage(body, lower), lowerNumberAt = CellOnPage(rows, lowerNumber);
    ASSERT_GE(lowerAt.top(), static_cast<int>(bodyOnPage.top));
    EXPECT_EQ(lowerAt.top(), lowerNumberAt.top()) << "the row header is in step";
    EXPECT_GT(DarkPixels(down, lowerAt), 5) << "320 is drawn";
    EXPECT_GT(DarkPixels(down, lowerNumberAt), 5) << "21 is drawn";
    EXPECT_TRUE(shows(down, right, CellOnPage(header, name), nameNow)) << "the names stay";
    // Back up a line by the bar: case 21's number and value move down together.
    bar(*scroller.GetVerticalBar(), false);
    const QImage up = Shown(page);
    EXPECT_GT(CellOnPage(rows, lowerNumber).top(), lowerNumberAt.top());
    EXPECT_TRUE(shows(up, down, CellOnPage(rows, lowerNumber), lowerNumberAt)) << "21 moved with its row";
    EXPECT_TRUE(shows(up, down, CellOnPage(body, lower), lowerAt)) << "320 moved with its row";

    // At the far ends the new-case row and the new-attribute column show whole, and the
    // arrows go no further.
    for (int i = 0; i < 40; ++i) {
        bar(*scroller.GetHorizontalBar(), true);
        bar(*scroller.GetVerticalBar(), true);
    }
    const qel_CPoint end = scroller.GetScroller()->GetPositions();
    bar(*scroller.GetHorizontalBar(), true);
    bar(*scroller.GetVerticalBar(), true);
    EXPECT_EQ(scroller.GetScroller()->GetPositions().x, end.x);
    EXPECT_EQ(scroller.GetScroller()->GetPositions().y, end.y);
    const QImage last = Shown(page);
    const qel_STableCell newName(12, 0), newCase(11, 30);
    const qel_CRect newNameAt = header.LocalToCanvas(header.GetCellRect(newName));
    EXPECT_EQ(newNameAt.right, header.GetFrameInCanvas().right) << "the new-attribute column ends the header";
    EXPECT_GT(DarkPixels(last, CellOnPage(header, newName)), 5) << "<new> is drawn";
    const qel_CRect newCaseAt = body.LocalToCanvas(body.GetCellRect(newCase));
    EXPECT_EQ(newCaseAt.bottom, body.GetFrameInCanvas().bottom) << "the new-case row ends the body";
    EXPECT_GT(DarkPixels(last, CellOnPage(body, qel_STableCell(11, 29))), 5) << "1229 is drawn";
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The corner labels the header rows that show: nothing beside the names, "units" in the
// units row once it shows, and no half label along the names row while it is hidden.
TEST_F(VlTableOnPage, LabelsOnlyTheHeaderRowsThatShow)
{
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    QWidget& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*document);
    Place(page, qel_FourChar("tfcl"), QPointF(20, 20));
    Place(page, qel_FourChar("tftb"), QPointF(20, 120));
    vl_CTableFrame* frame = TableFrame(content);
    ASSERT_NE(frame, nullptr);
    const qel_CTableView& corner = *frame->GetTableView()->GetCornerView();
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    ASSERT_FALSE(model.IsUnitsRowShown());
    const qel_CRect names = corner.LocalToCanvas(corner.GetCellRect(qel_STableCell(0, 0)));
    // The whole names cell but its bottom grid line.
    const QRect namesAt(static_cast<int>(names.left) + 1, static_cast<int>(names.top) + 1,
                        static_cast<int>(names.GetWidth()) - 2, static_cast<int>(names.GetHeight()) - 2);
    EXPECT_EQ(DarkPixels(Shown(page), namesAt), 0) << "no label beside the names";

    Click(page, At(corner, qel_STableCell(0, 0)));
    Choose(QStringLiteral("Show Units"));
    ASSERT_TRUE(model.IsUnitsRowShown());
    const QImage shown = Shown(page);
    EXPECT_EQ(DarkPixels(shown, namesAt), 0);
    EXPECT_GT(DarkPixels(shown, CellOnPage(corner, qel_STableCell(0, 1))), 5) << "units is drawn in its row";
}

// A column typed down with Return, as a spreadsheet is: every Return that makes a new case
// leaves the next new-case cell in edit, so nothing typed after it is lost; a second column
// typed past the last case makes one more.
TEST_F(VlTableOnPage, KeepsEveryValueTypedDownAColumnWithReturn)
{
    QWidget& page = Active()->GetView().GetPage();
    vl_CTableFrame* frame = PlaceTable({"x"});
    ASSERT_NE(frame, nullptr);
    const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
    const qel_CTableView& body = *frame->GetTableView()->GetBodyView();
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    Click(page, At(body, qel_STableCell(0, 0)));
    for (const char* value : {"3", "4", "5", "6"})
        Enter(page, value);
    EXPECT_EQ(Table(model), "x=3,4,5,6");
    qel_STableCell edited;
    ASSERT_TRUE(body.GetEditedCell(edited)) << "the next new case is ready for typing";
    EXPECT_EQ(edited, qel_STableCell(0, 4));
    Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(Table(model), "x=3,4,5,6") << "Return with nothing typed makes no case";
    EXPECT_FALSE(body.GetEditedCell(edited)) << "and stops";

    Click(page, At(header, qel_STableCell(1, 0)));
    Enter(page, "y");
    Escape(page);
    Click(page, At(body, qel_STableCell(1, 0)));
    for (const char* value : {"10", "20", "30", "40", "50"})
        Enter(page, value);
    Escape(page);
    EXPECT_EQ(Table(model), "x=3,4,5,6, y=10,20,30,40,50");
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The shipped samples keep their numbers in compact columns of doubles. A time cleared
// there (BackSpace over the selected text, Return) leaves an empty cell, drawn as a missing
// value, as a table typed by hand does; and a mean over a column with a cleared height
// passes over it instead of turning every case into an error.
TEST_F(VlTableOnPage, ClearsAValueOfASampleToAnEmptyCell)
{
    const auto clear = [](QWidget& page, const qel_CTableView& body, const qel_STableCell& cell) {
        Click(page, At(body, cell));
        Key(page, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        Escape(page);
        QApplication::processEvents();
    };

    vl_CTableFrame* reactions = OpenSample("Reaction Times.qro");
    ASSERT_NE(reactions, nullptr);
    QWidget& page = Active()->GetView().GetPage();
    vl_CCaseTableModel& model = reactions->GetTableComponent()->GetTableContent().GetModel();
    const qel_CTableView& body = *reactions->GetTableView()->GetBodyView();
    const qel_STableCell firstTime(2, 0);
    ASSERT_EQ(std::string(model.GetColumnHeaderLayout().GetCellText(qel_STableCell(2, 0)).c_str()), "time");
    ASSERT_FALSE(model.GetBodyLayout().GetCellText(firstTime).empty());
    clear(page, body, firstTime);
    EXPECT_EQ(std::string(model.GetBodyLayout().GetCellText(firstTime).c_str()), "");
    EXPECT_TRUE(model.GetBodyLayout().IsCellValueMissing(firstTime));
    const QImage shown = Shown(page);
    EXPECT_EQ(DarkPixels(shown, CellOnPage(body, firstTime)), 0) << "nothing is written in the cell";
    const QRect cellAt = CellOnPage(body, firstTime);
    EXPECT_EQ(shown.pixelColor(cellAt.center()), QColor(255, 255, 228)) << "the cell shows a missing value";

    vl_CTableFrame* plants = OpenPlantsWithMean();
    ASSERT_NE(plants, nullptr);
    QWidget& plantPage = Active()->GetView().GetPage();
    vl_CCaseTableModel& heights = plants->GetTableComponent()->GetTableContent().GetModel();
    const qel_CTableView& plantBody = *plants->GetTableView()->GetBodyView();
    ASSERT_EQ(std::string(heights.GetColumnHeaderLayout().GetCellText(qel_STableCell(2, 0)).c_str()), "height");
    vl_CCaseDataNode& node = *heights.GetSharedLayout().GetCaseDataNode();
    const int32_t n = node.GetCaseCount();
    ASSERT_GT(n, 2);
    vl_CAttributeReference height, m;
    heights.GetSharedLayout().GetAttributeReference(2, height);
    heights.GetSharedLayout().GetAttributeReference(3, m);
    double rest = 0;
    for (int32_t i = 1; i < n; ++i) {
        vl_CDataElement value;
        node.GetValue(i, height, value, 0);
        rest += value.GetReal();
    }
    clear(plantPage, plantBody, qel_STableCell(2, 0));
    EXPECT_TRUE(heights.GetBodyLayout().IsCellValueMissing(qel_STableCell(2, 0)));
    for (int32_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        vl_CDataElement mean;
        node.GetValue(i, m, mean, 0);
        ASSERT_TRUE(mean.IsReal()) << heights.GetBodyLayout().GetCellText(qel_STableCell(3, i)).c_str();
        EXPECT_NEAR(mean.GetReal(), rest / (n - 1), 1e-12);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Plant Heights with a formula over the heights in its collection: a feed typed for one
// plant in the case table moves that plant's dot to its new feed's cell of the dot plot at
// once, as the table shows the new feed, not at some later change. The dot plot's grey
// dot fill is counted in each cell's third of the plot.
TEST_F(VlTableOnPage, ATypedCategoryMovesItsDotAtOnce)
{
    vl_CTableFrame* plants = OpenPlantsWithMean();
    ASSERT_NE(plants, nullptr);
    QWidget& page = Active()->GetView().GetPage();
    vl_CCaseTableModel& model = plants->GetTableComponent()->GetTableContent().GetModel();
    const qel_CTableView& body = *plants->GetTableView()->GetBodyView();
    const vl_CCaseTableSharedLayout& shared = model.GetSharedLayout();
    int32_t feedColumn = -1;
    for (int32_t column = 0; column < shared.GetVisibleCount(); ++column)
        if (std::string(model.GetColumnHeaderLayout().GetCellText(qel_STableCell(column, 0)).c_str()) == "feed")
            feedColumn = column;
    ASSERT_GE(feedColumn, 0);
    vl_CGraphFrame* graph = nullptr;
    bdl_COverlapFrameContainer& onPage = Content(*mApp->GetDocuments().back()).GetPage();
    for (bdl_CComponentFrame* f = onPage.GetFirstFrame(); f != nullptr && graph == nullptr; f = onPage.GetFrameAfter(f))
        graph = dynamic_cast<vl_CGraphFrame*>(f);
    ASSERT_NE(graph, nullptr);
    vl_CGraphView& graphView = *dynamic_cast<vl_CGraphLayoutView&>(*graph->GetLayoutView()).GetMainGraphView();
    auto* dots = dynamic_cast<vl_CSimpleDotPlotView*>(graphView.GetPlotWrapper()->GetPlotView(0));
    ASSERT_NE(dots, nullptr);
    ASSERT_EQ(graphView.GetAxisView(0)->GetCellCount(), 3);
    // The first plant fed none; its feed becomes strong, the second cell of none, strong,
    // weak.
    int32_t plant = -1;
    for (int32_t row = 0; row < shared.GetCaseCount() && plant < 0; ++row)
        if (std::string(model.GetBodyLayout().GetCellText(qel_STableCell(feedColumn, row)).c_str()) == "none")
            plant = row;
    ASSERT_GE(plant, 0);

    const auto fillByCell = [&] {
        const QImage shown = Shown(page);
        const qel_CRect frame = dots->GetFrameInCanvas();
        const int left = static_cast<int>(frame.left);
        const int width = static_cast<int>(frame.GetWidth());
        std::vector<int> fill(3, 0);
        for (int cell = 0; cell < 3; ++cell)
            for (int y = static_cast<int>(frame.top) + 2; y < static_cast<int>(frame.bottom) - 2; ++y)
                for (int x = left + cell * width / 3; x < left + (cell + 1) * width / 3; ++x) {
                    const QColor c(shown.pixel(x, y));
                    fill[static_cast<size_t>(cell)] += c.red() == c.green() && c.red() > 120 && c.red() < 200 ? 1 : 0;
                }
        return fill;
    };
    const std::vector<int> before = fillByCell();
    const int perDot = (before[0] + before[1] + before[2]) / shared.GetCaseCount();
    ASSERT_GE(perDot, 5);
    Click(page, At(body, qel_STableCell(feedColumn, plant)));
    Enter(page, "strong");
    Escape(page);
    ASSERT_EQ(std::string(model.GetBodyLayout().GetCellText(qel_STableCell(feedColumn, plant)).c_str()), "strong");
    const std::vector<int> after = fillByCell();
    const std::string counts = "fill before " + std::to_string(before[0]) + ", " + std::to_string(before[1]) + ", " +
                               std::to_string(before[2]) + "; after " + std::to_string(after[0]) + ", " +
                               std::to_string(after[1]) + ", " + std::to_string(after[2]);
    EXPECT_NEAR(before[0] - after[0], perDot, perDot / 3) << "the dot leaves the cell of none; " << counts;
    EXPECT_NEAR(after[1] - before[1], perDot, perDot / 3) << "and joins the cell of strong; " << counts;
    EXPECT_NEAR(after[2], before[2], perDot / 3) << "the cell of weak keeps its dots; " << counts;
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Copy from the table's Edit menu keys: the text other programs get starts with the names
// and has each number whole, not rounded as the table shows it (a third shows 0.333333),
// one line for each case with this system's line ends.
TEST_F(VlTableOnPage, CopiesCasesWithTheirNamesAndEveryDigit)
{
    QWidget& page = Active()->GetView().GetPage();
    vl_CTableFrame* frame = PlaceTable({"a", "b"});
    ASSERT_NE(frame, nullptr);
    const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
    const qel_CTableView& body = *frame->GetTableView()->GetBodyView();
    Click(page, At(body, qel_STableCell(0, 0)));
    for (const char* value : {"1", "2", "3"})
        Enter(page, value);
    Escape(page);
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    Choose(QStringLiteral("Show Formulas"));
    Click(page, At(header, qel_STableCell(1, 2)));
    Enter(page, "a/3");
    ASSERT_EQ(Table(model), "a=1,2,3 b=0.333333,0.666667,1");

    Click(page, At(body, qel_STableCell(0, 0)));
    Escape(page);
    Key(page, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    Key(page, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "a\tb\n1\t0.3333333333333333\n2\t0.6666666666666666\n3\t1\n");
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A formula typed into the formula row: a product of a name and a parenthesis is shown
// with its "*", as it means (not as a call of a function of that name); a formula whose
// operand is left open is refused where it was typed, with a note, the old formula kept
// and what was typed given back to the cell's editor to be mended.
TEST_F(VlTableOnPage, TypedFormulaIsShownAsItMeansOrRefusedWhereItWasTyped)
{
    QWidget& page = Active()->GetView().GetPage();
    vl_CTableFrame* frame = PlaceTable({"height", "h2"});
    ASSERT_NE(frame, nullptr);
    const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
    const qel_CTableView& body = *frame->GetTableView()->GetBodyView();
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    Click(page, At(body, qel_STableCell(0, 0)));
    Enter(page, "1");
    Enter(page, "2");
    Escape(page);
    Choose(QStringLiteral("Show Formulas"));
    Click(page, At(header, qel_STableCell(1, 2)));
    Enter(page, "height*(2+3)");
    EXPECT_EQ(Table(model), "height=1,2 h2=5,10");
    const vl_CCaseTableColHeaderLayout& names = model.GetColumnHeaderLayout();
    EXPECT_EQ(std::string(names.GetShownFormulaText(1).c_str()), "height*(2+3)");

    // Apart from the first click, so that it is no double click (which opens the editor
    // window).
    const QPointF again = At(header, qel_STableCell(1, 2)) + QPointF(10, 0);
    Click(page, again);
    qel_CEditView* editor = header.GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(std::string(editor->GetText().c_str()), "height*(2+3)") << "the editor starts with the formula as shown";
    Enter(page, "height*(2+");
    ASSERT_EQ(mAlerts.texts.size(), 1u);
    EXPECT_NE(mAlerts.texts[0].find("could not be read"), std::string::npos) << mAlerts.texts[0];
    EXPECT_EQ(std::string(names.GetShownFormulaText(1).c_str()), "height*(2+3)") << "the old formula stays";
    EXPECT_EQ(Table(model), "height=1,2 h2=5,10");
    qel_STableCell edited;
    ASSERT_TRUE(header.GetEditedCell(edited)) << "the cell is edited again";
    EXPECT_EQ(edited, qel_STableCell(1, 2));
    // The cell's formula editor still holds what was typed, the empty operand waiting with
    // the caret in it.
    auto* cellEditor = dynamic_cast<vl_CFormulaCellEditView*>(header.GetEditor());
    ASSERT_NE(cellEditor, nullptr) << "the formula is edited laid out";
    EXPECT_TRUE(cellEditor->GetFormulaView().GetEditFormula().HasEmptyOperand());
    // Mended and taken.
    Enter(page, "3)");
    EXPECT_EQ(std::string(names.GetShownFormulaText(1).c_str()), "height*(2+3)");
    Click(page, again - QPointF(20, 0));
    ASSERT_NE(header.GetEditor(), nullptr);
    Enter(page, "height*(4+1)-1");
    EXPECT_EQ(Table(model), "height=1,2 h2=4,9");
    EXPECT_EQ(mAlerts.texts.size(), 1u);
}

// The formula row takes the height of its tallest laid-out formula: a fraction shows its
// numerator, bar and denominator, none cut at the cell's edge. Taking the formula away gives
// the row its own height back, so the stored table is as it was. AutoFit Column Widths
// measures the laid-out formula: a wide one ends inside its cell.
TEST_F(VlTableOnPage, FormulaRowAndAutoFitHoldTheLaidOutFormula)
{
    QWidget& page = Active()->GetView().GetPage();
    vl_CTableFrame* frame = PlaceTable({"x", "w"});
    ASSERT_NE(frame, nullptr);
    const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
    const qel_CTableView& body = *frame->GetTableView()->GetBodyView();
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    Click(page, At(body, qel_STableCell(0, 0)));
    Enter(page, "3");
    Escape(page);
    Choose(QStringLiteral("Show Formulas"));
    const double ownHeight = header.GetCellRect(qel_STableCell(1, 2)).GetHeight();

    // The ink of a formula cell inside its grid lines: the bands of rows with ink (a gap of
    // a blank row between them), and whether ink reaches the cell's last row or column.
    struct SInk {
        int bands = 0;
        bool cutBelow = false;
        bool cutRight = false;
    };
    const auto ink = [&](int32_t column) {
        const qel_CRect rect = header.LocalToCanvas(header.GetCellRect(qel_STableCell(column, 2)));
        const QImage cell = Shown(page).copy(QRect(static_cast<int>(rect.left) + 1, static_cast<int>(rect.top),
                                                   static_cast<int>(rect.GetWidth()) - 2,
                                                   static_cast<int>(rect.GetHeight()) - 1));
        SInk found;
        bool inBand = false;
        for (int y = 0; y < cell.height(); ++y) {
            bool any = false;
            for (int x = 0; x < cell.width(); ++x)
                if (qGray(cell.pixel(x, y)) < 128) {
                    any = true;
                    // The formula is drawn clipped 2 pixels inside the cell's left and right.
                    found.cutRight = found.cutRight || x >= cell.width() - 2;
                }
            found.bands += any && !inBand ? 1 : 0;
            inBand = any;
            found.cutBelow = found.cutBelow || (any && y == cell.height() - 1);
        }
        return found;
    };

    Click(page, At(header, qel_STableCell(1, 2)));
    Enter(page, "x/3");
    ASSERT_EQ(Table(model), "x=3 w=1");
    const double fraction = model.GetColumnHeaderLayout().MeasureFormula(1).y;
    EXPECT_GT(fraction, ownHeight) << "the fraction is taller than the row was";
    EXPECT_GE(header.GetCellRect(qel_STableCell(1, 2)).GetHeight(), fraction);
    const SInk shown = ink(1);
    EXPECT_GE(shown.bands, 3) << "numerator, bar and denominator";
    EXPECT_FALSE(shown.cutBelow);

    // A formula wider laid out than the column, then AutoFit.
    Click(page, At(header, qel_STableCell(1, 2)) + QPointF(8, 0));
    Enter(page, "sqrt(x)+x/2");
    ASSERT_TRUE(ink(1).cutRight) << "the formula is wider than the column";
    Click(page, At(header, qel_STableCell(1, 0)));
    Choose(QStringLiteral("AutoFit Column Width"));
    // Another column selected, so that this one is drawn without the selection's frame.
    Click(page, At(header, qel_STableCell(0, 0)));
    EXPECT_GE(header.GetCellRect(qel_STableCell(1, 2)).GetWidth(), model.GetColumnHeaderLayout().MeasureFormula(1).x);
    const SInk fitted = ink(1);
    EXPECT_FALSE(fitted.cutRight);
    EXPECT_FALSE(fitted.cutBelow);

    // Without a formula the row has its own height again.
    Click(page, At(header, qel_STableCell(1, 2)) + QPointF(8, 0));
    ASSERT_NE(header.GetEditor(), nullptr);
    header.GetEditor()->SelectAll();
    Key(page, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_EQ(model.GetColumnHeaderLayout().GetFormulaText(1), "");
    EXPECT_EQ(header.GetCellRect(qel_STableCell(1, 2)).GetHeight(), ownHeight);
}

// A formula cell is edited in place by the formula editor: what is typed is laid out at
// once (x/3 a fraction in the cell), Escape leaves the column as it was, Return gives it
// the formula as one step of its own document's undo, which undoes to the same bytes. A
// second document open beside it keeps its history.
TEST_F(VlTableOnPage, FormulaCellIsEditedInPlaceAsLaidOutMath)
{
    vl_CTableFrame* frame = PlaceTable({"x", "w"});
    ASSERT_NE(frame, nullptr);
    QWidget& page = Active()->GetView().GetPage();
    const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
    const qel_CTableView& body = *frame->GetTableView()->GetBodyView();
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    Click(page, At(body, qel_STableCell(0, 0)));
    Enter(page, "3");
    Enter(page, "6");
    Escape(page);
    Choose(QStringLiteral("Show Formulas"));
    CVelmoraDoc* first = mApp->GetDocuments()[0];
    CVelmoraDoc* second = mApp->NewDocument();
    QApplication::processEvents();
    mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(first->GetFrame());
    QApplication::processEvents();
    CPageCommandDriver driver(*mApp, *first, 1);
    const std::vector<uint8_t> before = driver.Bytes();
    const int32_t secondSteps = second->GetDocument().GetUndoHistory().CountRecords();

    // The rows of the editor's picture that hold ink, in bands.
    const auto bands = [&](const qel_CView& view) {
        const qel_CRect rect = view.GetFrameInCanvas();
        const QImage shown = Shown(page).copy(QRect(static_cast<int>(rect.left) + 1, static_cast<int>(rect.top) + 1,
                                                    static_cast<int>(rect.GetWidth()) - 2,
                                                    static_cast<int>(rect.GetHeight()) - 2));
        int count = 0;
        bool inBand = false;
        for (int y = 0; y < shown.height(); ++y) {
            bool any = false;
            for (int x = 0; x < shown.width() && !any; ++x)
                any = qGray(shown.pixel(x, y)) < 100;
            count += any && !inBand ? 1 : 0;
            inBand = any;
        }
        return count;
    };

    Click(page, At(header, qel_STableCell(1, 2)));
    auto* editor = dynamic_cast<vl_CFormulaCellEditView*>(header.GetEditor());
    ASSERT_NE(editor, nullptr) << "the formula editor edits the cell";
    Type(page, "x/3");
    EXPECT_EQ(std::string(editor->GetText().c_str()), "x/3");
    EXPECT_GE(bands(*editor), 2) << "numerator over denominator, as typed";
    Escape(page);
    EXPECT_EQ(Table(model), "x=3,6 w=,");
    EXPECT_EQ(model.GetColumnHeaderLayout().GetFormulaText(1), "");

    Click(page, At(header, qel_STableCell(1, 2)) + QPointF(8, 0));
    ASSERT_NE(header.GetEditor(), nullptr);
    Type(page, "x/3");
    Key(page, Qt::Key_Right, Qt::NoModifier);
    Type(page, "+1");
    Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_EQ(Table(model), "x=3,6 w=2,3");
    EXPECT_EQ(std::string(model.GetColumnHeaderLayout().GetShownFormulaText(1).c_str()), "x/3+1");
    EXPECT_TRUE(mAlerts.texts.empty());

    Undo(page);
    QApplication::processEvents();
    EXPECT_EQ(Table(model), "x=3,6 w=,");
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(before, driver.Bytes()), "");
    EXPECT_EQ(second->GetDocument().GetUndoHistory().CountRecords(), secondSteps);
}

// A name that stands for nothing, before a parenthesis, is the call of a function of that
// name, laid out as a call and reported as a name the formula does not know; a name that
// stands for an attribute multiplies what follows.
TEST_F(VlTableOnPage, UnknownNameBeforeAParenthesisIsACall)
{
    QWidget& page = Active()->GetView().GetPage();
    vl_CTableFrame* frame = PlaceTable({"height", "m"});
    ASSERT_NE(frame, nullptr);
    const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
    const qel_CTableView& body = *frame->GetTableView()->GetBodyView();
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    Click(page, At(body, qel_STableCell(0, 0)));
    Enter(page, "2");
    Escape(page);
    Choose(QStringLiteral("Show Formulas"));
    // Rows: what is typed, the shown formula, whether the text form holds a product.
    struct SRow {
        const char* typed;
        const char* shown;
        bool product;
    };
    const SRow rows[] = {
        {"meen(height)", "meen(height)", false},
        {"height(2)", "height*(2)", true},
    };
    const vl_CCaseTableColHeaderLayout& layout = model.GetColumnHeaderLayout();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        Click(page, At(header, qel_STableCell(1, 2)) + QPointF(row.product ? 8 : 0, 0));
        Enter(page, row.typed);
        EXPECT_EQ(std::string(layout.GetShownFormulaText(1).c_str()), row.shown);
        const std::string text = layout.GetFormulaText(1).c_str();
        EXPECT_EQ(text.find("times") != std::string::npos, row.product) << text;
    }
}

// The mouse over a cell: the status line names the case, the attribute and the whole value;
// a value the column is too narrow for shows whole in a tool tip. A mean over heights one
// of which is a text is an error in every case, and the status line and the tip say which
// case holds the text.
TEST_F(VlTableOnPage, ShowsTheWholeValueAndTheCauseOfAnErrorUnderTheMouse)
{
    vl_CTableFrame* frame = OpenPlantsWithMean();
    ASSERT_NE(frame, nullptr);
    QWidget& page = Active()->GetView().GetPage();
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    const qel_CTableView& body = *frame->GetTableView()->GetBodyView();
    Click(page, At(body, qel_STableCell(2, 3)));
    Enter(page, "abc");
    Escape(page);
    const std::string error = model.GetBodyLayout().GetCellText(qel_STableCell(3, 0)).c_str();
    ASSERT_EQ(error, "#Type(s) incompatible#");

    QStatusBar& status = *mApp->GetMainFrame().statusBar();
    const auto hover = [&](const qel_STableCell& cell) {
        const QPointF at = At(body, cell);
        Mouse(page, QEvent::MouseMove, at, Qt::NoButton);
        QApplication::processEvents();
        return at;
    };
    const QPointF onError = hover(qel_STableCell(3, 0));
    const std::string cause = "height of case 4 holds \"abc\", which is not a number";
    EXPECT_EQ(status.currentMessage().toStdString(), "  Case 1, m: " + error + "; " + cause);
    EXPECT_EQ(qel_qt_CToolTipService::FindTipText(page, onError).toStdString(), error + "\n" + cause);
    QHelpEvent help(QEvent::ToolTip, onError.toPoint(), page.mapToGlobal(onError.toPoint()));
    QApplication::sendEvent(&page, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), error + "\n" + cause);
    QToolTip::hideText();

    // A value that fits its cell has no tip; the status line still names it.
    const QPointF onHeight = hover(qel_STableCell(2, 1));
    EXPECT_EQ(status.currentMessage().toStdString(), "  Case 2, height: 10.4");
    EXPECT_TRUE(qel_qt_CToolTipService::FindTipText(page, onHeight).isEmpty());
    // A cut value without error shows whole in the tip.
    Click(page, At(body, qel_STableCell(1, 0)));
    Enter(page, "a feed with a long name");
    Escape(page);
    const QPointF onFeed = hover(qel_STableCell(1, 0));
    EXPECT_EQ(qel_qt_CToolTipService::FindTipText(page, onFeed).toStdString(), "a feed with a long name");
    EXPECT_EQ(status.currentMessage().toStdString(), "  Case 1, feed: a feed with a long name");
    // Over the case numbers, the table's counts again, and no tip.
    Mouse(page, QEvent::MouseMove, At(*frame->GetTableView()->GetRowHeaderView(), qel_STableCell(0, 0)),
          Qt::NoButton);
    EXPECT_EQ(status.currentMessage().toStdString().rfind("  Cases: 12", 0), 0u) << status.currentMessage().toStdString();
    EXPECT_TRUE(qel_qt_CToolTipService::FindTipText(page, onFeed).isEmpty());
}

// The text size preference reaches the case tables: "Largest" chosen in Edit > Preferences
// makes the rows of a table already on the page taller and its values larger, and "Normal"
// brings both back.
TEST_F(VlTableOnPage, FollowsTheTextSizePreference)
{
    // The preferences are the program's for the whole run: they go back to normal however
    // the test ends.
    struct SNormalTextAfterwards {
        ~SNormalTextAfterwards() { GetAppPreferences().SetTextSize(11); }
    } normalAfterwards;
    QWidget& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*mApp->GetDocuments()[0]);
    Place(page, qel_FourChar("tfcl"), QPointF(20, 20));
    Place(page, qel_FourChar("tftb"), QPointF(20, 120));
    vl_CTableFrame* frame = TableFrame(content);
    ASSERT_NE(frame, nullptr);
    const qel_CTableView& header = *frame->GetTableView()->GetColumnHeaderView();
    const qel_CTableView& body = *frame->GetTableView()->GetBodyView();
    Click(page, At(header, qel_STableCell(0, 0)));
    Type(page, "a");
    Key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    Key(page, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    Click(page, At(body, qel_STableCell(0, 0)));
    Type(page, "808");
    Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Key(page, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    Click(page, QPointF(600, 500));

    // The height of a body row, and of the ink of the value in it; the widths of the
    // column in the header and in the body.
    struct SMeasure {
        double row = 0;
        int ink = 0;
        double headerWidth = 0;
        double bodyWidth = 0;
    };
    const auto measure = [&] {
        SMeasure m;
        m.row = body.GetCellRect(qel_STableCell(0, 0)).GetHeight();
        m.headerWidth = header.LocalToCanvas(header.GetCellRect(qel_STableCell(0, 0))).GetWidth();
        m.bodyWidth = body.LocalToCanvas(body.GetCellRect(qel_STableCell(0, 0))).GetWidth();
        const QImage shown = Shown(page);
        const QRect cell = CellOnPage(body, qel_STableCell(0, 0));
        int top = -1;
        int bottom = -1;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (DarkPixels(shown, QRect(cell.left(), y, cell.width(), 1)) > 0) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        m.ink = top < 0 ? 0 : bottom - top + 1;
        return m;
    };
    const auto chooseTextSize = [this](const QString& item) {
        QAction* preferences = nullptr;
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            if (top->menu() == nullptr || top->menu()->title().remove('&') != QStringLiteral("Edit"))
                continue;
            emit top->menu()->aboutToShow();
            for (QAction* action : top->menu()->actions())
                if (action->text().remove('&').startsWith(QStringLiteral("Preferences")))
                    preferences = action;
        }
        ASSERT_NE(preferences, nullptr);
        bool shown = false;
        WhenModal([&shown, item](QWidget& modal) {
            auto* size = modal.findChild<QComboBox*>(QStringLiteral("fontSize"));
            shown = size != nullptr;
            if (size != nullptr)
                size->setCurrentIndex(size->findText(item));
            static_cast<QDialog&>(modal).accept();
        });
        preferences->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(shown);
    };
    const SMeasure normal = measure();
    ASSERT_GT(normal.ink, 3) << "808 is drawn";

    chooseTextSize(QStringLiteral("Largest"));
    EXPECT_EQ(GetAppPreferences().GetTextSize(), 18);
    const SMeasure largest = measure();
    EXPECT_GT(largest.row, normal.row);
    EXPECT_GT(largest.ink, normal.ink);
    EXPECT_GT(largest.bodyWidth, normal.bodyWidth);
    EXPECT_EQ(largest.headerWidth, largest.bodyWidth) << "the header's column stays over the body's";
    const double headerLeft = header.LocalToCanvas(header.GetCellRect(qel_STableCell(0, 0))).left;
    const double bodyLeft = body.LocalToCanvas(body.GetCellRect(qel_STableCell(0, 0))).left;
    EXPECT_EQ(headerLeft, bodyLeft);

    chooseTextSize(QStringLiteral("Normal"));
    const SMeasure back = measure();
    EXPECT_EQ(back.row, normal.row);
    EXPECT_EQ(back.ink, normal.ink);
    EXPECT_EQ(back.headerWidth, normal.headerWidth);
    EXPECT_EQ(back.bodyWidth, normal.bodyWidth);
}

// Alt with the marked letter of a menu bar title opens that menu, as everywhere on the
// desktop, even while a cell of a case table is selected for typing: the key goes to the
// menu bar and never into the cell.
TEST_F(VlTableOnPage, AltWithAMenuLetterOpensItsMenuAndTypesNothing)
{
    struct SRow {
        Qt::Key key;
        const char* text;
        const char* menu;
    };
    const SRow rows[] = {
        {Qt::Key_E, "e", "Edit"},
        {Qt::Key_F, "f", "File"},
        {Qt::Key_O, "o", "Object"},
        {Qt::Key_T, "t", "Table"},
    };
    vl_CTableFrame* frame = OpenSample("Plant Heights.qro");
    ASSERT_NE(frame, nullptr);
    QWidget& page = Active()->GetView().GetPage();
    page.activateWindow();
    page.setFocus();
    QApplication::processEvents();
    vl_CCaseTableModel& model = frame->GetTableComponent()->GetTableContent().GetModel();
    const qel_CTableView& body = *frame->GetTableView()->GetBodyView();
    const std::string before = Table(model);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.menu);
        Click(page, At(body, qel_STableCell(1, 0)));
        QApplication::processEvents();
        QTest::keyClick(&page, row.key, Qt::AltModifier);
        QApplication::processEvents();
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(open, nullptr) << "a menu opened";
        if (open != nullptr) {
            EXPECT_EQ(open->title().remove('&').toStdString(), row.menu);
            open->close();
        }
        QApplication::processEvents();
        // A key typed into the cell would start an edit that Return keeps.
        Key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        Escape(page);
        QApplication::processEvents();
        EXPECT_EQ(Table(model), before);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}
