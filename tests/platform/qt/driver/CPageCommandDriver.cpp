#include "CPageCommandDriver.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "DropTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "qel_CDequeSink.h"
#include "qel_CTableView.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_UMouseSource.h"
#include "qel_UServices.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAttributeList.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableView.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCorralView.h"
#include "vl_CContainerContent.h"
#include "vl_CDataElement.h"
#include "vl_CDocument.h"
#include "vl_CEngineContent.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CGraphView.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CSliderFrame.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_CToolbarWindow.h"
#include "vl_UDocumentFile.h"
#include "vl_UInspectorWindows.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <utility>

namespace {

// A mouse whose button stays down along the points given, then is let go.
class CPathMouse : public qel_MMouseSource {
public:
    explicit CPathMouse(std::vector<qel_CPoint> points) : mPoints(std::move(points))
    {
        mPrevious = qel_MMouseSource::Install(this);
    }
    ~CPathMouse() override { qel_MMouseSource::Install(mPrevious); }
    CPathMouse(const CPathMouse&) = delete;
    CPathMouse& operator=(const CPathMouse&) = delete;
    bool StillDown() override
    {
        if (mNext >= mPoints.size())
            return false;
        mWhere = mPoints[mNext++];
        return true;
    }
    qel_CPoint GetMouseInWindow(const qel_CHostWindow&) override { return mWhere; }
    bool WaitMouseMoved(const qel_CPoint&) override { return !mPoints.empty(); }

private:
    std::vector<qel_CPoint> mPoints;
    size_t mNext = 0;
    qel_CPoint mWhere;
    qel_MMouseSource* mPrevious = nullptr;
};

void SendMouse(QWidget& widget, QEvent::Type type, QPointF local, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, local, widget.mapToGlobal(local), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// What the watch below closed: each menu or dialog that stayed up under a click, a drag, a
// key or a command with nothing of the step answering it (a pop-up menu of the page under a
// click meant for something else, say), one line each.
std::vector<std::string>& Unasked()
{
    static std::vector<std::string> closed;
    return closed;
}

// While it lives, closes any pop-up menu or modal dialog that stays up for two of its
// ticks, and notes it among the unasked: the steps' own answerers (the context menus'
// choosers, the dialogs' answers) act within a few milliseconds of a menu or dialog
// showing, so what is still up a few hundred later waits for no one, and would hold the
// run in its loop for ever.
class CUnaskedWatch {
public:
    explicit CUnaskedWatch(const char* what) : mWhat(what)
    {
        mTimer.setInterval(150);
        QObject::connect(&mTimer, &QTimer::timeout, [this] { Tick(); });
        mTimer.start();
    }
    CUnaskedWatch(const CUnaskedWatch&) = delete;
    CUnaskedWatch& operator=(const CUnaskedWatch&) = delete;

private:
    void Tick()
    {
        QWidget* open = QApplication::activePopupWidget();
        if (open == nullptr)
            open = QApplication::activeModalWidget();
        if (open == nullptr || open != mSeen) {
            mSeen = open;
            return;
        }
        mSeen = nullptr;
        std::string named;
        if (auto* menu = qobject_cast<QMenu*>(open)) {
            named = "a menu";
            std::string items;
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && items.size() < 80)
                    items += (items.empty() ? "" : ", ") + action->text().remove('&').toStdString();
            named += " (" + items + ")";
        } else {
            named = std::string("a dialog (") + open->metaObject()->className() + " \"" +
                    open->windowTitle().toStdString() + "\")";
        }
        Unasked().push_back(named + " opened by " + mWhat + ", closed");
        if (auto* dialog = qobject_cast<QDialog*>(open))
            dialog->reject();
        else
            open->close();
    }

    const char* mWhat;
    QTimer mTimer;
    QPointer<QWidget> mSeen;
};

// Makes the application take the modifier keys as held (none: all let go), as a key event
// carrying them tells it: the page's drops and clicks read the keys held, not the event's.
void HoldModifiers(Qt::KeyboardModifiers modifiers)
{
    if (QGuiApplication::queryKeyboardModifiers() == modifiers)
        return;
    QWidget nobody;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers);
    QApplication::sendEvent(&nobody, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, modifiers);
    QApplication::sendEvent(&nobody, &release);
}

// The key typed with the modifiers held, then the modifier keys let go, Shift, Alt, then
// Ctrl, as a keyboard sends them (a modifier key's release carries the modifiers held
// before it): no key stays held after it, so what a later step does never depends on the
// shortcut before it.
void SendKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {})
{
    CUnaskedWatch watch("a key");
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &release);
    Qt::KeyboardModifiers held = modifiers;
    for (const auto& [modifier, modifierKey] : {std::pair(Qt::ShiftModifier, Qt::Key_Shift),
                                                std::pair(Qt::AltModifier, Qt::Key_Alt),
                                                std::pair(Qt::ControlModifier, Qt::Key_Control)}) {
        if (!held.testFlag(modifier))
            continue;
        QKeyEvent letGo(QEvent::KeyRelease, modifierKey, held);
        QApplication::sendEvent(&widget, &letGo);
        held &= ~modifier;
    }
    HoldModifiers(Qt::NoModifier);
}

// Letters, digits, spaces, '.', '-', '+' and '*' as the keyboard sends them.
void Type(QWidget& widget, const std::string& text)
{
    for (const char c : text) {
        int key = Qt::Key_Plus;
        if (c >= 'a' && c <= 'z')
            key = Qt::Key_A + (c - 'a');
        else if (c >= '0' && c <= '9')
            key = Qt::Key_0 + (c - '0');
        else if (c == '.')
            key = Qt::Key_Period;
        else if (c == '-')
            key = Qt::Key_Minus;
        else if (c == '*')
            key = Qt::Key_Asterisk;
        else if (c == ' ')
            key = Qt::Key_Space;
        SendKey(widget, key, Qt::NoModifier, QString(QChar(c)));
    }
}

// Where and when the button last went up, for the wait below: the framework counts a
// double click from the last release, a drag's as well as a click's.
struct SLastRelease {
    QPointF at;
    QElapsedTimer since;
};
SLastRelease& LastRelease()
{
    static SLastRelease last;
    return last;
}

// A click that does not move (with the keys of the modifiers held): the button is up for
// any tracker the press starts. A click where the button last went up, sooner than the
// double-click interval, would make a double click: it waits the interval out first.
void Click(QWidget& widget, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SLastRelease& last = LastRelease();
    const qint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
    if (last.since.isValid() && std::abs(at.x() - last.at.x()) <= 5 && std::abs(at.y() - last.at.y()) <= 5 &&
        last.since.elapsed() < interval)
        QThread::msleep(static_cast<unsigned long>(interval - last.since.elapsed()));
    CUnaskedWatch watch("a click");
    CPathMouse still({});
    HoldModifiers(modifiers);
    SendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, modifiers);
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
    last.at = at;
    last.since.start();
    QApplication::processEvents();
    HoldModifiers(Qt::NoModifier);
}

// A press at from, the mouse held along to to in a few steps, let go there.
void Drag(QWidget& widget, QPointF from, QPointF to)
{
    std::vector<qel_CPoint> path;
    for (int i = 1; i <= 4; ++i)
        path.emplace_back(from.x() + (to.x() - from.x()) * i / 4, from.y() + (to.y() - from.y()) * i / 4);
    CUnaskedWatch watch("a drag");
    CPathMouse mouse(path);
    HoldModifiers(Qt::NoModifier);
    SendMouse(widget, QEvent::MouseMove, from, Qt::NoButton);
    SendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton);
    LastRelease().at = to;
    LastRelease().since.start();
    QApplication::processEvents();
}

