// In-place editing of table cells in a real window: the editor laid over a cell, committed
// with Return, cancelled with Escape, and the committed edit undone.
#include "qel_CTableView.h"

#include "qel_qt_CEditHelper.h"
#include "qel_qt_CToolTipService.h"
#include "qel_qt_ControlTestSupport.h"

#include "qel_CCommand.h"
#include "qel_CEditLayoutHelper.h"
#include "qel_CEditView.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_CUndoHistory.h"
#include "qel_UMouseTracking.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

class CDocumentView : public qel_CSuperView, public qel_MCommandOwner {
public:
    CDocumentView(qel_CSuperView* superView, const qel_CRect& frame)
        : qel_CSuperView(superView, frame, qel_FourChar("doc "))
    {
    }
    ~CDocumentView() override { DeleteAllSubviews(); }
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_MCommandOwner* GetCommandOwner() const override { return const_cast<CDocumentView*>(this); }
    qel_CUndoHistory history;
};

// Cell texts by cell; a new text is set through an undoable command of the document.
// Structure changes do not occur in these tests and leave the texts where they are.
class CTextStorage : public qel_CTableStorage {
public:
    explicit CTextStorage(CDocumentView& document) : mDocument(document) {}

    qel_CString GetCellText(const qel_STableCell& cell) const override
    {
        const auto it = texts.find({cell.column, cell.row});
        return it == texts.end() ? qel_CString() : it->second;
    }
    void SetCellText(const qel_STableCell& cell, const qel_CString& text) override;
    void Store(const qel_STableCell& cell, const qel_CString& text)
    {
        texts[{cell.column, cell.row}] = text;
        NotifyCellChange(kTableCellsChanged, cell);
    }
    void InsertColumns(int32_t, int32_t) override {}
    void InsertRows(int32_t, int32_t) override {}
    void RemoveColumns(int32_t, int32_t) override {}
    void RemoveRows(int32_t, int32_t) override {}
    void MoveColumns(int32_t, int32_t, int32_t) override {}
    void MoveRows(int32_t, int32_t, int32_t) override {}

    std::map<std::pair<int32_t, int32_t>, qel_CString> texts;

private:
    CDocumentView& mDocument;
};

class CSetTextCommand : public qel_CCommand {
public:
    CSetTextCommand(CDocumentView& document, CTextStorage& storage, const qel_STableCell& cell, qel_CString text)
        : qel_CCommand(&document, kUndoSingleAction, true, true), mStorage(storage), mCell(cell), mNew(std::move(text))
    {
    }
    void DoIt() override
    {
        mOld = mStorage.GetCellText(mCell);
        mStorage.Store(mCell, mNew);
    }
    void UndoIt() override { mStorage.Store(mCell, mOld); }
    void RedoIt() override { mStorage.Store(mCell, mNew); }

private:
    CTextStorage& mStorage;
    qel_STableCell mCell;
    qel_CString mNew;
    qel_CString mOld;
};

void CTextStorage::SetCellText(const qel_STableCell& cell, const qel_CString& text)
{
    (new CSetTextCommand(mDocument, *this, cell, text))->Do(true);
}

// The editing layout, with a tip over every cell that holds a text.
class CTipLayout : public qel_CEditLayoutHelper {
public:
    using qel_CEditLayoutHelper::qel_CEditLayoutHelper;
    qel_CString GetCellTip(const qel_STableCell& cell) const override
    {
        const qel_CString text = GetCellText(cell);
        return text.empty() ? text : qel_CString("all of " + text);
    }
};

// A table of 3 columns 50 wide and 4 rows 20 high in a view of 150 by 80.
class QelTableViewEditing : public CControlWindowTest {
protected:
    QelTableViewEditing()
    {
        mPreviousFactory = qel_MEditHelperFactory::Install(&mFactory);
        document = new CDocumentView(Root(), qel_CRect(0, 0, 160, 100));
        auto owned = std::make_unique<CTextStorage>(*document);
        storage = owned.get();
        table = std::make_unique<qel_CTable>(std::make_unique<qel_CTableHeteroGeometry>(50, 20),
                                             std::make_unique<qel_CTableRangeSelection>(), std::move(owned));
        table->AppendColumns(3);
        table->AppendRows(4);
        view = new qel_CTableView(document, qel_CRect(0, 0, 150, 80), qel_FourChar("tabl"));
        view->SetTable(table.get());
        view->SetLayout(new CTipLayout(table.get()), true);
        view->AdoptHandler(new qel_CTableKeyHandler(view, qel_CTableKeyHandler::kAllKeys));
        Redraw();
    }
    ~QelTableViewEditing() override
    {
        Root()->DeleteAllSubviews();
        qel_MEditHelperFactory::Install(mPreviousFactory);
    }

    void Move(const qel_CPoint& point) { window.DispatchEvent(kEventMouseMoved, Record(point, mWhen += 100)); }
    void Click(const qel_CPoint& point)
    {
        CScriptedMouse mouse({});
        Press(point, mWhen += 100);
        window.DispatchEvent(kEventMouseUp, Record(point, ++mWhen));
    }
    bool Key(uint8_t keyCode, char32_t character = 0, uint16_t modifiers = 0)
    {
        return window.DispatchEvent(kEventVirtualKeyDown, TypedKeyRecord(keyCode, character, modifiers));
    }
    void Type(const std::u32string& text)
    {
        for (const char32_t c : text)
            Key(0, c);
    }
    qel_STableCell Edited() const
    {
        qel_STableCell cell;
        view->GetEditedCell(cell);
        return cell;
    }
    // Pixels of the cell's inner part that are not white.
    int Inked(const qel_STableCell& cell)
    {
        Redraw();
        const qel_CRect rect = table->GetGeometry()->GetCellRect(cell);
        int inked = 0;
        for (int y = static_cast<int>(rect.top) + 2; y < static_cast<int>(rect.bottom) - 2; ++y)
            for (int x = static_cast<int>(rect.left) + 2; x < static_cast<int>(rect.right) - 2; ++x)
                if (!(At(x, y) == WhiteColor))
                    ++inked;
        return inked;
    }

