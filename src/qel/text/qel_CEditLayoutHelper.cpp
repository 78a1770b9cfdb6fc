#include "qel_CEditLayoutHelper.h"

#include "qel_CEditView.h"
#include "qel_CStdFonts.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"

qel_CString qel_CEditLayoutHelper::GetCellText(const qel_STableCell& cell) const
{
    if (GetTable() != nullptr && GetTable()->GetStorage() != nullptr)
        return GetTable()->GetStorage()->GetCellText(cell);
    return qel_CStdLayoutHelper::GetCellText(cell);
}

void qel_CEditLayoutHelper::SetCellText(const qel_STableCell& cell, const qel_CString& text)
{
    if (GetTable() != nullptr && GetTable()->GetStorage() != nullptr)
        GetTable()->GetStorage()->SetCellText(cell, text);
}

bool qel_CEditLayoutHelper::GetEditRect(const qel_STableCell& cell, qel_CRect& rect) const
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    rect = geometry != nullptr ? geometry->GetCellRect(cell) : qel_CRect();
    rect.Inset(kMargin, kMargin, kMargin, kMargin);
    rect.left -= 1;
    const double lineHeight = GetCellLineHeight(cell);
    if (rect.GetHeight() >= 1.5 * lineHeight) {
        rect.top -= 2;
        return true;
    }
    rect.top += (rect.GetHeight() - lineHeight) / 2;
    return false;
}

qel_CEditView* qel_CEditLayoutHelper::CreateEditor(qel_CTableView& view, const qel_STableCell& cell)
{
    auto* editor = new qel_CSimpleEditView(&view, qel_CRect(), qel_CString(), GetStandardFonts().GetProportionalStyle(),
                                           0, GetEditorViewID(cell), kEditMaxLength, kEditAutoScroll);
    editor->SetShown(false);
    InstallEditorKeys(view, *editor);
    return editor;
}

void qel_CEditLayoutHelper::InstallEditorKeys(qel_CTableView& view, qel_CEditView& editor)
{
    editor.AdoptHandler(new qel_CTableKeyForwarder(&view));
}

qel_CEditView* qel_CEditLayoutHelper::BeginEditing(qel_CTableView& view, const qel_STableCell& cell)
{
    auto* editor = dynamic_cast<qel_CEditView*>(view.FindSubviewByID(GetEditorViewID(cell)));
    if (editor == nullptr)
        editor = CreateEditor(view, cell);
    qel_CRect rect;
    editor->SetMultiLine(GetEditRect(cell, rect));
    return editor;
}

void qel_CEditLayoutHelper::EndEditing(qel_CTableView& view)
{
    if (qel_CView* editor = view.FindSubviewByID(kEditorID)) {
        view.RemoveSubview(editor);
        delete editor;
    }
}

void qel_CEditLayoutHelper::LoadEditor(const qel_STableCell& cell, qel_CEditView& editor)
{
    editor.SetText(GetCellText(cell));
    editor.SelectAll();
}

void qel_CEditLayoutHelper::CommitEditor(const qel_STableCell& cell, qel_CEditView& editor)
{
    SetCellText(cell, editor.GetText());
}