// Right-clicks the widget at the point and triggers the context menu's item of the text
// ("submenu/item" for one in a submenu); false when the menu had no such enabled item
// (it closes then).
bool ChooseInContextMenu(QWidget& widget, const QPoint& at, const QString& text)
{
    bool chosen = false;
    auto* chooser = new QTimer;
    chooser->setInterval(5);
    QObject::connect(chooser, &QTimer::timeout, [&chosen, chooser, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        chooser->stop();
        chooser->deleteLater();
        QAction* found = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (action->text() == text)
                found = action;
            if (action->menu() != nullptr)
                for (QAction* inner : action->menu()->actions())
                    if (action->text() + QLatin1Char('/') + inner->text() == text)
                        found = inner;
        }
        if (found != nullptr && found->isEnabled()) {
            chosen = true;
            found->trigger();
        } else {
            menu->close();
        }
    });
    chooser->start();
    const QPointer<QTimer> guard(chooser);
    CUnaskedWatch watch("a right-click");
    HoldModifiers(Qt::NoModifier);
    const Qt::MouseButtons down = Qt::RightButton;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::RightButton, down,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QContextMenuEvent context(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &context);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
    QApplication::processEvents();
    // A menu that never showed leaves its chooser waiting: it goes.
    if (guard != nullptr && guard->isActive())
        delete guard.data();
    return chosen;
}

