/*
 * Turns application command numbers into actions: a dialog, the document chooser or a help target.
 * UpdateMenus and Obey cover the same commands and share kHelpCommands, so an enabled item is one
 * that Obey accepts. Help is reached by menu number through Obey, or from the focused widget
 * through ShowHelpFor, which falls back to Obey when the widget has no page. The about box runs on
 * its own timer: each tick advances the credits, and the repaint it requests reads their new
 * position.
 */
#include "CApplicationCommands.h"

#include "CHelpPages.h"
#include "CHelpWindow.h"
#include "CMainFrame.h"
#include "CSerialPortDialog.h"
#include "CVelmoraApp.h"
#include "pw_UProbeVersions.h"
#include "qel_CMenuBar.h"
#include "qel_UAlerts.h"
#include "qel_UStringLists.h"
#include "qel_UURLOpening.h"
#include "vl_CAppInfo.h"
#include "vl_UAboutBox.h"
#include "vl_UHelpLinks.h"
#include "vl_UResourceIDs.h"

#include <QDir>
#include <QKeyEvent>
#include <QPainter>

#include <filesystem>

namespace {
constexpr int16_t kFolderNames = vl_UResourceIDs::kFolderNamesList;
constexpr int32_t kSampleFolderItem = 15;
constexpr int16_t kAboutTexts = vl_UResourceIDs::kAboutTextsList;
constexpr int32_t kNoticeItem = 4;
constexpr int32_t kMissingHelpFileText = 7170;
constexpr int32_t kMissingSampleFolderText = 7171;
// paintEvent places its text at fixed pixel positions that rely on this size: the notice, for
// example, ends at x = 10 + 270 = 280, inside the 306.
constexpr int kAboutWidth = 306;
constexpr int kAboutHeight = 280;

// The Help items of the menu, as commands.
constexpr int32_t kHelpCommands[] = {kCommandHelpFirst,      kCommandHelpFirst + 1, kCommandHelpFirst + 2,
                                     kCommandHelpLast,       kCommandHelpResources, kCommandHelpUpdate,
                                     kCommandHelpTroubleshooting, kCommandHelpSupport};

// Looks the number up in the list instead of testing a range, because the help numbers have gaps:
// offsets 4 and 7 from kCommandHelpFirst are not commands.
bool IsHelpCommand(int32_t command)
{
    for (const int32_t help : kHelpCommands)
        if (help == command)
            return true;
    return false;
}

void OpenSampleDocument(CVelmoraApp& app)
{
    const std::string name = qel_CStringListItem(kFolderNames, kSampleFolderItem).GetString();
    const std::filesystem::path folder = std::filesystem::path(app.GetDataFolder().toStdString()) / name;
    std::error_code error;
    // An empty name needs its own test, since joining it to the data folder gives the data folder
    // itself, which would pass as a directory. With the error argument a failed lookup answers
    // false and does not throw.
    if (name.empty() || !std::filesystem::is_directory(folder, error)) {
        qel_UAlerts::ShowNoteAlertFromResource(kMissingSampleFolderText);
        return;
    }
    // A named object, so that the override lasts until ChooseDocuments returns.
    const vl_CAppInfo::CFolderOverride scope(vl_CAppInfo::EFolder::kOpen, std::make_unique<qel_CDirectorySpec>(folder),
                                             true);
    app.ChooseDocuments();
}

void OpenHelpItem(CVelmoraApp& app, int32_t item)
{
    const vl_UHelpLinks::SHelpTarget target = vl_UHelpLinks::ResolveHelpItem(app.GetDataFolder().toStdString(), item);
    switch (target.kind) {
    case vl_UHelpLinks::SHelpTarget::kFile: {
        QWidget* owner = app.FindMainFrame();
        const QString helpFolder = QDir(app.GetDataFolder()).filePath(QStringLiteral("Help"));
        // The null test comes first because Show takes the owner by reference; without a main
        // frame the user gets the same alert as for a missing page.
        if (owner == nullptr || !CHelpWindow::Show(*owner, helpFolder, QString::fromStdString(target.text)))
            qel_UAlerts::ShowNoteAlertFromResource(kMissingHelpFileText);
        return;
    }
    case vl_UHelpLinks::SHelpTarget::kWeb:
        qel_UURLOpening::OpenAddress(qel_CString(target.text));
        return;
    case vl_UHelpLinks::SHelpTarget::kRefused:
        // A local page the rule does not allow is one the Help folder does not have.
        if (vl_UHelpLinks::GetHelpItemTarget(item).rfind('/', 0) == 0)
            qel_UAlerts::ShowNoteAlertFromResource(kMissingHelpFileText);
        // A refused target that does not begin with a slash ends here without any message.
        return;
    }
}
} // namespace

