// A case table frame on a test window, as the page's frame creator makes it, with clicks,
// keys and typing delivered to its views the way the event dispatcher delivers them.
#pragma once

#include "ViewTestSupport.h"
#include "bdl_CFrameArchiver.h"
#include "qel_CEditView.h"
#include "qel_CFrameView.h"
#include "qel_CSystemEvent.h"
#include "qel_CTableView.h"
#include "qel_PlainTextEngine.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableView.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_TableComponentTestSupport.h"

#include <memory>
#include <string>

class CTableViewFixture : public CTableDocumentFixture {
protected:
    void TearDown() override
    {
        window.reset();
        CTableDocumentFixture::TearDown();
    }
    // The fixture's collection with the attributes and cases, shown by a table in a frame
    // of 300 x 245 at the window's top-left corner.
    vl_CTableFrame& Show(const std::vector<std::string>& attributes, int32_t cases)
    {
        return Show(collection, attributes, cases);
    }
    vl_CTableFrame& Show(vl_CCollection& cases, const std::vector<std::string>& attributes, int32_t caseCount)
    {
        if (!attributes.empty())
            Fill(cases, attributes, caseCount);
        vl_CTableComponent& table = AddTable();
        table.SetSourceDirect(Ref(AddSource(cases)));
        const bdl_CFrameCreator* creator = GetFrameCreator(table.GetFrameClassID());
        std::unique_ptr<bdl_CComponentFrame> made = creator->CreateFrame(&table, window.get(), qel_CRect(0, 0, 300, 245));
        frame = dynamic_cast<vl_CTableFrame*>(made.get());
        window->AdoptFrameView(std::unique_ptr<qel_CFrameView>(made.release()));
        model = &table.GetTableContent().GetModel();
        return *frame;
    }
    // Lets go of a collection that goes away before the fixture: the frame first, then
    // the table's source.
    void Forget()
    {
        vl_CTableComponent* table = frame->GetTableComponent();
        window = std::make_unique<CTestWindow>(320, 260);
        table->SetSourceDirect(bdl_CComponentReference());
        frame = nullptr;
        model = nullptr;
    }
    vl_CCaseTableView& TableView() const { return *frame->GetTableView(); }
    qel_CTableView& Header() const { return *TableView().GetColumnHeaderView(); }
    qel_CTableView& Rows() const { return *TableView().GetRowHeaderView(); }
    qel_CTableView& Body() const { return *TableView().GetBodyView(); }
    vl_CCaseTableSharedLayout& Shared() const { return model->GetSharedLayout(); }

    // A press at the view's local point.
    qel_CMouseEvent Press(qel_CTableView& view, const qel_CPoint& local, uint16_t clicks = 1,
                          uint16_t modifiers = 0) const
    {
        const qel_CPoint canvas = view.LocalToCanvas(local);
        return qel_CMouseEvent(kEventMouseDown,
                               MouseRecord(static_cast<int16_t>(canvas.x + window->position.x),
                                           static_cast<int16_t>(canvas.y + window->position.y), 0, modifiers),
                               window.get(), clicks);
    }
    bool Click(qel_CTableView& view, const qel_CPoint& local, uint16_t clicks = 1, uint16_t modifiers = 0) const
    {
        return view.HandleMouseDown(Press(view, local, clicks, modifiers));
    }
    // The middle of the cell.
    qel_CPoint Middle(qel_CTableView& view, const qel_STableCell& cell) const
    {
        const qel_CRect rect = view.GetCellRect(cell);
        return qel_CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // A key typed while the view edits: it reaches the editor, which passes table keys on.
    bool Key(qel_CTableView& view, uint8_t code, uint16_t modifiers = 0) const
    {
        const qel_CVirtualKeyEvent event(kEventVirtualKeyDown, KeyRecord(code, 0, modifiers), window.get());
        if (qel_CEditView* editor = view.GetEditor())
            return DeliverVirtualKeyDown(editor, event);
        return DeliverVirtualKeyDown(&view, event);
    }
    void Type(qel_CTableView& view, const std::string& text) const
    {
        ASSERT_NE(view.GetEditor(), nullptr) << "nothing is being edited";
        view.GetEditor()->SetText(text);
    }
    // The edited cell as "column,row", or "none".
    static std::string Edited(const qel_CTableView& view)
    {
        qel_STableCell cell;
        if (!view.GetEditedCell(cell))
            return "none";
        return std::to_string(cell.column) + "," + std::to_string(cell.row);
    }
    // The names of the table's columns, as its header shows them.
    std::string Names() const
    {
        std::string names;
        for (int32_t column = 0; column < Shared().GetVisibleCount(); ++column)
            names += (names.empty() ? "" : " ") +
                     std::string(model->GetColumnHeaderLayout().GetCellText(qel_STableCell(column, 0)).c_str());
        return names;
    }
    std::string DocumentUndoText()
    {
        qel_CString undo, redo;
        document.GetUndoHistory().GetUndoRedoTexts(undo, redo);
        return undo.c_str();
    }

    CPlainEngine engine;
    std::unique_ptr<CTestWindow> window = std::make_unique<CTestWindow>(320, 260);
    vl_CTableFrame* frame = nullptr;
    vl_CCaseTableModel* model = nullptr;
};
