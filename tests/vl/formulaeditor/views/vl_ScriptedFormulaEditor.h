// A formula editor for tests: it plays a script of what the user does in the editor window
// (type a formula, Apply, OK, Cancel) through the same window logic as the program's.
#pragma once

#include "qel_CString.h"
#include "qel_UServices.h"
#include "vl_CFormula.h"
#include "vl_CFormulaEditWindow.h"
#include "vl_MFormulaEditorService.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

// Installed as the formula editor while it lives. Each run takes steps from the front of
// script until its window closes (OK accepted or Cancel); a refused Type, Apply or OK keeps
// the window open, as the real window does, and its message is recorded as the stop alert
// the window would show. A run whose script ends with the window still open throws
// std::logic_error: the test forgot a step. Steps left over stay for the next run.
//
//     CScriptedFormulaEditor editor;
//     editor.script = {Step::Type("mean(x)"), Step::Apply(), Step::Cancel()};
//     handler.EditFormula();
//     EXPECT_EQ(editor.runs.at(0).title, "Formula for x");
class CScriptedFormulaEditor : public vl_MFormulaEditorService {
public:
    struct Step {
        enum class EKind { kType, kApply, kOK, kCancel };
        EKind kind;
        std::string text;

        // Replaces the whole formula by the text (its text form, or as typed: "2*x").
        static Step Type(std::string text) { return {EKind::kType, std::move(text)}; }
        static Step Apply() { return {EKind::kApply, {}}; }
        static Step OK() { return {EKind::kOK, {}}; }
        static Step Cancel() { return {EKind::kCancel, {}}; }
    };

    // What one run was given and how it ended.
    struct SRun {
        qel_CHostWindow* owner = nullptr;
        std::string title;
        std::string prompt;
        // The formula's text form when the window opened.
        std::string openedText;
        bool hadReceiver = false;
        bool hadValidator = false;
        bool applyCloses = false;
        bool accepted = false;
    };

    bool RunFormulaEditor(qel_CHostWindow* owner, vl_CFormula& formula, const qel_CString& title,
                          const qel_CString& prompt, qel_MReceiver* receiver,
                          vl_CFormulaEditWindow::CFormulaValidator* validator, bool applyCloses) override
    {
        SRun& run = runs.emplace_back();
        run.owner = owner;
        run.title = title;
        run.prompt = prompt;
        run.openedText = formula.GetText();
        run.hadReceiver = receiver != nullptr;
        run.hadValidator = validator != nullptr;
        run.applyCloses = applyCloses;

        vl_CFormulaEditWindow window(formula, title, prompt, validator, applyCloses);
        if (receiver != nullptr)
            receiver->ListenTo(&window, vl_CFormulaEditWindow::kAppliedCode);
        while (window.GetOutcome() == vl_CFormulaEditWindow::EOutcome::kOpen) {
            if (script.empty())
                throw std::logic_error("The editor's script ended with the window open.");
            const Step step = script.front();
            script.pop_front();
            qel_CString message;
            bool taken = true;
            switch (step.kind) {
            case Step::EKind::kType: taken = window.SetFormulaText(step.text, message); break;
            case Step::EKind::kApply: taken = window.DoApply(message); break;
            case Step::EKind::kOK: taken = window.DoOK(message); break;
            case Step::EKind::kCancel: window.DoCancel(); break;
            }
            if (!taken)
                refusals.push_back(message);
        }
        run.accepted = window.Finish(formula);
        return run.accepted;
    }

    std::deque<Step> script;
    std::vector<SRun> runs;
    // The messages of the stop alerts the window showed, in order.
    std::vector<std::string> refusals;

private:
    qel_StInstalled<vl_MFormulaEditorService> mInstalled{this};
};