// Return ends the typing; Escape then leaves whatever edit the program began after it
// (the body's first cell after a new attribute is named, begun by a command it posts).
void EndTyping(QWidget& window)
{
    SendKey(window, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::processEvents();
    SendKey(window, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::processEvents();
}

// The enabled item of the menu bar's menu of the title whose text (without its '&')
// begins with the text, after the menu was told it is about to show; null when none.
QAction* FindMenuItem(CVelmoraApp& app, const QString& title, const QString& text)
{
    for (QAction* top : app.GetMainFrame().menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (menu == nullptr || menu->title().remove('&') != title)
            continue;
        emit menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && item->text().remove('&').startsWith(text) && item->isEnabled())
                return item;
    }
    return nullptr;
}

QPointF Center(const qel_CRect& r) { return QPointF((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

QPointF CellCenter(const qel_CTableView& view, const qel_STableCell& cell)
{
    return Center(view.LocalToCanvas(view.GetCellRect(cell)));
}

vl_CContainerContent& ContentOf(CVelmoraDoc& document)
{
    return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
}

template <class F>
std::vector<F*> FramesOf(CVelmoraDoc& document)
{
    std::vector<F*> frames;
    bdl_COverlapFrameContainer& page = ContentOf(document).GetPage();
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
        if (auto* found = dynamic_cast<F*>(f))
            frames.push_back(found);
    return frames;
}

// The page's frame of the kind for the component of the id; null when there is none.
template <class F>
F* FrameOfComponent(CVelmoraDoc& document, uint32_t componentID)
{
    for (F* frame : FramesOf<F>(document))
        if (frame->GetComponentReference().GetComponentID() == componentID)
            return frame;
    return nullptr;
}

// The tables whose collection is on the page and has at least one attribute, and whose
// body shows whole enough to be typed in. A table whose collection was deleted still
// shows that collection's cases and takes commands for it (the deletion does not make it
// let go), which leaves the page's undo out of step: those tables are left alone.
std::vector<vl_CTableFrame*> TablesWithSource(CVelmoraDoc& document)
{
    std::vector<vl_CTableFrame*> tables;
    for (vl_CTableFrame* table : FramesOf<vl_CTableFrame>(document))
        if (!table->IsCollapsed() && table->GetTableComponent() != nullptr &&
            table->GetTableComponent()->GetTableContent().HasSource() &&
            vl_CContent::GetReferencedContent(table->GetTableComponent()->GetTableContent().GetSourceComponent()) !=
                nullptr &&
            table->GetTableView() != nullptr &&
            table->GetTableComponent()->GetTableContent().GetModel().GetSharedLayout().GetVisibleCount() > 0)
            tables.push_back(table);
    return tables;
}

std::string FrameName(const bdl_CComponentFrame& frame)
{
    return std::string(frame.GetDisplayName());
}

// True when a click at the centre of the cell of the table's view reaches that cell: the
// centre lies in the part of the view the table shows (not scrolled out of it) and in the
// window, and no other frame covers it there.
bool CanClickCell(CVelmoraDoc& document, const vl_CTableFrame& table, const qel_CTableView& view,
                  const qel_STableCell& cell)
{
    const QPointF at = CellCenter(view, cell);
    const qel_CRect shown = view.GetFrameInCanvas();
    QWidget& window = document.GetFrame()->GetView().GetPage();
    return at.x() >= shown.left + 2 && at.x() <= shown.right - 2 && at.y() >= shown.top + 2 &&
           at.y() <= shown.bottom - 2 && window.rect().contains(at.toPoint()) &&
           ContentOf(document).GetPage().FindFrameAtWindowPoint(qel_CPoint(at.x(), at.y())) == &table;
}

// True when a click at the point of the frame's bar (canvas coordinates) reaches the bar:
// no frame in front covers it there.
bool CanClickBarOf(CVelmoraDoc& document, const bdl_CComponentFrame& frame, const QPointF& at)
{
    return ContentOf(document).GetPage().FindFrameOutlineAt(qel_CPoint(at.x(), at.y())) == &frame;
}

// The column, or the one nearest it (the nearer on the left first), of the columns of the
// view whose cell in the row a click reaches, as a user picks a column in sight of those
// the table shows; -1 when none.
int32_t ReachableColumn(CVelmoraDoc& document, const vl_CTableFrame& table, const qel_CTableView& view,
                        int32_t column, int32_t row, int32_t columns)
{
    for (int32_t d = 0; d < columns; ++d)
        for (const int32_t c : {column - d, column + d})
            if (c >= 0 && c < columns && CanClickCell(document, table, view, qel_STableCell(c, row)))
                return c;
    return -1;
}

// The attribute at the index of the collection, or none past its last.
bool NthAttribute(const vl_CCollection& collection, int32_t index, vl_CAttributeReference& attribute)
{
    std::unique_ptr<vl_CAttributeIterator> attributes = collection.NewAttributeIterator();
    attributes->First(attribute);
    for (int32_t i = 0; i < index && !attributes->IsDone(); ++i)
        attributes->Next(attribute);
    return !attributes->IsDone();
}

// An attribute without values (a new one) dropped on an axis leaves the graph stored
// shorter after the redo than after the drop: only attributes whose first case has a
// value are dropped.
bool HasFirstValue(const vl_CCollection& collection, int32_t index)
{
    vl_CAttributeReference attribute;
    if (collection.GetCaseCount() == 0 || !NthAttribute(collection, index, attribute))
        return false;
    vl_CDataElement first;
    collection.GetValue(0, attribute, first, 0);
    return !first.IsEmpty();
}

} // namespace

// Runs the action once the next modal dialog is up (the dialog's own loop runs it).
QTimer* WhenModal(std::function<void(QWidget&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        action(*modal);
    });
    timer->start();
    return timer;
}

std::vector<CPageCommandDriver::EStep> CPageCommandDriver::AllSteps()
{
    return {EStep::kNewComponent, EStep::kNewOtherComponent, EStep::kClear,        EStep::kMove,
            EStep::kCollapse,     EStep::kValueEdit,         EStep::kUnitValueEdit, EStep::kNewCases,
            EStep::kDeleteCases,  EStep::kFormula,           EStep::kNewAttribute,  EStep::kAssignAxis,
            EStep::kAssignLegend, EStep::kResize};
}

std::vector<CPageCommandDriver::EStep> CPageCommandDriver::ExactSteps()
{
    return {EStep::kNewComponent, EStep::kClear,        EStep::kMove,      EStep::kNewAttribute,
            EStep::kAssignAxis,   EStep::kValueEdit,    EStep::kFormula};
}

std::vector<CPageCommandDriver::EStep> CPageCommandDriver::CaseSteps()
{
    return {EStep::kMove,    EStep::kNewAttribute, EStep::kValueEdit,
            EStep::kFormula, EStep::kNewCases,     EStep::kDeleteCases};
}

std::vector<CPageCommandDriver::EStep> CPageCommandDriver::MixedSteps()
{
    std::vector<EStep> steps = ExactSteps();
    steps.push_back(EStep::kNewCases);
    steps.push_back(EStep::kDeleteCases);
    return steps;
}

std::vector<CPageCommandDriver::EStep> CPageCommandDriver::TypingSteps()
{
    return {EStep::kValueEdit, EStep::kFormula};
}

std::string CPageCommandDriver::StepName(EStep step)
{
    switch (step) {
    case EStep::kNewComponent: return "new component";
    case EStep::kNewOtherComponent: return "new slider, meter or statistics component";
    case EStep::kClear: return "clear";
    case EStep::kMove: return "move";
    case EStep::kCollapse: return "collapse or expand";
    case EStep::kValueEdit: return "value edit";
    case EStep::kUnitValueEdit: return "value with unit";
    case EStep::kNewCases: return "new cases";
    case EStep::kDeleteCases: return "delete cases";
    case EStep::kFormula: return "formula";
    case EStep::kNewAttribute: return "new attribute";
    case EStep::kAssignAxis: return "assign axis";
    case EStep::kAssignLegend: return "assign legend";
    case EStep::kResize: return "resize";
    }
    return "?";
}

CPageCommandDriver::CPageCommandDriver(CVelmoraApp& app, CVelmoraDoc& document, uint32_t seed)
    : mApp(app), mDocument(document), mRandom(seed)
{
}

int CPageCommandDriver::Draw(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(mRandom);
}

bool CPageCommandDriver::Make(EStep step)
{
    const size_t closed = Unasked().size();
    const bool made = MakeStep(step);
    if (Unasked().size() == closed)
        return made;
    // A menu or dialog came up that the step did not answer: it was closed, and the run
    // fails with the step named.
    for (size_t i = closed; i < Unasked().size(); ++i)
        mUnasked.push_back(StepName(step) + ": " + Unasked()[i]);
    Note(StepName(step) + ": " + Unasked()[closed]);
    return false;
}

bool CPageCommandDriver::ClickAt(double x, double y)
{
    const size_t closed = Unasked().size();
    Click(mDocument.GetFrame()->GetView().GetPage(), QPointF(x, y));
    for (size_t i = closed; i < Unasked().size(); ++i) {
        mUnasked.push_back("click at " + std::to_string(int(x)) + "," + std::to_string(int(y)) + ": " + Unasked()[i]);
        Note(mUnasked.back());
    }
    return Unasked().size() == closed;
}

bool CPageCommandDriver::MakeStep(EStep step)
{
    switch (step) {
    case EStep::kNewComponent: return NewComponent(true);
    case EStep::kNewOtherComponent: return NewComponent(false);
    case EStep::kClear: return Clear();
    case EStep::kMove: return Move();
    case EStep::kCollapse: return Collapse();
    case EStep::kValueEdit: return ValueEdit(false);
    case EStep::kUnitValueEdit: return ValueEdit(true);
    case EStep::kNewCases: return NewCases();
    case EStep::kDeleteCases: return DeleteCases();
    case EStep::kFormula: return Formula();
    case EStep::kNewAttribute: return NewAttribute();
    case EStep::kAssignAxis: return AssignAxis(false);
    case EStep::kAssignLegend: return AssignAxis(true);
    case EStep::kResize: return Resize();
    }
    return false;
}

int CPageCommandDriver::MakeRandom(int count, const std::vector<EStep>& kinds)
{
    const std::vector<EStep> steps = kinds.empty() ? AllSteps() : kinds;
    int made = 0;
    for (int tries = 0; made < count && tries < count * 20 && mUnasked.empty(); ++tries)
        if (Make(steps[static_cast<size_t>(Draw(0, static_cast<int>(steps.size()) - 1))]))
            ++made;
    return made;
}

void CPageCommandDriver::Commanding()
{
    mBeforeCommand = Bytes();
    mStackingBeforeCommand = GetStacking();
    // A click that began an edit in a cell put a mark in the history, which goes when the
    // edit ends: the step's command takes the mark's place.
    const qel_CUndoHistory& history = mDocument.GetDocument().GetUndoHistory();
    mPositionBeforeCommand = history.GetRedoPosition() - history.GetMarkCount();
}

std::string CPageCommandDriver::MakeUndoAndRedo(int count, const std::vector<EStep>& kinds)
{
    // What each step that recorded a command had around it: the history's position, the
    // bytes and the stacking, right before its command and right after the step.
    struct SStep {
        std::string name;
        int32_t before = 0;
        std::vector<uint8_t> bytesBefore;
        std::vector<uint32_t> stackingBefore;
        int32_t after = 0;
        std::vector<uint8_t> bytesAfter;
        std::vector<uint32_t> stackingAfter;
        bool exact = true;
    };
    qel_CUndoHistory& history = mDocument.GetDocument().GetUndoHistory();
    mCompared = 0;
    mExact = 0;
    const std::vector<uint32_t> opened = GetStacking();
    const std::vector<uint8_t> first = Bytes();
    const int32_t start = history.GetRedoPosition();
    std::vector<SStep> steps;
    const std::vector<EStep> all = kinds.empty() ? AllSteps() : kinds;
    // As MakeRandom makes them.
    int made = 0;
    const auto unasked = [this](const std::string& when) {
        std::string text = "a menu or dialog that nothing answered " + when + ":\n";
        for (const std::string& line : mLog)
            text += "  " + line + "\n";
        for (const std::string& line : mUnasked)
            text += "  " + line + "\n";
        return text;
    };
    for (int tries = 0; made < count && tries < count * 20; ++tries) {
        const size_t logged = mLog.size();
        const bool stepMade = Make(all[static_cast<size_t>(Draw(0, static_cast<int>(all.size()) - 1))]);
        if (!mUnasked.empty())
            return unasked("in the steps");
        if (!stepMade)
            continue;
        ++made;
        // A step that made no command (a value typed over the same value) has nothing to
        // undo of its own.
        if (history.GetRedoPosition() <= mPositionBeforeCommand)
            continue;
        SStep step;
        step.name = mLog.size() > logged ? mLog.back() : std::string("?");
        step.before = mPositionBeforeCommand;
        step.bytesBefore = mBeforeCommand;
        step.stackingBefore = mStackingBeforeCommand;
        step.after = history.GetRedoPosition();
        step.bytesAfter = Bytes();
        step.stackingAfter = GetStacking();
        steps.push_back(std::move(step));
    }
    const std::vector<uint32_t> ended = GetStacking();
    const std::vector<uint8_t> last = Bytes();
    std::string log;
    for (const std::string& line : mLog)
        log += "  " + line + "\n";
    std::string found;
    const auto compare = [&found, &log](SStep* step, const std::string& what, const std::vector<uint8_t>& expected,
                                        const std::vector<uint8_t>& actual) {
        const std::string difference = DescribeDifference(expected, actual);
        if (difference.empty())
            return;
        if (step != nullptr)
            step->exact = false;
        if (found.empty())
            found = what + ":\n" + log + difference;
    };
    QWidget& page = mDocument.GetFrame()->GetView().GetPage();
    size_t closedBefore = Unasked().size();
    // Undone one record at a time: where the history stands right before a step's command,
    // that step is undone.
    for (int taken = 0; taken < 1000 && history.CanUndo() && history.GetRedoPosition() > start; ++taken) {
        SendKey(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
        QApplication::processEvents();
        const int32_t position = history.GetRedoPosition();
        for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            if (step->before == position) {
                Restack(step->stackingBefore);
                compare(&*step, "undo of \"" + step->name + "\"", step->bytesBefore, Bytes());
                break;
            }
    }
    UndoAll();
    Restack(opened);
    compare(nullptr, "undone", first, Bytes());
    if (NoteUnasked("undo", closedBefore))
        return unasked("while undoing");
    for (int taken = 0; taken < 1000 && history.CanRedo(); ++taken) {
        SendKey(page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x1a"));
        QApplication::processEvents();
        const int32_t position = history.GetRedoPosition();
        for (SStep& step : steps)
            if (step.after == position) {
                Restack(step.stackingAfter);
                compare(&step, "redo of \"" + step.name + "\"", step.bytesAfter, Bytes());
                break;
            }
    }
    Restack(ended);
    compare(nullptr, "redone", last, Bytes());
    if (NoteUnasked("redo", closedBefore))
        return unasked("while redoing");
    mCompared = static_cast<int>(steps.size());
    mExact = static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const SStep& s) { return s.exact; }));
    return found;
}

bool CPageCommandDriver::NoteUnasked(const std::string& what, size_t& closed)
{
    const bool any = Unasked().size() > closed;
    for (; closed < Unasked().size(); ++closed)
        mUnasked.push_back(what + ": " + Unasked()[closed]);
    return any;
}

int CPageCommandDriver::UndoAll(int limit)
{
    QWidget& page = mDocument.GetFrame()->GetView().GetPage();
    qel_CUndoHistory& history = mDocument.GetDocument().GetUndoHistory();
    int taken = 0;
    while (taken < limit && history.CanUndo()) {
        SendKey(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
        QApplication::processEvents();
        ++taken;
    }
    return taken;
}

int CPageCommandDriver::RedoAll(int limit)
{
    QWidget& page = mDocument.GetFrame()->GetView().GetPage();
    qel_CUndoHistory& history = mDocument.GetDocument().GetUndoHistory();
    int taken = 0;
    while (taken < limit && history.CanRedo()) {
        SendKey(page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x1a"));
        QApplication::processEvents();
        ++taken;
    }
    return taken;
}

std::vector<uint8_t> CPageCommandDriver::Bytes() const
{
    const vl_CContainerContent& content = ContentOf(mDocument);
    // An open inspector keeps what its panels show in its own models until it closes (a
    // component it depends on deleted, say) or the document is saved: the save first has
    // the panels write it into the components' inspector states, and so does this.
    vl_UInspectorWindows::SaveDocumentInspectorStates(content.GetOwnerID());
    qel_CDequeSink sink;
    vl_UDocumentFile::WriteDocumentFile(sink, content, nullptr);
    std::vector<uint8_t> bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    // The counter opens the components block: the counter, the number of components and
    // the first one's id, found as those twelve bytes.
    bdl_MDocument& components = content.GetComponents();
    std::vector<uint8_t> block;
    const auto put = [&block](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            block.push_back(static_cast<uint8_t>(value >> shift));
    };
    put(components.GetMaxID());
    put(static_cast<uint32_t>(components.CountComponents()));
    if (const bdl_CComponent* first = components.GetFirstComponent())
        put(first->GetID());
    const auto found = std::search(bytes.begin(), bytes.end(), block.begin(), block.end());
    const size_t at = found == bytes.end() ? bytes.size() : static_cast<size_t>(found - bytes.begin());
    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
        bytes[at + i] = 0;
    return bytes;
}

std::vector<uint32_t> CPageCommandDriver::GetStacking() const
{
    std::vector<uint32_t> stacking;
    for (const bdl_CComponentFrame* frame : FramesOf<bdl_CComponentFrame>(mDocument))
        stacking.push_back(frame->GetComponentReference().GetComponentID());
    return stacking;
}

void CPageCommandDriver::Restack(const std::vector<uint32_t>& stacking)
{
    bdl_COverlapFrameContainer& page = ContentOf(mDocument).GetPage();
    for (const uint32_t id : stacking)
        for (bdl_CComponentFrame* frame : FramesOf<bdl_CComponentFrame>(mDocument))
            if (frame->GetComponentReference().GetComponentID() == id)
                page.BringFrameToFront(frame);
    QApplication::processEvents();
}

std::string CPageCommandDriver::DescribeDifference(const std::vector<uint8_t>& expected,
                                                   const std::vector<uint8_t>& actual)
{
    if (expected == actual)
        return {};
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const auto around = [at](const std::vector<uint8_t>& bytes) {
        std::string text;
        const size_t from = at >= 16 ? at - 16 : 0;
        for (size_t i = from; i < bytes.size() && i < at + 24; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
            text += (i == at ? "[" : (i == from ? "" : " ")) + std::string(hex);
        }
        return text;
    };
    std::ostringstream out;
    out << expected.size() << " bytes expected, " << actual.size() << " found; first difference at " << at
        << "\n  expected " << around(expected) << "\n  found    " << around(actual);
    return out.str();
}

// ---- the steps

bool CPageCommandDriver::NewComponent(bool exact)
{
    static const qel_FourCC kExactTools[] = {qel_FourChar("tfcl"), qel_FourChar("tftb"), qel_FourChar("tfgb"),
                                             qel_FourChar("tfmt"), qel_FourChar("tftx")};
    static const qel_FourCC kOtherTools[] = {qel_FourChar("tfes"), qel_FourChar("tfht"), qel_FourChar("tflm"),
                                             qel_FourChar("tfsl"), qel_FourChar("tfme")};
    const qel_FourCC code = exact ? kExactTools[Draw(0, static_cast<int>(std::size(kExactTools)) - 1)]
                                  : kOtherTools[Draw(0, static_cast<int>(std::size(kOtherTools)) - 1)];
    // The place is drawn down, then across, as the driver's seeded runs always drew it.
    const double y = Draw(2, 80) * 5;
    const double x = Draw(2, 100) * 5;
    return NewComponentWith(code, x, y);
}

bool CPageCommandDriver::NewComponentWith(qel_FourCC code, double x, double y)
{
    const std::string tool = qel_FourCharText(code);
    QAction* action = mApp.GetMainFrame().GetToolShelf().GetToolAction(code);
    if (action == nullptr)
        return false;
    QWidget& page = mDocument.GetFrame()->GetView().GetPage();
    const QPointF at(x, y);
    // The meter's tool asks first which source the meter shows: the first the menu
    // offers is chosen. Any other question is answered by closing it: the tool then
    // makes nothing.
    const bool meter = code == qel_FourChar("tfme");
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [meter] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            auto* menu = qobject_cast<QMenu*>(popup);
            QAction* first = nullptr;
            if (meter && menu != nullptr)
                for (QAction* action : menu->actions())
                    if (first == nullptr && !action->isSeparator() && action->isEnabled() && action->menu() == nullptr)
                        first = action;
            if (first != nullptr)
                first->trigger();
            popup->close();
        } else if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            modal->reject();
        }
    });
    closer.start();
    Commanding();
    action->trigger();
    Click(page, at);
    closer.stop();
    // A new text box takes the typing: Escape ends it, as a user would leave it.
    SendKey(page, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::processEvents();
    Note("new " + tool + " at " + std::to_string(int(at.x())) + "," + std::to_string(int(at.y())));
    return true;
}

