#include "CVelmoraDoc.h"

#include "CVelmoraView.h"

#include "CChildFrame.h"
#include "CSaveFileDialog.h"
#include "MDocumentShell.h"
#include "qel_CTextResource.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_USplash.h"
#include "qel_UParamTokens.h"
#include "vl_CContainerContent.h"
#include "vl_MDocumentContent.h"
#include "vl_UInspectorWindows.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace {
// The text of the close-time question.
constexpr int32_t kSaveChangesText = 61704;
// The text of the question before Revert.
constexpr int32_t kRevertText = 61705;

// The report belongs to the document's window (none yet while a document opens).
void ShowStop(CChildFrame* frame, const std::string& text)
{
    // A splash still up would cover the report.
    qel_USplash::CloseSplashWindows();
    qel_UAlerts::StopAlertInWindow(frame != nullptr ? &frame->GetView().GetPage() : nullptr, qel_CString(text));
}

// Whether the file lies in the program's own data folder (the sample documents and the
// rest of what ships with it), which the user's work never replaces.
bool IsProgramFile(const qel_CFileSpec& file)
{
    return file.IsSpecified() && CSaveFileDialog::IsInProgramFolder(QString::fromStdString(file.GetPath().string()));
}

// Where Save As starts: the folder the command line named; else the folder of the
// document's own file, unless that is one of the program's; else the user's documents
// folder (the home folder when there is none). Never wherever a file dialog was last.
QString SaveAsFolder(const vl_CDocument& document)
{
    if (const MDocumentShell* shell = MDocumentShell::Get()) {
        if (const QString folder = shell->GetDialogFolder(false); !folder.isEmpty())
            return folder;
    }
    if (document.GetFile().IsSpecified() && !IsProgramFile(document.GetFile())) {
        const QFileInfo file(QString::fromStdString(document.GetFile().GetPath().string()));
        if (file.absoluteDir().exists())
            return file.absolutePath();
    }
    return CSaveFileDialog::UserFolder();
}

// The Save As dialog: the name proposed, the program's filter, ".qro" added by default.
QString AskSaveFileName(const QString& proposed, const QString& folder)
{
    const MDocumentShell* shell = MDocumentShell::Get();
    CSaveFileDialog dialog(shell != nullptr ? shell->GetDialogParent() : nullptr, QStringLiteral("Save As"));
    dialog.setNameFilters(MDocumentShell::GetSaveFilters());
    dialog.setDefaultSuffix(QStringLiteral("qro"));
    dialog.setDirectory(folder);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}
} // namespace

CVelmoraDoc::CVelmoraDoc()
{
    mDocument.SetStateListener([this] { UpdateTitle(); });
}

CVelmoraDoc::~CVelmoraDoc()
{
    mDocument.SetStateListener(nullptr);
}

void CVelmoraDoc::SetFrame(CChildFrame* frame)
{
    mFrame = frame;
    UpdateTitle();
}

QString CVelmoraDoc::GetWindowTitle() const
{
    QString title = QString::fromStdString(mDocument.GetTitle());
    if (mDocument.IsChanged())
        title += QStringLiteral(" *");
    return title;
}

void CVelmoraDoc::UpdateTitle()
{
    if (mFrame == nullptr)
        return;
    // A maximised window's title shows in the main window's, as "Quarlo - [title]".
    mFrame->setWindowTitle(GetWindowTitle());
}

void CVelmoraDoc::OnNewDocument()
{
    const MDocumentShell* shell = MDocumentShell::Get();
    mDocument.NameUntitled([shell, this](const std::string& title) {
        return shell != nullptr && shell->HasDocumentTitled(title, this);
    });
}

bool CVelmoraDoc::OnOpenDocument(const QString& path)
{
    const vl_CDocument::SOpenResult result =
        mDocument.Open(qel_CFileSpec(std::filesystem::path(QFileInfo(path).absoluteFilePath().toStdString())));
    if (!result.message.empty())
        ShowStop(mFrame, result.message);
    if (!result.opened)
        return false;
    // The page shows the content read in place of the empty one it showed.
    if (mFrame != nullptr)
        mFrame->GetView().GetPage().ShowContent();
    if (!mDocument.GetFile().IsSpecified())
        OnNewDocument();
    // A sample (or anything else that ships with the program) is the user's to change,
    // not to overwrite: Save asks for a file of the user's own.
    if (IsProgramFile(mDocument.GetFile()))
        mDocument.MarkReadOnly();
    if (result.bounds.has_value())
        ApplyBounds(*result.bounds);
    // The inspectors that were open when the document was saved open again.
    if (const uint32_t owner = GetOwnerID(); owner != 0)
        vl_UInspectorWindows::ReopenDocumentInspectors(owner);
    return true;
}

uint32_t CVelmoraDoc::GetOwnerID() const
{
    const auto* content = dynamic_cast<const vl_CContainerContent*>(&mDocument.GetContent());
    return content == nullptr ? 0 : content->GetOwnerID();
}

