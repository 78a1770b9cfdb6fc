// CPageCommandDriver: random page commands on an open document of the running program,
// made the way the user makes them, then undone and redone against the saved bytes.
#pragma once

#include "qel_FourCharCode.h"

#include <qnamespace.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

class CVelmoraApp;
class CVelmoraDoc;
class QTimer;
class QWidget;

// Runs the action once the next modal dialog is up (the dialog's own loop runs it). The
// timer that waits for it, deleting itself once it ran; deleting it sooner cancels.
QTimer* WhenModal(std::function<void(QWidget&)> action);

// Works on the active document window of a started program (the real application object,
// headless or under a display): each step picks a page command from the seeded generator
// and makes it with the tool shelf, clicks and drags on the frames, typing in case table
// cells, context menus and the menu bar, answering the dialogs a command asks. Undo and
// redo go through the keyboard shortcuts of the page. The program's own alerts are left to
// whatever presenter the caller installed. Main thread; the document must stay open while
// the driver works on it.
class CPageCommandDriver {
public:
    // The kinds of step, each a command the user reaches from the page.
    enum class EStep {
        // A collection, case table, graph, summary table or text box from the tool shelf.
        kNewComponent,
        // A slider, meter (showing the first source its tool offers), estimate, test or model
        // from the tool shelf.
        kNewOtherComponent,
        kClear,
        kMove,
        kCollapse,
        kValueEdit,
        // A number with a unit, or at an end of the range, typed into a cell.
        kUnitValueEdit,
        kNewCases,
        kDeleteCases,
        kFormula,
        kNewAttribute,
        kAssignAxis,
        // An attribute of a collection on the page dropped on a graph's plot area, which
        // makes it the legend's.
        kAssignLegend,
        // A frame's size changed by dragging its size box (the bottom-right corner of its
        // outline), as the frame trackers record it.
        kResize,
    };
    // Every kind of step; each undoes and redoes to its bytes, among any others (what the
    // steps pass over is said at each: a frame of the page that a click cannot reach, a
    // graph whose collection was deleted, a box never folded since it was read or made).
    static std::vector<EStep> AllSteps();
    // The steps of the shipped samples' first seeded runs, kept as they were so that those
    // seeds make what they always made: new components of the collection, table, graph,
    // summary and text tools, clears, moves, new attributes, axis drops, typed values and
    // formulas. The typing steps are also made among themselves (TypingSteps).
    static std::vector<EStep> ExactSteps();
    // New and deleted cases (one case, several, every case) among the exact steps that
    // work on the sample's own components: moves, new attributes, typed values and
    // formulas.
    static std::vector<EStep> CaseSteps();
    // The exact steps with new and deleted cases among them: cases put back by an undo
    // meet graphs whose axes were assigned, new components and clears.
    static std::vector<EStep> MixedSteps();
    // Typed values and formulas.
    static std::vector<EStep> TypingSteps();
    static std::string StepName(EStep step);

    CPageCommandDriver(CVelmoraApp& app, CVelmoraDoc& document, uint32_t seed);