void CApplicationCommands::ShowHelpPage(CVelmoraApp& app, QWidget& owner, const QString& page)
{
    const QString helpFolder = QDir(app.GetDataFolder()).filePath(QStringLiteral("Help"));
    if (!CHelpWindow::Show(owner, helpFolder, QDir(helpFolder).filePath(page)))
        qel_UAlerts::ShowNoteAlertFromResource(kMissingHelpFileText);
}

void CApplicationCommands::ShowHelpFor(CVelmoraApp& app, QWidget* focus)
{
    const QString page = CHelpPages::PageAt(focus);
    if (!page.isEmpty()) {
        // The owner is the top-level window around the focused widget, so help opened from a
        // dialog belongs to that dialog.
        ShowHelpPage(app, *focus->window(), page);
        return;
    }
    Obey(app, kCommandHelpFirst + 1);
}

void CApplicationCommands::UpdateMenus(qel_CMenuBar& menuBar)
{
    menuBar.EnableCommand(kCommandAbout, true);
    menuBar.EnableCommand(kCommandOpenSampleDocument, true);
    menuBar.EnableCommand(kCommandSerialPort, true);
    for (const int32_t command : kHelpCommands)
        menuBar.EnableCommand(command, true);
}

// True means the command was recognised, not that it succeeded: a missing folder or page is
// reported by an alert and still answers true.
bool CApplicationCommands::Obey(CVelmoraApp& app, int32_t command)
{
    if (command == kCommandAbout) {
        CAboutBox box(app.FindMainFrame());
        box.exec();
        return true;
    }
    if (command == kCommandSerialPort) {
        CSerialPortDialog::Run(app);
        return true;
    }
    if (command == kCommandOpenSampleDocument) {
        OpenSampleDocument(app);
        return true;
    }
    if (IsHelpCommand(command)) {
        // The offset is the item number: kCommandHelpFirst + 5 opens item 5.
        OpenHelpItem(app, command - kCommandHelpFirst);
        return true;
    }
    return false;
}

CAboutBox::CAboutBox(QWidget* parent)
    : QDialog(parent), mMessage(std::make_unique<vl_CAboutBoxMessage>([](int32_t line) {
          return vl_UAboutBox::ReplaceSignMarkers(qel_CStringListItem(kAboutTexts, line).GetString());
      }))
{
    setWindowTitle(QStringLiteral("About Quarlo"));
    setFixedSize(kAboutWidth, kAboutHeight);
    mTimer.setInterval(60);
    // Only the credits rectangle is invalidated, so the text outside it is not redrawn on each
    // tick.
    QObject::connect(&mTimer, &QTimer::timeout, this, [this] {
        mMessage->Step();
        const qel_CRect r = vl_CAboutBoxMessage::GetRect();
        update(QRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                     static_cast<int>(r.bottom - r.top)));
    });
    mTimer.start();
}

// Defined here because the header only forward-declares vl_CAboutBoxMessage, and unique_ptr needs
// the complete type to delete it.
CAboutBox::~CAboutBox() = default;

void CAboutBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(204, 204, 255));
    QFont bold = font();
    bold.setPixelSize(11);
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 125), QString::fromStdString(GetAppInfo().GetVersionText()));
    const QString notice = QString::fromStdString(
        vl_UAboutBox::ReplaceSignMarkers(qel_CStringListItem(kAboutTexts, kNoticeItem).GetString()));
    painter.drawText(QRectF(10, 110, 270, 20), Qt::AlignRight | Qt::AlignBottom, notice);
    QFont plain = font();
    plain.setPixelSize(11);
    painter.setFont(plain);
    // The probeware's libraries and driver, a line each, between the notice and the credits.
    const QStringList info = QString::fromStdString(pw_UProbeVersions::GetSystemInfoText()).split('\n');
    // Baselines are 13 pixels apart: 145, 158, 171 and so on.
    for (int i = 0; i < info.size(); ++i)
        painter.drawText(QPointF(10, 145 + 13 * i), info[i]);
    const qel_CRect r = vl_CAboutBoxMessage::GetRect();
    // Set after the fixed texts are drawn, as it would cut them off too; it trims credit lines
    // that are partly scrolled out.
    painter.setClipRect(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top));
    double y = mMessage->GetFirstLineTop();
    for (const std::string& line : mMessage->GetLines()) {
        // drawText takes a baseline, here 4 pixels above the bottom of the line's slot, which
        // leaves room for descenders.
        painter.drawText(QPointF(r.left, y + vl_CAboutBoxMessage::kLineHeight - 4), QString::fromStdString(line));
        y += vl_CAboutBoxMessage::kLineHeight;
    }
}

void CAboutBox::mousePressEvent(QMouseEvent* /*event*/)
{
    accept();
}

void CAboutBox::keyPressEvent(QKeyEvent* /*event*/)
{
    accept();
}
