/*
 * Builds a toolbar of checkable actions from one static table and keeps a single current tool in
 * step with them. Clicks, the hiding of an armed statistics tool and outside callers all go
 * through SelectTool, which sets the check marks, stores the new code and then tells the
 * listeners. The Meter button takes a detour first: its menu of sources must give an answer before
 * the tool is armed. Whether the statistics tools show is read from the preferences at
 * construction and again on each change notice. Buttons are kept as pairs of code and action, so
 * lookups go by code and not by position.
 */
#include "vl_CToolbarWindow.h"

#include "qel_MNotifier.h"
#include "qel_qt_CIconSource.h"
#include "vl_CAppInfo.h"
#include "vl_CAppPreferences.h"
#include "vl_CMeterCreatorHelper.h"
#include "vl_CToolShelf.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QEvent>
#include <QIcon>

namespace {
// These codes must match rows of GetStandardTools: a statistics tool added there but not here
// would stay visible while the preference is off.
bool IsStatisticsTool(qel_FourCC tool)
{
    return tool == qel_FourChar("tfes") || tool == qel_FourChar("tfht") || tool == qel_FourChar("tflm");
}

// The tool's two pictures from the shelf's registry: the off icon while the button is up,
// the on icon while its tool is armed. None for a tool the registry does not know.
QIcon ToolIcon(qel_FourCC tool)
{
    QIcon icon;
    for (const vl_SToolShelfItem& item : vl_UToolShelfRegistry::GetSortedItems()) {
        if (item.tool != tool)
            continue;
        // On and Off follow the action's checked state, so Qt swaps the pictures by itself; the
        // three sizes let it choose one that fits the toolbar's icon size.
        for (const int32_t side : {16, 32, 48}) {
            icon.addFile(qel_qt_CIconSource::IconPath(item.iconOff, side), QSize(side, side), QIcon::Normal, QIcon::Off);
            icon.addFile(qel_qt_CIconSource::IconPath(item.iconOn, side), QSize(side, side), QIcon::Normal, QIcon::On);
        }
        break;
    }
    return icon;
}
} // namespace

// Hears the program's preferences change and shows the statistics tools as they say.
class vl_CToolbarWindow::CPreferencesListener : public qel_MReceiver {
public:
    explicit CPreferencesListener(vl_CToolbarWindow& shelf) : mShelf(shelf)
    {
        ListenTo(&GetAppPreferences(), vl_CAppPreferences::kChangedFinalMessage);
    }
    void ReceiveNotification(qel_CNotification& /*notification*/) override
    {
        // The notice itself is not read. The preference is asked afresh, so a notice about some
        // other preference just applies the present state again.
        mShelf.ShowStatisticsTools(GetAppPreferences().GetShowStatObjectsOnShelf());
    }

private:
    // A bare reference: the toolbar owns this listener through mPreferencesListener, which keeps
    // the listener from outliving it.
    vl_CToolbarWindow& mShelf;
};

// The table is built on first use and then kept, so the entry pointers that GetCurrentToolEntry
// hands out stay valid. In a separator row only the zero code is read.
const std::vector<vl_CToolbarWindow::STool>& vl_CToolbarWindow::GetStandardTools()
{
    // Frames open at the size a new frame of their kind has; the defaults of the page.
    static const std::vector<STool> tools{
        {kPointerTool, 0, 0, 0, "Select", "Select and move objects on the page"},
        {0, 0, 0, 0, nullptr, nullptr},
        {qel_FourChar("tfcl"), qel_FourChar("DCol"), 300, 245, "Collection", "New Collection"},
        {qel_FourChar("tftb"), qel_FourChar("TblC"), 300, 245, "Table", "New Case Table"},
        {qel_FourChar("tfgb"), qel_FourChar("graf"), 300, 245, "Graph", "New Graph"},
        {qel_FourChar("tfmt"), qel_FourChar("StTb"), 300, 245, "Summary", "New Summary Table"},
        {0, 0, 0, 0, nullptr, nullptr},
        {qel_FourChar("tfes"), qel_FourChar("stes"), 300, 245, "Estimate", "New Interval Estimate"},
        {qel_FourChar("tfht"), qel_FourChar("stts"), 300, 245, "Test", "New Hypothesis Test"},
        {qel_FourChar("tflm"), qel_FourChar("stmd"), 300, 245, "Model", "New Linear Model"},
        {0, 0, 0, 0, nullptr, nullptr},
        {qel_FourChar("tfsl"), qel_FourChar("slid"), 300, 245, "Slider", "New Slider"},
        {qel_FourChar("tfme"), qel_FourChar("MtrC"), 300, 245, "Meter", "New Meter"},
        {qel_FourChar("tftx"), qel_FourChar("text"), 175, 50, "Text", "New Text"},
    };
    return tools;
}

