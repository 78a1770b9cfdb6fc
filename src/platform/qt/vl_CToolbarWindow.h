// vl_CToolbarWindow: the tool shelf across the top of the main window.
#pragma once

#include "qel_FourCharCode.h"

#include <QToolBar>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;

// A row of toggle buttons, one per kind of component that can be placed on the page,
// grouped by separators, after the pointer tool 'tfpb' (the resting tool). At most one
// tool is current; choosing a button arms its tool (choosing the armed one again returns
// to the pointer) and the tool listeners are told. The statistics tools (estimate, test,
// model) and their separator show only while the preference 'STTb' is on; the shelf
// follows the preferences' 'apcf' notice, and an armed tool that goes away is put down.
// Main thread.
class vl_CToolbarWindow : public QToolBar {
public:
    static constexpr qel_FourCC kPointerTool = qel_FourChar("tfpb");
    static constexpr qel_FourCC kMeterTool = qel_FourChar("tfme");

    // One tool: its code, the class of the component it makes, the default size of the
    // new frame, the button's caption and its status-bar prompt.
    struct STool {
        qel_FourCC tool;
        qel_FourCC componentClass;
        double width;
        double height;
        const char* label;
        const char* prompt;
    };
    // The standard tools in shelf order; a tool code of 0 is a separator.
    static const std::vector<STool>& GetStandardTools();

    explicit vl_CToolbarWindow(QWidget* parent = nullptr);
    ~vl_CToolbarWindow() override;

    qel_FourCC GetCurrentTool() const { return mCurrent; }
    // The entry of the current tool; null for the pointer.
    const STool* GetCurrentToolEntry() const;
    // Makes the tool current (an unknown code selects the pointer); toolChanged follows
    // only when the current tool changes.
    void SelectTool(qel_FourCC tool);
    // The button of the tool; null when the shelf has none.
    QAction* GetToolAction(qel_FourCC tool) const;
    // Before the Meter tool is armed: asks the meter creator helper, which alerts when no
    // meter source is installed and otherwise offers the available sources in a menu at the
    // tool. True when a meter is to be made (the chosen source is then the current one).
    bool ChooseMeterSource();

    // Called after the current tool changed, with the new tool, until removed with the
    // number answered here.
    int AddToolListener(std::function<void(qel_FourCC)> listener);
    void RemoveToolListener(int id);
    // Shows or hides the statistics tools (as the preference does).
    void ShowStatisticsTools(bool show);

    // Called with the prompt of the button under the mouse.
    void SetPromptListener(std::function<void(const QString&)> listener) { mPromptListener = std::move(listener); }

private:
    struct SButton {
        qel_FourCC tool;
        QAction* action;
    };
    class CPreferencesListener;

    std::vector<SButton> mButtons;
    // The separator after the statistics tools.
    QAction* mStatisticsSeparator = nullptr;
    std::unique_ptr<CPreferencesListener> mPreferencesListener;
    std::map<int, std::function<void(qel_FourCC)>> mListeners;
    int mNextListener = 1;
    std::function<void(const QString&)> mPromptListener;
    qel_FourCC mCurrent = kPointerTool;
};