    CDocumentView* document = nullptr;
    CTextStorage* storage = nullptr;
    std::unique_ptr<qel_CTable> table;
    qel_CTableView* view = nullptr;

private:
    qel_qt_CEditHelperFactory mFactory;
    qel_MEditHelperFactory* mPreviousFactory = nullptr;
    uint32_t mWhen = 0;
};

} // namespace

TEST_F(QelTableViewEditing, ReturnCommitsTheEditAndMovesDownAndUndoTakesItBack)
{
    EXPECT_EQ(Inked({1, 1}), 0);
    Click(qel_CPoint(75, 30)); // cell (1, 1)
    ASSERT_EQ(Edited(), qel_STableCell(1, 1));
    qel_CEditView* editor = view->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsTarget());
    EXPECT_EQ(editor->GetViewID(), qel_CEditLayoutHelper::kEditorID);
    // One line, centred in the cell less its margins (the left edge 1 further out).
    EXPECT_EQ(editor->GetFrameInSuper().left, 52);
    EXPECT_EQ(editor->GetFrameInSuper().right, 97);
    Type(U"hi");
    EXPECT_TRUE(Key(kKeyReturn, '\r'));
    EXPECT_EQ(storage->GetCellText({1, 1}), "hi");
    EXPECT_EQ(Edited(), qel_STableCell(1, 2));
    EXPECT_EQ(view->GetEditor(), editor) << "the editor is reused";
    // Leave the editor and see the committed text drawn in its cell.
    Click(qel_CPoint(155, 90));
    EXPECT_EQ(view->GetEditor(), nullptr);
    EXPECT_GT(Inked({1, 1}), 0);

    ASSERT_TRUE(document->history.CanUndo());
    document->history.Undo();
    EXPECT_EQ(storage->GetCellText({1, 1}), "");
    EXPECT_EQ(Inked({1, 1}), 0);
    document->history.Redo();
    EXPECT_EQ(storage->GetCellText({1, 1}), "hi");
}

TEST_F(QelTableViewEditing, EscapeCancelsAndTabWrapsToTheNextRow)
{
    storage->Store({2, 0}, "old");
    Click(qel_CPoint(125, 10)); // cell (2, 0)
    ASSERT_EQ(Edited(), qel_STableCell(2, 0));
    EXPECT_EQ(view->GetEditor()->GetText(), "old");
    Type(U"new");
    EXPECT_TRUE(Key(kKeyEscape, 0x1B));
    EXPECT_EQ(storage->GetCellText({2, 0}), "old");
    EXPECT_FALSE(document->history.CanUndo());

    Click(qel_CPoint(125, 10));
    EXPECT_TRUE(Key(kKeyTab, '\t'));
    EXPECT_EQ(Edited(), qel_STableCell(0, 1)) << "Tab on the last column goes to the next row";
    EXPECT_EQ(storage->GetCellText({2, 0}), "old") << "an unchanged edit commits nothing";
    // Clicking another cell while editing commits the edit first.
    Type(U"x");
    Click(qel_CPoint(75, 70));
    EXPECT_EQ(storage->GetCellText({0, 1}), "x");
    EXPECT_EQ(Edited(), qel_STableCell(1, 3));
}

// The mouse over a cell whose layout has a tip for it: the tip covers that cell, follows the
// mouse to the next cell and goes with a cell without tip, with scrolling and when the
// mouse leaves the window.
TEST_F(QelTableViewEditing, ShowsTheLayoutsTipOverTheCellUnderTheMouse)
{
    const qel_qt_CToolTipService tips;
    storage->Store({0, 0}, "first");
    storage->Store({1, 2}, "second");
    const auto tipAt = [this](const qel_CPoint& point) {
        return qel_qt_CToolTipService::FindTipText(window, QPointF(point.x, point.y)).toStdString();
    };
    Move(qel_CPoint(25, 10)); // cell (0, 0)
    EXPECT_EQ(std::string(view->GetCellTipText()), "all of first");
    EXPECT_EQ(tipAt(qel_CPoint(2, 2)), "all of first") << "over the whole cell";
    EXPECT_EQ(tipAt(qel_CPoint(52, 10)), "") << "not beside it";
    Move(qel_CPoint(75, 50)); // cell (1, 2)
    EXPECT_EQ(tipAt(qel_CPoint(75, 50)), "all of second");
    EXPECT_EQ(tipAt(qel_CPoint(25, 10)), "") << "one tip at a time";
    Move(qel_CPoint(125, 50)); // cell (2, 2): no text, no tip
    EXPECT_EQ(std::string(view->GetCellTipText()), "");
    EXPECT_EQ(tipAt(qel_CPoint(75, 50)), "");
    Move(qel_CPoint(75, 50));
    view->WillScroll();
    EXPECT_EQ(tipAt(qel_CPoint(75, 50)), "") << "scrolling moves the cell from under the tip";
    Move(qel_CPoint(75, 50));
    EXPECT_EQ(tipAt(qel_CPoint(75, 50)), "all of second");
    qel_UMouseTracking::LeaveAllTracking();
    EXPECT_EQ(tipAt(qel_CPoint(75, 50)), "");
}