vl_CToolbarWindow::vl_CToolbarWindow(QWidget* parent) : QToolBar(QStringLiteral("Tools"), parent)
{
    setObjectName(QStringLiteral("ToolShelf"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    // The code of the row before, so that a separator knows which group it closes. In the present
    // table the third separator follows 'tflm' and is the one remembered for hiding.
    qel_FourCC previous = 0;
    for (const STool& entry : GetStandardTools()) {
        if (entry.tool == 0) {
            QAction* separator = addSeparator();
            if (IsStatisticsTool(previous))
                mStatisticsSeparator = separator;
            previous = 0;
            continue;
        }
        previous = entry.tool;
        QAction* action = addAction(QString::fromUtf8(entry.label));
        action->setIcon(ToolIcon(entry.tool));
        action->setCheckable(true);
        // Agrees with mCurrent, which starts as the pointer, so SelectTool need not run here.
        action->setChecked(entry.tool == kPointerTool);
        action->setStatusTip(QString::fromUtf8(entry.prompt));
        action->setToolTip(QString::fromUtf8(entry.prompt));
        const qel_FourCC tool = entry.tool;
        connect(action, &QAction::triggered, this, [this, tool](bool) {
            // The Meter tool first asks which sensor the meter shows; without an answer the
            // tool stays as it was.
            if (tool == kMeterTool && tool != mCurrent && !ChooseMeterSource()) {
                // The click has already flipped the button's check mark. Selecting the current
                // tool again puts the marks back, and as the tool does not change, no listener is
                // told.
                SelectTool(mCurrent);
                return;
            }
            // Choosing the armed tool again puts it down.
            SelectTool(tool == mCurrent ? kPointerTool : tool);
        });
        connect(action, &QAction::hovered, this, [this, action] {
            if (mPromptListener)
                mPromptListener(action->statusTip());
        });
        mButtons.push_back({tool, action});
    }
    GetAppInfo();
    ShowStatisticsTools(GetAppPreferences().GetShowStatObjectsOnShelf());
    // Created last, because a notice acts on the buttons and the separator, which are complete by
    // now.
    mPreferencesListener = std::make_unique<CPreferencesListener>(*this);
}

// Defined here, where CPreferencesListener is a complete type; the unique_ptr could not destroy it
// with only the header's forward declaration.
vl_CToolbarWindow::~vl_CToolbarWindow() = default;

void vl_CToolbarWindow::ShowStatisticsTools(bool show)
{
    for (const SButton& button : mButtons) {
        if (IsStatisticsTool(button.tool))
            button.action->setVisible(show);
    }
    if (mStatisticsSeparator != nullptr)
        mStatisticsSeparator->setVisible(show);
    // Runs after the hiding, so that no tool stays armed without a button to show it or put it
    // down. Hiding while 'tfht' is current, for example, selects the pointer and tells the
    // listeners.
    if (!show && IsStatisticsTool(mCurrent))
        SelectTool(kPointerTool);
}

const vl_CToolbarWindow::STool* vl_CToolbarWindow::GetCurrentToolEntry() const
{
    // The pointer has a row in the table too, with no class and no size, so it must be ruled out
    // before the search.
    if (mCurrent == kPointerTool)
        return nullptr;
    for (const STool& entry : GetStandardTools()) {
        if (entry.tool == mCurrent)
            return &entry;
    }
    return nullptr;
}

void vl_CToolbarWindow::SelectTool(qel_FourCC tool)
{
    if (GetToolAction(tool) == nullptr)
        tool = kPointerTool;
    // Done even when the tool stays the same, since a click toggles its action on its own.
    // setChecked does not emit triggered, so the click handler is not entered again.
    for (const SButton& button : mButtons)
        button.action->setChecked(button.tool == tool);
    if (tool == mCurrent)
        return;
    // Stored before the listeners run, so GetCurrentTool already answers the new tool inside a
    // callback.
    mCurrent = tool;
    // A listener may add or remove listeners: each one still listening is told once.
    std::vector<int> ids;
    for (const auto& entry : mListeners)
        ids.push_back(entry.first);
    for (const int id : ids) {
        const auto found = mListeners.find(id);
        if (found != mListeners.end()) {
            // Called through a copy: a listener that removes itself would otherwise destroy the
            // function object while it is running.
            const std::function<void(qel_FourCC)> listener = found->second;
            listener(tool);
        }
    }
}

bool vl_CToolbarWindow::ChooseMeterSource()
{
    QWidget* button = widgetForAction(GetToolAction(kMeterTool));
    // The callback turns the helper's items into a menu and answers the command of the picked one,
    // or 0 when the menu is dismissed.
    vl_CMeterCreatorHelper helper([button](const std::vector<vl_SMeterMenuItem>& items) {
        QMenu menu;
        std::vector<std::pair<QAction*, int32_t>> commands;
        for (const vl_SMeterMenuItem& item : items) {
            // The leading separator of the New submenu's layout means nothing at the top.
            if (item.IsSeparator()) {
                if (!menu.isEmpty())
                    menu.addSeparator();
                continue;
            }
            commands.emplace_back(menu.addAction(QString::fromStdString(item.text)), item.command);
        }
        // Opens under the button like a drop-down, or at the mouse when the toolbar has no widget
        // for the action.
        const QPoint at = button != nullptr ? button->mapToGlobal(button->rect().bottomLeft()) : QCursor::pos();
        // A choice counts whether it came through the menu's own loop or its triggered signal.
        QAction* chosen = nullptr;
        QObject::connect(&menu, &QMenu::triggered, &menu, [&chosen](QAction* action) { chosen = action; });
        if (QAction* result = menu.exec(at))
            chosen = result;
        for (const auto& [action, command] : commands)
            if (action == chosen)
                return command;
        return int32_t{0};
    });
    // The answer is turned round: false from Create is what lets the click go on to arm the Meter
    // tool.
    return !helper.Create();
}

// Separators are not entered in mButtons, so code 0 gives null and SelectTool(0) ends at the
// pointer.
QAction* vl_CToolbarWindow::GetToolAction(qel_FourCC tool) const
{
    for (const SButton& button : mButtons) {
        if (button.tool == tool)
            return button.action;
    }
    return nullptr;
}

int vl_CToolbarWindow::AddToolListener(std::function<void(qel_FourCC)> listener)
{
    // Numbers count up and are not handed out again after a removal, so an old number cannot
    // remove a newer listener. The map's order also makes the listeners hear of a change in the
    // order they were added.
    const int id = mNextListener++;
    mListeners[id] = std::move(listener);
    return id;
}

void vl_CToolbarWindow::RemoveToolListener(int id)
{
    mListeners.erase(id);
}