bool CPageCommandDriver::MakeEveryKind()
{
    const std::vector<uint32_t> opened = GetStacking();
    std::vector<vl_CCollectionFrame*> boxes = FramesOf<vl_CCollectionFrame>(mDocument);
    if (opened.size() != 3 || boxes.size() != 1)
        return false;
    const uint32_t plants = boxes[0]->GetComponentReference().GetComponentID();
    // The box opened beside the table, where its menu is reached; the collections made from
    // it go where the page finds room.
    if (!ResizeFrameOf(plants, 75, 250) || !ChooseInFrameMenu(plants, "Scramble Attribute Values") ||
        !ChooseInFrameMenu(plants, "Sample Cases"))
        return false;
    boxes = FramesOf<vl_CCollectionFrame>(mDocument);
    if (boxes.size() != 3)
        return false;
    // Every tool of the shelf but the case table's, in two rows below the sample's frames,
    // each sized to its place.
    struct SPlace {
        qel_FourCC tool;
        double x, y, width, height;
    };
    const SPlace places[] = {{qel_FourChar("tfgb"), 120, 300, 260, 190}, {qel_FourChar("tfmt"), 400, 300, 250, 190},
                             {qel_FourChar("tfes"), 670, 300, 250, 190}, {qel_FourChar("tfht"), 940, 300, 250, 190},
                             {qel_FourChar("tflm"), 1210, 300, 230, 190}, {qel_FourChar("tfsl"), 120, 530, 260, 0},
                             {qel_FourChar("tfme"), 400, 530, 250, 0},    {qel_FourChar("tftx"), 670, 530, 200, 60},
                             {qel_FourChar("tfcl"), 940, 530, 200, 150}};
    uint32_t graph = 0;
    for (const SPlace& place : places) {
        const std::vector<uint32_t> before = GetStacking();
        if (!NewComponentWith(place.tool, place.x, place.y))
            return false;
        const std::vector<uint32_t> after = GetStacking();
        if (after.size() != before.size() + 1)
            return false;
        const uint32_t made = after.back();
        const bdl_CComponentFrame* frame = FrameOfComponent<bdl_CComponentFrame>(mDocument, made);
        if (frame == nullptr)
            return false;
        // A slider or meter keeps the height of its rows.
        const double height = place.height > 0 ? place.height : frame->GetFrameInCanvas().GetHeight();
        if (!frame->GetFrameInCanvas().Equals(qel_CRect(place.x, place.y, place.x + place.width, place.y + height)))
            ResizeFrameOf(made, place.width, height);
        if (place.tool == qel_FourChar("tfgb"))
            graph = made;
    }
    // The second graph shows the scrambled copy: its second and third attribute on the
    // axes, its first in the legend.
    uint32_t scrambled = 0;
    for (vl_CCollectionFrame* box : FramesOf<vl_CCollectionFrame>(mDocument)) {
        const uint32_t id = box->GetComponentReference().GetComponentID();
        if (scrambled == 0 && id != plants && box->GetCollection() != nullptr &&
            box->GetCollection()->GetCaseCount() > 0)
            scrambled = id;
    }
    if (graph == 0 || scrambled == 0 || !DropAttributeOn(scrambled, 1, graph, 0) ||
        !DropAttributeOn(scrambled, 2, graph, 1) || !DropAttributeOn(scrambled, 0, graph, 2))
        return false;
    Note("every kind of component made");
    return true;
}

