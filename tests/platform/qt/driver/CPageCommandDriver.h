// CPageCommandDriver: random page commands on an open document of the running program,
// made the way the user makes them, then undone and redone against the saved bytes.
#pragma once

#include "qel_FourCharCode.h"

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
        // A slider, meter, estimate, test or model from the tool shelf.
        kNewOtherComponent,
        kClear,
        kMove,
        kCollapse,
        kValueEdit,
        kNewCases,
        kDeleteCases,
        kFormula,
        kNewAttribute,
        kAssignAxis,
    };
    static std::vector<EStep> AllSteps();
    // The steps whose undo and redo give the bytes back, which the test and the long run
    // make; the move and axis steps there pass over what follows. The typing steps are
    // also made among themselves (TypingSteps). A formula given to an attribute just
    // added, then undone, still loses the case table's attribute selection (seen once in
    // five seeds of each sample, step by step).
    // The others still leave the page changed after their undo or redo among other steps (a new
    // component of any tool, and a box sized by its size box, are exact on their own): runs
    // with a new slider, test or estimate are redone to other bytes. A slider moved by its bar changes size, a collapsed
    // box moved by its face takes a place that later undone steps change back, and an attribute
    // without values dropped on an axis is redone to other bytes.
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
    bool Make(EStep step);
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

    // Makes count random steps of the kinds (all when empty), undoes them all and compares
    // the bytes with those before, then redoes them all and compares with those after,
    // putting the frames back in their stacking first each time (a click that chose a
    // target brought its frame to the front, which no command records). Empty when both
    // agree, else the first difference, with the steps made.
    std::string MakeUndoAndRedo(int count, const std::vector<EStep>& kinds = {});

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
    bool NewComponent(bool exact);
    bool Clear();
    bool Move();
    bool Collapse();
    bool ValueEdit();
    bool NewCases();
    bool DeleteCases();
    bool Formula();
    bool NewAttribute();
    bool AssignAxis();

    int Draw(int low, int high);
    // Called by each step once its target is chosen, right before its command.
    void Commanding() { mBeforeCommand = Bytes(); }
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
    std::vector<uint8_t> mBeforeCommand;
};
