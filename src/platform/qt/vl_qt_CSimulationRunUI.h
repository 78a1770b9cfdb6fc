// vl_qt_CSimulationRunUI: what a simulation run shows while it works on the main thread:
// the busy cursor, the "Collecting Measures" progress window, the animation's frames on
// the screen, and the user's Escape and Stop.
#pragma once

#include "vl_CCollectionOrigin.h"
#include "vl_CSimAnimController.h"
#include "vl_MSimulationRunUI.h"

#include <QObject>

#include <cstdint>
#include <memory>

class qel_qt_CCursorServices;

// A run works from its start to its end on the main thread (a measures run re-runs its
// source inside every item), and the program's windows stay alive meanwhile. From the
// first SetBusy(true) to the matching SetBusy(false):
// - the busy cursor (framework cursor 4) shows over every window;
// - the run's pauses let the event loop turn: the animation's frame waits (Wait, the
//   installed animation pacer), the progress window's steps and the cancel checks
//   (IsCancelRequested, the installed cancel check, at most every kPumpIntervalMs). The
//   icons, the progress window and whatever was drawn reach the screen, Escape and
//   Ctrl+Period reach the cancel latch (qel_UUserCancel) and the progress window answers
//   its Stop;
// - what the user clicks or types anywhere but in the progress window is dropped, so that
//   nothing of it is carried out, then or after the run (a cancel key is noted first);
//   windows do not close; the idle tasks and the deferred calls wait for the end;
// - the framework's windows draw only in the animation's frame waits, which come between
//   a run's items: a progress step or a cancel check may come in the middle of a change
//   batch whose receivers have not caught up, and the screen then shows what was drawn
//   last.
// At the end the input that came meanwhile is dropped too, and a cancel key noted during
// the run is forgotten, so that it cannot stop the next run.
//
// The application makes one after its QApplication and installs it as the run UI, the
// animation pacer and the cancel check. Main thread only.
class vl_qt_CSimulationRunUI : public QObject,
                               public vl_MSimulationRunUI,
                               public vl_MAnimationPacer,
                               public vl_MCancelRequestCheck {
public:
    // The progress window's object name, and its Stop button's.
    static constexpr const char* kProgressWindowName = "simulationProgress";
    static constexpr const char* kStopButtonName = "stop";
    // The least time between two turns of the event loop outside the frame waits.
    static constexpr int kPumpIntervalMs = 50;

    // The cursor services show the busy cursor and give the previous one back.
    explicit vl_qt_CSimulationRunUI(qel_qt_CCursorServices& cursors);
    ~vl_qt_CSimulationRunUI() override;
    vl_qt_CSimulationRunUI(const vl_qt_CSimulationRunUI&) = delete;
    vl_qt_CSimulationRunUI& operator=(const vl_qt_CSimulationRunUI&) = delete;

    // --- vl_MSimulationRunUI
    void SetBusy(bool busy) override;
    // A window over the active one, titled title, with a bar from 0 to steps (at least 0)
    // and a Stop button; Escape or closing the window stops too. Shown at once.
    std::unique_ptr<vl_MSimulationProgress> OpenProgress(const qel_CString& title, int32_t steps) override;

    // --- vl_MAnimationPacer
    // During a run, turns the event loop for the milliseconds, with the windows drawing;
    // outside one, sleeps.
    void Wait(double milliseconds) override;

    // --- vl_MCancelRequestCheck
    // During a run first turns the event loop (when kPumpIntervalMs have passed since it
    // last turned); then takes the cancel latch (qel_UUserCancel::CheckUserCancel).
    bool IsCancelRequested() override;

    bool IsRunning() const;
    // During a run: handles the events that are waiting, without the windows drawing.
    void Pump();
    // Pump, when kPumpIntervalMs have passed since the event loop last turned.
    void PumpWhenDue();

protected:
    // Drops the user's input outside the progress window during a run.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CProgress;
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