bool CPageCommandDriver::SelectByMarquee(const void* chosen)
{
    bdl_COverlapFrameContainer& page = ContentOf(mDocument).GetPage();
    const auto* frame = static_cast<const bdl_CComponentFrame*>(chosen);
    const qel_CRect r = frame->GetFrameInCanvas();
    QWidget& window = mDocument.GetFrame()->GetView().GetPage();
    page.ClearTarget();
    const qel_CPoint starts[] = {{r.left - 20, r.top - 20}, {r.right + 20, r.top - 20}, {r.left - 20, r.bottom + 20},
                                 {r.right + 20, r.bottom + 20}};
    for (const qel_CPoint& start : starts) {
        if (start.x < 2 || start.y < 2 || page.FindFrameAtWindowPoint(start) != nullptr ||
            page.FindFrameOutlineAt(start) != nullptr)
            continue;
        const qel_CPoint inside((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Drag(window, QPointF(start.x, start.y), QPointF(inside.x, inside.y));
        const std::vector<bdl_CComponentFrame*>& selection = page.GetSelection();
        return std::find(selection.begin(), selection.end(), frame) != selection.end();
    }
    return false;
}

bool CPageCommandDriver::Clear()
{
    std::vector<bdl_CComponentFrame*> frames = FramesOf<bdl_CComponentFrame>(mDocument);
    if (frames.empty())
        return false;
    const bdl_CComponentFrame* frame = frames[static_cast<size_t>(Draw(0, static_cast<int>(frames.size()) - 1))];
    return ClearFrameOf(frame->GetComponentReference().GetComponentID());
}

bool CPageCommandDriver::ClearFrameOf(uint32_t componentID)
{
    const bdl_CComponentFrame* frame = FrameOfComponent<bdl_CComponentFrame>(mDocument, componentID);
    // Selected by a marquee, which leaves the stacking as it is.
    if (frame == nullptr || !SelectByMarquee(frame))
        return false;
    return DeleteSelection();
}

bool CPageCommandDriver::DeleteSelection()
{
    bdl_COverlapFrameContainer& page = ContentOf(mDocument).GetPage();
    std::string names;
    for (const bdl_CComponentFrame* selected : page.GetSelection())
        names += (names.empty() ? "" : ", ") + FrameName(*selected);
    QAction* item = FindMenuItem(mApp, QStringLiteral("Edit"), QStringLiteral("Delete"));
    if (item == nullptr)
        return false;
    Commanding();
    CUnaskedWatch watch("Edit > Delete");
    item->trigger();
    QApplication::processEvents();
    Note("clear " + names);
    return true;
}

bool CPageCommandDriver::ClearFramesOf(const std::vector<uint32_t>& componentIDs)
{
    bdl_COverlapFrameContainer& page = ContentOf(mDocument).GetPage();
    std::vector<const bdl_CComponentFrame*> chosen;
    std::vector<const bdl_CComponentFrame*> all;
    for (const bdl_CComponentFrame* f : FramesOf<bdl_CComponentFrame>(mDocument)) {
        all.push_back(f);
        if (std::find(componentIDs.begin(), componentIDs.end(), f->GetComponentReference().GetComponentID()) !=
            componentIDs.end())
            chosen.push_back(f);
    }
    if (chosen.size() != componentIDs.size() || chosen.empty())
        return false;
    // A marquee from an empty spot (on a grid of the visible page) to the middle of one of
    // the frames, meeting the chosen frames and only those, as the page selects by it.
    QWidget& window = mDocument.GetFrame()->GetView().GetPage();
    const auto meets = [&all, &chosen](const qel_CRect& marquee) {
        for (const bdl_CComponentFrame* f : all) {
            const bool wanted = std::find(chosen.begin(), chosen.end(), f) != chosen.end();
            if (f->GetFrameInCanvas().Intersects(marquee) != wanted)
                return false;
        }
        return true;
    };
    std::vector<qel_CPoint> ends;
    for (const bdl_CComponentFrame* end : chosen) {
        const qel_CRect r = end->GetFrameInCanvas();
        ends.push_back(r.GetCenter());
        for (const qel_CPoint& corner : {qel_CPoint(r.left + 3, r.top + 3), qel_CPoint(r.right - 3, r.top + 3),
                                         qel_CPoint(r.left + 3, r.bottom - 3), qel_CPoint(r.right - 3, r.bottom - 3)})
            ends.push_back(corner);
    }
    for (const qel_CPoint& inside : ends) {
        for (int y = 5; y < window.height() - 5; y += 5) {
            for (int x = 5; x < window.width() - 5; x += 5) {
                const qel_CPoint start(x, y);
                if (page.FindFrameAtWindowPoint(start) != nullptr || page.FindFrameOutlineAt(start) != nullptr)
                    continue;
                const qel_CRect marquee(std::min(start.x, inside.x), std::min(start.y, inside.y),
                                        std::max(start.x, inside.x), std::max(start.y, inside.y));
                if (!meets(marquee))
                    continue;
                page.ClearTarget();
                Drag(window, QPointF(start.x, start.y), QPointF(inside.x, inside.y));
                if (page.GetSelection().size() != chosen.size())
                    return false;
                return DeleteSelection();
            }
        }
    }
    return false;
}

bool CPageCommandDriver::Move()
{
    std::vector<bdl_CComponentFrame*> frames;
    // A slider's frame changes its size when dragged by its bar, and redo of the move
    // does not give that size back; a collapsed box moved by its face takes a place that
    // later undone steps change back in its stored state: neither is moved at random
    // (the collapsed box's own move and undo has a test of its own).
    for (bdl_CComponentFrame* frame : FramesOf<bdl_CComponentFrame>(mDocument))
        if (dynamic_cast<vl_CSliderFrame*>(frame) == nullptr && !frame->IsCollapsed())
            frames.push_back(frame);
    if (frames.empty())
        return false;
    const bdl_CComponentFrame* frame = frames[static_cast<size_t>(Draw(0, static_cast<int>(frames.size()) - 1))];
    const double dx = Draw(-8, 8) * 5;
    const double dy = Draw(-8, 8) * 5;
    return MoveFrameOf(frame->GetComponentReference().GetComponentID(), dx, dy);
}

bool CPageCommandDriver::MoveFrameOf(uint32_t componentID, double dx, double dy)
{
    bdl_COverlapFrameContainer& page = ContentOf(mDocument).GetPage();
    bdl_CComponentFrame* frame = FrameOfComponent<bdl_CComponentFrame>(mDocument, componentID);
    if (frame == nullptr)
        return false;
    QWidget& window = mDocument.GetFrame()->GetView().GetPage();
    const qel_CRect r = frame->GetFrameInCanvas();
    if ((dx == 0 && dy == 0) || r.left + dx < 5 || r.top + dy < 15)
        return false;
    // A bar that a frame in front covers is not where the click goes (it could begin
    // an edit in a case table there). The bar is dragged by its middle: near its ends
    // lie the corners of the outline, which resize the frame.
    const QPointF bar((r.left + r.right) / 2, r.top - 7);
    if (!CanClickBarOf(mDocument, *frame, bar))
        return false;
    page.ClearTarget();
    Click(window, bar);
    if (page.GetSelection().size() != 1 || page.GetSelection().front() != frame)
        return false;
    // A collapsed frame is dragged by its face, an open one by its bar.
    const QPointF from = frame->IsCollapsed() ? Center(r) : bar;
    Commanding();
    Drag(window, from, QPointF(from.x() + dx, from.y() + dy));
    if (frame->GetFrameInCanvas().Equals(r))
        return false;
    Note("move " + FrameName(*frame) + " by " + std::to_string(int(dx)) + "," + std::to_string(int(dy)));
    return true;
}

bool CPageCommandDriver::Collapse()
{
    bdl_COverlapFrameContainer& page = ContentOf(mDocument).GetPage();
    std::vector<vl_CCollectionFrame*> boxes = FramesOf<vl_CCollectionFrame>(mDocument);
    if (boxes.empty())
        return false;
    vl_CCollectionFrame* box = boxes[static_cast<size_t>(Draw(0, static_cast<int>(boxes.size()) - 1))];
    QWidget& window = mDocument.GetFrame()->GetView().GetPage();
    const qel_CRect r = box->GetFrameInCanvas();
    if (!CanClickBarOf(mDocument, *box, QPointF(r.left + 8, r.top - 7)))
        return false;
    page.ClearTarget();
    Click(window, QPointF(r.left + 8, r.top - 7));
    if (page.GetSelection().size() != 1 || page.GetSelection().front() != box)
        return false;
    const bool collapsed = box->IsCollapsed();
    // A box never folded since it was read or made has no smallest size: dragged onto its
    // top left it stays open a few pixels wide (and comes back folded from a later undo),
    // so it is not folded that way.
    qel_CPoint smallest;
    qel_CPoint largest;
    box->GetSizeLimits(smallest, largest);
    if (!collapsed && smallest.x <= 0 && smallest.y <= 0)
        return false;
    // The size box at the bottom right: dragged onto the top left the box folds to its
    // smallest size, which collapses it; a collapsed box dragged out opens.
    const QPointF corner(r.right + 3, r.bottom + 3);
    const QPointF to = collapsed ? QPointF(r.left + 300, r.top + 160) : QPointF(r.left + 4, r.top + 4);
    Commanding();
    Drag(window, corner, to);
    Note(std::string(collapsed ? "expand " : "collapse ") + FrameName(*box));
    return true;
}

bool CPageCommandDriver::ValueEdit(bool units)
{
    std::vector<vl_CTableFrame*> tables = TablesWithSource(mDocument);
    if (tables.empty())
        return false;
    vl_CTableFrame* table = tables[static_cast<size_t>(Draw(0, static_cast<int>(tables.size()) - 1))];
    const vl_CCaseTableModel& model = table->GetTableComponent()->GetTableContent().GetModel();
    const int32_t columns = model.GetSharedLayout().GetVisibleCount();
    const int32_t cases = model.GetSharedLayout().GetCaseCount();
    if (cases == 0)
        return false;
    const qel_CTableView& body = *table->GetTableView()->GetBodyView();
    // The row is drawn before the column, as the driver's seeded runs always drew them.
    const int32_t row = Draw(0, std::min(cases, 6) - 1);
    const int32_t drawn = Draw(0, columns - 1);
    static const char* const kValues[] = {"12", "15", "abc"};
    // Numbers with units (which a column without one takes, or converts to its own, or
    // refuses), and numbers at the ends of the range.
    static const char* const kUnitValues[] = {"7 cm", "3 m", "2.5 kg", "40 s", "1e300", "-2e-300"};
    const std::string value = units ? kUnitValues[Draw(0, static_cast<int>(std::size(kUnitValues)) - 1)]
                                    : kValues[Draw(0, static_cast<int>(std::size(kValues)) - 1)];
    // The nearest column in sight where the drawn one is scrolled out of view or covered.
    const int32_t column = ReachableColumn(mDocument, *table, body, drawn, row, columns);
    if (column < 0)
        return false;
    return TypeIntoCell(table->GetComponentReference().GetComponentID(), column, row, value);
}

bool CPageCommandDriver::NewCases()
{
    std::vector<vl_CTableFrame*> tables = TablesWithSource(mDocument);
    if (tables.empty())
        return false;
    vl_CTableFrame* table = tables[static_cast<size_t>(Draw(0, static_cast<int>(tables.size()) - 1))];
    const qel_CTableView& body = *table->GetTableView()->GetBodyView();
    const int count = Draw(1, 3);
    const QPointer<QTimer> answer = WhenModal([count](QWidget& modal) {
        if (auto* entry = qobject_cast<QInputDialog*>(&modal)) {
            entry->setTextValue(QString::number(count));
            entry->accept();
        } else if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
            dialog->reject();
        }
    });
    QWidget& window = mDocument.GetFrame()->GetView().GetPage();
    // Right-clicked on the new-case row's first cell, where no case is selected.
    const int32_t cases = table->GetTableComponent()->GetTableContent().GetModel().GetSharedLayout().GetCaseCount();
    const qel_CRect shown = body.GetFrameInCanvas();
    qel_STableCell cell(0, cases);
    if (CellCenter(body, cell).y() > shown.bottom - 2)
        cell = qel_STableCell(0, 0);
    // A cell another frame covers, or out of the window, is not where the click goes (it
    // would land on that frame: a pop-up menu of a graph, say).
    if (!CanClickCell(mDocument, *table, body, cell)) {
        delete answer.data();
        return false;
    }
    const QPointF at = CellCenter(body, cell);
    // The right-click targets the table (and brings it to the front) first. The press of
    // a right-click chooses what it is on as a click would (the cases rather than the
    // table's attributes): a first right-click, whose menu closes, chooses it before the
    // bytes before the command are taken.
    Click(window, at);
    SendKey(window, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ChooseInContextMenu(window, at.toPoint(), QString());
    Commanding();
    const int32_t changes = mDocument.GetDocument().GetUndoHistory().GetChangeCount();
    const bool chosen = ChooseInContextMenu(window, at.toPoint(), QStringLiteral("New Cases..."));
    QApplication::processEvents();
    // A dialog that never came leaves its answer waiting, which must not answer a later one.
    delete answer.data();
    if (!chosen)
        return false;
    // A count asked through the alert presenter (the collection's New Cases handler asks
    // so) gets no answer from the recording presenter a test installs: nothing is made,
    // and the last step in the history is an earlier one.
    if (mDocument.GetDocument().GetUndoHistory().GetChangeCount() == changes) {
        Note("new cases in " + FrameName(*table) + " made nothing");
        return false;
    }
    Note("new cases (" + std::to_string(count) + ") in " + FrameName(*table));
    return true;
}

bool CPageCommandDriver::DeleteCases()
{
    std::vector<vl_CTableFrame*> tables = TablesWithSource(mDocument);
    if (tables.empty())
        return false;
    vl_CTableFrame* table = tables[static_cast<size_t>(Draw(0, static_cast<int>(tables.size()) - 1))];
    const int32_t cases = table->GetTableComponent()->GetTableContent().GetModel().GetSharedLayout().GetCaseCount();
    if (cases == 0)
        return false;
    // One case, a few cases apart (the first and the last shown among them), or every case.
    const int32_t shown = std::min(cases, 6);
    std::vector<int32_t> rows;
    switch (Draw(0, 3)) {
    case 0:
    case 1:
        rows.push_back(Draw(0, shown - 1));
        break;
    case 2:
        for (int32_t row = 0; row < shown; ++row)
            if (row == 0 || row == shown - 1 || Draw(0, 2) == 0)
                rows.push_back(row);
        break;
    default:
        break;
    }
    return DeleteCasesOf(table->GetComponentReference().GetComponentID(), rows);
}

bool CPageCommandDriver::DeleteCasesOf(uint32_t tableID, const std::vector<int32_t>& rows)
{
    vl_CTableFrame* table = nullptr;
    for (vl_CTableFrame* frame : TablesWithSource(mDocument))
        if (frame->GetComponentReference().GetComponentID() == tableID)
            table = frame;
    if (table == nullptr)
        return false;
    const qel_CTableView& header = *table->GetTableView()->GetRowHeaderView();
    const qel_CRect visible = header.GetFrameInCanvas();
    const vl_CCaseTableSharedLayout& layout = table->GetTableComponent()->GetTableContent().GetModel().GetSharedLayout();
    QWidget& window = mDocument.GetFrame()->GetView().GetPage();
    for (const int32_t row : rows) {
        if (row < 0 || row >= layout.GetCaseCount())
            return false;
        const QPointF at = CellCenter(header, qel_STableCell(0, row));
        if (at.y() < visible.top + 2 || at.y() > visible.bottom - 2 || !window.rect().contains(at.toPoint()))
            return false;
    }
    // A frame in front may cover the rows: the table is brought to the front by its bar,
    // where no frame covers that.
    const qel_CRect bar = table->GetFrameInCanvas();
    if (!CanClickBarOf(mDocument, *table, QPointF(bar.left + 8, bar.top - 7)))
        return false;
    Click(window, QPointF(bar.left + 8, bar.top - 7));
    std::string named;
    QPointF menuAt;
    if (rows.empty()) {
        // Every case: Select All Cases from the menu of the first row, which the click on
        // it chose.
        menuAt = CellCenter(header, qel_STableCell(0, 0));
        Click(window, menuAt);
        if (!ChooseInContextMenu(window, menuAt.toPoint(), QStringLiteral("Select All Cases")))
            return false;
        named = "every case";
    } else {
        // The first row by a click, the others added with Ctrl held.
        for (size_t k = 0; k < rows.size(); ++k) {
            menuAt = CellCenter(header, qel_STableCell(0, rows[k]));
            Click(window, menuAt, k == 0 ? Qt::NoModifier : Qt::ControlModifier);
            named += (k == 0 ? "" : ",") + std::to_string(rows[k]);
        }
        named = (rows.size() == 1 ? "case " : "cases ") + named;
    }
    Commanding();
    // The item is named by the number of cases selected.
    const QString item = rows.size() == 1 ? QStringLiteral("Delete Case") : QStringLiteral("Delete Cases");
    if (!ChooseInContextMenu(window, menuAt.toPoint(), item))
        return false;
    QApplication::processEvents();
    Note("delete " + named + " of " + FrameName(*table));
    return true;
}

bool CPageCommandDriver::Formula()
{
    std::vector<vl_CTableFrame*> tables = TablesWithSource(mDocument);
    if (tables.empty())
        return false;
    vl_CTableFrame* table = tables[static_cast<size_t>(Draw(0, static_cast<int>(tables.size()) - 1))];
    const int32_t columns = table->GetTableComponent()->GetTableContent().GetModel().GetSharedLayout().GetVisibleCount();
    const int32_t drawn = Draw(0, columns - 1);
    static const char* const kFormulas[] = {"2*3", "caseindex", "random", "1+1", "7"};
    const std::string formula = kFormulas[Draw(0, static_cast<int>(std::size(kFormulas)) - 1)];
    return FormulaFor(table->GetComponentReference().GetComponentID(), drawn, formula);
}

bool CPageCommandDriver::FormulaFor(uint32_t tableID, int32_t drawn, const std::string& formula)
{
    vl_CTableFrame* table = nullptr;
    for (vl_CTableFrame* frame : TablesWithSource(mDocument))
        if (frame->GetComponentReference().GetComponentID() == tableID)
            table = frame;
    if (table == nullptr)
        return false;
    const vl_CCaseTableModel& model = table->GetTableComponent()->GetTableContent().GetModel();
    const int32_t columns = model.GetSharedLayout().GetVisibleCount();
    const qel_CTableView& header = *table->GetTableView()->GetColumnHeaderView();
    QWidget& window = mDocument.GetFrame()->GetView().GetPage();
    // The formula row is shown first where it is hidden (Table > Show Formulas, a command
    // of its own, made before this step's).
    if (!model.IsFormulaRowShown()) {
        // The table is chosen by its bar: a click on the cell and another there once the
        // row shows would make a double click, which opens the formula dialog.
        const qel_CRect r = table->GetFrameInCanvas();
        if (!CanClickBarOf(mDocument, *table, QPointF(r.left + 8, r.top - 7)))
            return false;
        Click(window, QPointF(r.left + 8, r.top - 7));
        QAction* show = FindMenuItem(mApp, QStringLiteral("Table"), QStringLiteral("Show Formulas"));
        if (show == nullptr)
            return false;
        CUnaskedWatch watch("Table > Show Formulas");
        show->trigger();
        QApplication::processEvents();
        Note("show formulas of " + FrameName(*table));
        if (!model.IsFormulaRowShown())
            return false;
    }
    // A column the table scrolled out of view, or whose formula cell another frame
    // covers, is not where a click goes: the nearest one a click reaches takes the formula.
    const int32_t column = ReachableColumn(mDocument, *table, header, drawn, 2, columns);
    if (column < 0)
        return false;
    // A click that the program takes for the second of a double click (the same cell as
    // the step before) opens the formula dialog instead: it is cancelled and the step not
    // made.
    auto refused = std::make_shared<bool>(false);
    const QPointer<QTimer> refuser = WhenModal([refused](QWidget& modal) {
        *refused = true;
        if (auto* dialog = qobject_cast<QDialog*>(&modal))
            dialog->reject();
    });
    Click(window, CellCenter(header, qel_STableCell(column, 2)));
    if (*refused) {
        delete refuser.data();
        return false;
    }
    Commanding();
    const int32_t changes = mDocument.GetDocument().GetUndoHistory().GetChangeCount();
    Type(window, formula);
    EndTyping(window);
    delete refuser.data();
    if (*refused)
        return false;
    // Typing that records nothing (a formula the column had already, say) made no step;
    // the last step in the history is then Show Formulas, made before this step's bytes.
    if (mDocument.GetDocument().GetUndoHistory().GetChangeCount() == changes) {
        Note("formula " + formula + " for column " + std::to_string(column) + " of " + FrameName(*table) +
             " changed nothing");
        return false;
    }
    Note("formula " + formula + " for column " + std::to_string(column) + " of " + FrameName(*table));
    return true;
}

bool CPageCommandDriver::NewAttribute()
{
    std::vector<vl_CTableFrame*> tables;
    for (vl_CTableFrame* table : FramesOf<vl_CTableFrame>(mDocument))
        if (!table->IsCollapsed() && table->GetTableView() != nullptr)
            tables.push_back(table);
    if (tables.empty())
        return false;
    vl_CTableFrame* table = tables[static_cast<size_t>(Draw(0, static_cast<int>(tables.size()) - 1))];
    const vl_CCaseTableModel& model = table->GetTableComponent()->GetTableContent().GetModel();
    const int32_t columns = model.GetSharedLayout().GetVisibleCount();
    const qel_CTableView& header = *table->GetTableView()->GetColumnHeaderView();
    // The header cell after the last column, where a click names a new attribute: not
    // when the table scrolled it out of view or another frame covers it.
    const QPointF at = CellCenter(header, qel_STableCell(columns, 0));
    if (!CanClickCell(mDocument, *table, header, qel_STableCell(columns, 0)))
        return false;
    // Unique among the driver's steps (the step's number ends it): a name the collection
    // has already is refused with an alert.
    const std::string name =
        std::string("n") + char('a' + Draw(0, 25)) + char('a' + Draw(0, 25)) + std::to_string(mLog.size());
    QWidget& window = mDocument.GetFrame()->GetView().GetPage();
    Click(window, at);
    Commanding();
    Type(window, name);
    EndTyping(window);
    Note("new attribute " + name + " in " + FrameName(*table));
    return true;
}

bool CPageCommandDriver::AssignAxis(bool legend)
{
    std::vector<vl_CGraphFrame*> graphs = FramesOf<vl_CGraphFrame>(mDocument);
    std::vector<vl_CCollectionFrame*> boxes = FramesOf<vl_CCollectionFrame>(mDocument);
    if (graphs.empty() || boxes.empty())
        return false;
    vl_CGraphFrame* graph = graphs[static_cast<size_t>(Draw(0, static_cast<int>(graphs.size()) - 1))];
    vl_CCollectionFrame* box = boxes[static_cast<size_t>(Draw(0, static_cast<int>(boxes.size()) - 1))];
    vl_CCollection* collection = box->GetCollection();
    auto* layout = dynamic_cast<vl_CGraphLayoutView*>(graph->GetLayoutView());
    if (graph->IsCollapsed() || layout == nullptr || layout->GetMainGraphView() == nullptr || collection == nullptr ||
        collection->GetAttributeCount() == 0)
        return false;
    // The draws come in the order the driver's seeded runs always drew them: the
    // attribute, then (once it has a value to show) the axis.
    const int32_t index = Draw(0, collection->GetAttributeCount() - 1);
    if (!HasFirstValue(*collection, index))
        return false;
    const int32_t placement = legend ? 2 : Draw(0, 1);
    // One drop in four with Shift held, which asks the graph for another kind of plot.
    const Qt::KeyboardModifiers modifiers = Draw(0, 3) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
    return DropAttributeOn(box->GetComponentReference().GetComponentID(), index,
                           graph->GetComponentReference().GetComponentID(), placement, modifiers);
}

bool CPageCommandDriver::DropAttributeOn(uint32_t boxID, int32_t attributeIndex, uint32_t graphID, int32_t placement,
                                         Qt::KeyboardModifiers modifiers)
{
    vl_CGraphFrame* graph = FrameOfComponent<vl_CGraphFrame>(mDocument, graphID);
    vl_CCollectionFrame* box = FrameOfComponent<vl_CCollectionFrame>(mDocument, boxID);
    if (graph == nullptr || box == nullptr || box->GetCollection() == nullptr || graph->IsCollapsed())
        return false;
    // A graph whose collection was deleted still names it (so that the deletion undone
    // gives it its cases back); an attribute dropped on it, undone, reads the graph's state
    // back with nothing to bind its attributes to, and the graph loses them: such graphs
    // are left alone.
    if (graph->GetGraphContent() == nullptr ||
        (graph->GetGraphContent()->HasSource() &&
         vl_CContent::GetReferencedContent(graph->GetGraphContent()->GetSourceComponent()) == nullptr))
        return false;
    vl_CCollection* collection = box->GetCollection();
    auto* layout = dynamic_cast<vl_CGraphLayoutView*>(graph->GetLayoutView());
    if (layout == nullptr || layout->GetMainGraphView() == nullptr)
        return false;
    vl_CAttributeReference attribute;
    if (!NthAttribute(*collection, attributeIndex, attribute))
        return false;
    if (!HasFirstValue(*collection, attributeIndex))
        return false;
    // The attribute as the collection's drag carries it.
    vl_CAttributeFormat format;
    format.AddEntry(bdl_CComponentReference(box->GetComponent()), attribute);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    format.Write(stream);
    qel_SDragSourceRecord record;
    InitDragSourceRecord(record, 1);
    record.component = box->GetComponent()->GetOwner()->GetOwnerID();
    const auto recordBytes = record.ToBytes();
    CItemsDrag drag({{{qel_FourChar("DCar"), std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                      {qel_FourChar("Qdrg"), std::string(recordBytes.begin(), recordBytes.end())}}});
    vl_CGraphView& view = *layout->GetMainGraphView();
    const qel_CView* target = nullptr;
    if (placement == 2)
        target = view.GetPlotWrapper();
    else
        target = view.GetAxisWrapper(placement);
    if (target == nullptr)
        return false;
    const qel_CPoint point = target->GetFrameInCanvas().GetCenter();
    Commanding();
    const int32_t changes = mDocument.GetDocument().GetUndoHistory().GetChangeCount();
    // The drop's keys are its own, held through the drop and let go after it.
    HoldModifiers(modifiers);
    bool dropped = false;
    {
        CUnaskedWatch watch("a drop");
        graph->GetDropHandler()->DragEnter(drag, point);
        dropped = graph->GetDropHandler()->Drop(drag, point);
        QApplication::processEvents();
    }
    HoldModifiers(Qt::NoModifier);
    if (!dropped || mDocument.GetDocument().GetUndoHistory().GetChangeCount() == changes)
        return false;
    static const char* const kPlaces[] = {"horizontal axis", "vertical axis", "legend"};
    std::string keys;
    if (modifiers.testFlag(Qt::ShiftModifier))
        keys += " Shift";
    if (modifiers.testFlag(Qt::ControlModifier))
        keys += " Ctrl";
    if (modifiers.testFlag(Qt::AltModifier))
        keys += " Alt";
    Note("drop " + attribute.GetName() + " of " + FrameName(*box) + " on the " + kPlaces[placement] + " of " +
         FrameName(*graph) + (keys.empty() ? "" : " with" + keys + " held"));
    return true;
}

bool CPageCommandDriver::Resize()
{
    std::vector<bdl_CComponentFrame*> frames = FramesOf<bdl_CComponentFrame>(mDocument);
    if (frames.empty())
        return false;
    const bdl_CComponentFrame* frame = frames[static_cast<size_t>(Draw(0, static_cast<int>(frames.size()) - 1))];
    const double width = Draw(10, 90) * 5;
    const double height = Draw(6, 70) * 5;
    return ResizeFrameOf(frame->GetComponentReference().GetComponentID(), width, height);
}

bool CPageCommandDriver::ResizeFrameOf(uint32_t componentID, double width, double height)
{
    bdl_COverlapFrameContainer& page = ContentOf(mDocument).GetPage();
    bdl_CComponentFrame* frame = FrameOfComponent<bdl_CComponentFrame>(mDocument, componentID);
    if (frame == nullptr)
        return false;
    QWidget& window = mDocument.GetFrame()->GetView().GetPage();
    const qel_CRect r = frame->GetFrameInCanvas();
    const QPointF bar(r.left + 8, r.top - 7);
    const QPointF corner(r.right + 3, r.bottom + 3);
    const QPointF to(r.left + width, r.top + height);
    if (!CanClickBarOf(mDocument, *frame, bar) || !CanClickBarOf(mDocument, *frame, corner) ||
        !window.rect().contains(corner.toPoint()) || !window.rect().contains(to.toPoint()))
        return false;
    page.ClearTarget();
    Click(window, bar);
    if (page.GetSelection().size() != 1 || page.GetSelection().front() != frame)
        return false;
    Commanding();
    const int32_t changes = mDocument.GetDocument().GetUndoHistory().GetChangeCount();
    Drag(window, corner, to);
    if (mDocument.GetDocument().GetUndoHistory().GetChangeCount() == changes)
        return false;
    const qel_CRect now = frame->GetFrameInCanvas();
    Note("resize " + FrameName(*frame) + " from " + std::to_string(int(r.GetWidth())) + "x" +
         std::to_string(int(r.GetHeight())) + " to " + std::to_string(int(now.GetWidth())) + "x" +
         std::to_string(int(now.GetHeight())));
    return true;
}

bool CPageCommandDriver::TypeIntoCell(uint32_t tableID, int32_t column, int32_t row, const std::string& text)
{
    vl_CTableFrame* table = nullptr;
    for (vl_CTableFrame* frame : TablesWithSource(mDocument))
        if (frame->GetComponentReference().GetComponentID() == tableID)
            table = frame;
    if (table == nullptr)
        return false;
    const qel_CTableView& body = *table->GetTableView()->GetBodyView();
    const qel_STableCell cell(column, row);
    if (!CanClickCell(mDocument, *table, body, cell))
        return false;
    QWidget& window = mDocument.GetFrame()->GetView().GetPage();
    Click(window, CellCenter(body, cell));
    Commanding();
    Type(window, text);
    EndTyping(window);
    Note("type " + text + " into " + FrameName(*table) + " cell " + std::to_string(cell.column) + "," +
         std::to_string(cell.row));
    return true;
}

bool CPageCommandDriver::ChooseInFrameMenu(uint32_t componentID, const std::string& item)
{
    bdl_CComponentFrame* frame = FrameOfComponent<bdl_CComponentFrame>(mDocument, componentID);
    if (frame == nullptr || frame->IsCollapsed())
        return false;
    // A collection box's menu is its cases' area's, clicked where no case icon lies.
    QPointF at = Center(frame->GetFrameInCanvas());
    if (auto* box = dynamic_cast<vl_CCollectionFrame*>(frame); box != nullptr && box->GetCorralView() != nullptr) {
        const qel_CRect corral = box->GetCorralView()->GetFrameInCanvas();
        at = QPointF(corral.left + 20, corral.bottom - 10);
    }
    QWidget& window = mDocument.GetFrame()->GetView().GetPage();
    if (!window.rect().contains(at.toPoint()) ||
        ContentOf(mDocument).GetPage().FindFrameAtWindowPoint(qel_CPoint(at.x(), at.y())) != frame)
        return false;
    Commanding();
    const int32_t changes = mDocument.GetDocument().GetUndoHistory().GetChangeCount();
    if (!ChooseInContextMenu(window, at.toPoint(), QString::fromStdString(item)))
        return false;
    QApplication::processEvents();
    if (mDocument.GetDocument().GetUndoHistory().GetChangeCount() == changes)
        return false;
    Note(item + " from the menu of " + FrameName(*frame));
    return true;
}