vl_UDocumentFile::SBounds CVelmoraDoc::GetFrameBounds() const
{
    if (mFrame == nullptr || mFrame->isMaximized() || mFrame->isMinimized())
        return {};
    const QRect r = mFrame->geometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CVelmoraDoc::ApplyBounds(const vl_UDocumentFile::SBounds& bounds)
{
    if (mFrame == nullptr)
        return;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    if (width < CChildFrame::kMinimumWidth || height < CChildFrame::kMinimumHeight)
        return;
    // Kept inside the document area, as much as fits.
    QRect r(bounds.left, bounds.top, width, height);
    // Before the main window shows, the area has no size yet: nothing to keep inside.
    QWidget* area = mFrame->parentWidget();
    if (area != nullptr && area->isVisible()) {
        const QRect room = area->rect();
        if (r.width() > room.width() && room.width() > 0)
            r.setWidth(std::max(room.width(), CChildFrame::kMinimumWidth));
        if (r.height() > room.height() && room.height() > 0)
            r.setHeight(std::max(room.height(), CChildFrame::kMinimumHeight));
        if (r.left() < 0 || r.right() > room.right())
            r.moveLeft(std::max(0, std::min(r.left(), room.right() - r.width())));
        if (r.top() < 0 || r.bottom() > room.bottom())
            r.moveTop(std::max(0, std::min(r.top(), room.bottom() - r.height())));
    }
    // A maximised window stays maximised (and so do the others of the area): the bounds are
    // where it goes when restored.
    mFrame->SetNormalGeometry(r);
}

bool CVelmoraDoc::DoFileSave()
{
    if (mDocument.NeedsSaveAs())
        return DoFileSaveAs();
    const vl_UDocumentFile::SBounds bounds = GetFrameBounds();
    try {
        mDocument.Save(&bounds);
        return true;
    } catch (const qel_XErrorReport& report) {
        ShowStop(mFrame, report.what());
        return false;
    }
}

bool CVelmoraDoc::DoFileSaveAs()
{
    const QString proposed =
        QString::fromStdString(vl_CDocument::EnsureDocumentExtension(mDocument.GetTitle(), true));
    const QString chosen = AskSaveFileName(proposed, SaveAsFolder(mDocument));
    if (chosen.isEmpty())
        return false;
    // A typed name keeps what the user typed, with ".qro" added unless it ends in it.
    QFileInfo info(chosen);
    const QString name = QString::fromStdString(vl_CDocument::EnsureDocumentExtension(info.fileName().toStdString(), false));
    const std::filesystem::path path = std::filesystem::path(info.absolutePath().toStdString()) / name.toStdString();
    const vl_UDocumentFile::SBounds bounds = GetFrameBounds();
    try {
        mDocument.SaveAs(qel_CFileSpec(path), &bounds);
        return true;
    } catch (const qel_XErrorReport& report) {
        ShowStop(mFrame, report.what());
        return false;
    }
}

bool CVelmoraDoc::DoRevert()
{
    if (!mDocument.CanRevert())
        return false;
    if (mDocument.IsChanged()) {
        qel_CString text = qel_CTextResource(kRevertText).GetText();
        if (text.empty())
            text = "Revert to the last saved version of <1>?";
        ReplaceParamToken(text, 1, mDocument.GetTitle().c_str());
        const MDocumentShell* shell = MDocumentShell::Get();
        QMessageBox box(QMessageBox::Question, QStringLiteral("Quarlo"), QString::fromStdString(text),
                        QMessageBox::Ok | QMessageBox::Cancel, shell != nullptr ? shell->GetDialogParent() : nullptr);
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("Revert"));
        box.setDefaultButton(QMessageBox::Cancel);
        if (box.exec() != QMessageBox::Ok)
            return false;
    }
    // The inspectors show components that the revert replaces.
    if (const uint32_t owner = GetOwnerID(); owner != 0)
        vl_UInspectorWindows::CloseDocumentInspectors(owner);
    try {
        const std::optional<vl_UDocumentFile::SBounds> bounds = mDocument.Revert();
        if (bounds.has_value())
            ApplyBounds(*bounds);
        if (mFrame != nullptr) {
            mFrame->GetView().GetPage().ShowContent();
            mFrame->GetView().UpdateScrollSizes();
            mFrame->update();
        }
        if (const uint32_t owner = GetOwnerID(); owner != 0)
            vl_UInspectorWindows::ReopenDocumentInspectors(owner);
        return true;
    } catch (const qel_XErrorReport& report) {
        ShowStop(mFrame, report.what());
        return false;
    }
}

bool CVelmoraDoc::SaveModified()
{
    if (!mDocument.IsChanged())
        return true;
    qel_CString text = qel_CTextResource(kSaveChangesText).GetText();
    if (text.empty())
        text = "Save changes to <1>?";
    ReplaceParamToken(text, 1, mDocument.GetTitle().c_str());
    const MDocumentShell* shell = MDocumentShell::Get();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quarlo"), QString::fromStdString(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    shell != nullptr ? shell->GetDialogParent() : nullptr);
    // The title may hold anything a file name can: never markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return DoFileSave();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}