    // Makes one step of the kind (its target and values drawn from the generator); false
    // when the page offers nothing for it (no table to type in, say). The log gets a line
    // per step made.
    // A menu or dialog that comes up under the step and that nothing of the step answers
    // is closed: the step then counts as not made, and GetUnasked says what it was.
    bool Make(EStep step);
    // A click at the point of the page's window (its coordinates); false when a menu or
    // dialog came up that nothing answered (closed again, noted in GetUnasked and the log).
    bool ClickAt(double x, double y);
    // What came up under the steps, the clicks and the undo and redo keys with nothing to
    // answer it, one line each, naming the step: closed, so that the run never waits on it.
    const std::vector<std::string>& GetUnasked() const { return mUnasked; }
    // The steps made on the frame of the component of the id: Edit > Delete after a
    // marquee selected it, and a drag by its bar; false when the page cannot do it.
    bool ClearFrameOf(uint32_t componentID);
    // Edit > Delete after a marquee drawn from an empty spot of the page selected the
    // frames of the components of the ids and no others; false when no such marquee is
    // found on the visible page.
    bool ClearFramesOf(const std::vector<uint32_t>& componentIDs);
    // The tool of the code (a four-character code of the tool shelf) placed at the page
    // point; false when the shelf has no such tool.
    bool NewComponentWith(qel_FourCC tool, double x, double y);
    bool MoveFrameOf(uint32_t componentID, double dx, double dy);
    // Deletes cases from the context menu of the rows of the case table of the component of
    // the id, as the user does: the first of the rows clicked, the others added with Ctrl
    // held; with no rows, every case, chosen by Select All Cases. False when the table is
    // not on the page, a row is not shown whole in the window, or the menu offers no such
    // item.
    bool DeleteCasesOf(uint32_t tableID, const std::vector<int32_t>& rows);
    // The frame of the component chosen by its bar, then dragged by the bottom-right corner
    // of its outline (its size box) to make it width by height, as the resize tracker snaps
    // and limits the size; false when the bar or the corner is covered or out of the
    // window, or the frame kept its size.
    bool ResizeFrameOf(uint32_t componentID, double width, double height);
    // The attribute at the index of the collection of the box, as the box's drag carries
    // it, dropped on the graph's horizontal axis (placement 0), vertical axis (1) or plot
    // area (2, which places it in the legend), with the modifier keys held through the drop
    // (none unless given) and let go after it; false when the graph takes no such drop.
    bool DropAttributeOn(uint32_t boxID, int32_t attributeIndex, uint32_t graphID, int32_t placement,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks the body cell of the case table of the component and types the text (letters,
    // digits, spaces and '.', '-', '+', '*'), ended by Return; false when the cell is not
    // where a click reaches it.
    bool TypeIntoCell(uint32_t tableID, int32_t column, int32_t row, const std::string& text);
    // Types the formula into the formula cell of the column of the case table of the
    // component (the nearest column in sight when it is not), showing the formula row
    // first where it is hidden (Table > Show Formulas, a command of its own); false when
    // the typing recorded nothing or no column is in sight.
    bool FormulaFor(uint32_t tableID, int32_t column, const std::string& formula);
    // Right-clicks the face of the frame of the component and chooses the item of its
    // context menu ("submenu/item" for one in a submenu); false when the face is covered or
    // the menu has no such enabled item.
    bool ChooseInFrameMenu(uint32_t componentID, const std::string& item);

    // On Plant Heights, as opened (its collection box, case table and graph), makes by the
    // page's commands a page that holds every kind of component: Plants' box opened, a
    // scrambled copy and a sample of Plants from its menu, a new collection, a second
    // graph showing the scrambled copy (an attribute on each axis and the legend), a
    // summary table, an estimate, a test, a model, a slider, a meter and a text box, the
    // new frames sized to share the window. False when a step could not be made (the log
    // says which).
    bool MakeEveryKind();

    // Makes steps of the given kinds (all when empty) until count were made (a kind the
    // page cannot serve now is passed over), at most count * 20 tries.
    int MakeRandom(int count, const std::vector<EStep>& kinds = {});

    // Undoes (redoes) by the shortcut until the history has nothing left to undo (redo),
    // at most limit times; the number of steps taken.
    int UndoAll(int limit = 1000);
    int RedoAll(int limit = 1000);

    // The document as its file holds it, without window bounds, with the components'
    // next-id counter written as 0: undo may leave an id counted.
    std::vector<uint8_t> Bytes() const;

    const std::vector<std::string>& GetLog() const { return mLog; }

    // Makes count random steps of the kinds (all when empty), undoes them all, one by one,
    // and compares the bytes after the undo of each step with those right before its
    // command, then redoes them all and compares the bytes after the redo of each with
    // those right after it; at the end of the undoing, the opened bytes, and of the
    // redoing, the last. Before each comparison the frames are put back in the stacking
    // they had then (a click that chose a target brought its frame to the front, which no
    // command records). Empty when all agree, else the first difference, with the steps
    // made; GetComparedSteps and GetExactSteps count what the last call compared. A menu or
    // dialog that nothing answered ends the run there, with the step named (GetUnasked).
    std::string MakeUndoAndRedo(int count, const std::vector<EStep>& kinds = {});
    // The steps of the last MakeUndoAndRedo that recorded a command (each compared after its
    // undo and its redo), and those of them whose undo and redo both gave their bytes.
    int GetComparedSteps() const { return mCompared; }
    int GetExactSteps() const { return mExact; }

    // The bytes as they were right before the last step's command, after the clicks that
    // chose its target (a click brings a frame to the front, which no undo takes back).
    const std::vector<uint8_t>& GetBytesBeforeCommand() const { return mBeforeCommand; }

    // The components of the page's frames, back to front; Restack brings the frames of
    // the components to the front in that order, as clicks on them would.
    std::vector<uint32_t> GetStacking() const;
    void Restack(const std::vector<uint32_t>& stacking);

    // The first offset at which two byte strings differ, with a few bytes of each around
    // it, as text; empty when they are equal.
    static std::string DescribeDifference(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual);

private:
    bool MakeStep(EStep step);
    // Notes what the watch closed from the index on under the name, moving the index past
    // it; true when there was any.
    bool NoteUnasked(const std::string& what, size_t& closed);
    bool NewComponent(bool exact);
    bool Clear();
    bool Move();
    bool Collapse();
    // A value typed into a cell; with units, a number with a unit or at an end of the range.
    bool ValueEdit(bool units);
    bool NewCases();
    bool DeleteCases();
    bool Formula();
    bool NewAttribute();
    // An attribute of a collection on the page dropped on an axis of a graph, or on its
    // plot area for its legend.
    bool AssignAxis(bool legend);
    bool Resize();

    int Draw(int low, int high);
    // Called by each step once its target is chosen, right before its command.
    void Commanding();
    // Selects the frame (with those a marquee over it meets) by a marquee drawn from an
    // empty spot of the page; false when none is found.
    bool SelectByMarquee(const void* frame);
    // Edit > Delete of the page's selection, noted with the names of the frames.
    bool DeleteSelection();
    void Note(const std::string& line) { mLog.push_back(line); }

    CVelmoraApp& mApp;
    CVelmoraDoc& mDocument;
    std::mt19937 mRandom;
    std::vector<std::string> mLog;
    std::vector<std::string> mUnasked;
    std::vector<uint8_t> mBeforeCommand;
    std::vector<uint32_t> mStackingBeforeCommand;
    int32_t mPositionBeforeCommand = 0;
    int mCompared = 0;
    int mExact = 0;
};
