#include "CommandTestSupport.h"

#include "qel_EditMenuTestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string_view>

namespace {

std::array<std::string_view, 29> MakeCommandTexts()
{
    // Missing items are empty texts, as the compiled tables have them.
    std::array<std::string_view, 29> items;
    items.fill("");
    items[0] = "&Undo Alpha";
    items[1] = "&Redo Alpha";
    items[2] = "&Undo Move <1>";
    items[3] = "&Redo Move <1>";
    items[5] = "&Redo Only";
    items[27] = "&Undo Kind 7166";
    items[28] = "&Redo Kind 7166";
    return items;
}

const std::array<std::string_view, 29> kCommandTexts = MakeCommandTexts();

const std::array<qel_SStringListTable, 2> kLists = {{
    {kUndoTextList, kUndoTexts},
    {900, kCommandTexts},
}};

std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty())
            joined += separator;
        joined += part;
    }
    return joined;
}

// Splits "A!ur" into the name and the failing steps.
int TakeFailures(std::string& name)
{
    const size_t bang = name.find('!');
    if (bang == std::string::npos)
        return CTestCommand::kNone;
    int failing = CTestCommand::kNone;
    for (char step : name.substr(bang + 1)) {
        switch (step) {
        case 'd': failing |= CTestCommand::kDo; break;
        case 'u': failing |= CTestCommand::kUndo; break;
        case 'r': failing |= CTestCommand::kRedo; break;
        case 'f': failing |= CTestCommand::kFinish; break;
        default: ADD_FAILURE() << "unknown failing step " << step;
        }
    }
    name.erase(bang);
    return failing;
}

qel_CString UndoText(const std::string& name) { return qel_CString("&Undo " + name); }
qel_CString RedoText(const std::string& name) { return qel_CString("&Redo " + name); }

} // namespace

CTestStrings::CTestStrings()
    : mFile(kLists, {}), mPrevious(qel_CResourceFile::Install(&mFile))
{
}

CTestStrings::~CTestStrings() { qel_CResourceFile::Install(mPrevious); }

void CTestTarget::MarkChanged()
{
    ++touches;
    qel_MCommandOwner::MarkChanged();
}

void CTestTarget::ExpectEachCommandEndedOnce() const
{
    const auto count = [&](const std::string& prefix) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& entry) {
            return entry.rfind(prefix, 0) == 0;
        });
    };
    for (const std::string& entry : log) {
        if (entry.rfind("new ", 0) != 0)
            continue;
        const std::string name = entry.substr(4);
        EXPECT_EQ(count("finish " + name + " "), 1) << name << " in " << Log();
        EXPECT_EQ(std::count(log.begin(), log.end(), "delete " + name), 1) << name << " in " << Log();
    }
}

std::string CTestTarget::Model() const { return Join(applied, " "); }
std::string CTestTarget::Log() const { return Join(log, ", "); }

int CTestCommand::sLive = 0;

CTestCommand::CTestCommand(CTestTarget& target, std::string name, bool undoable,
                           bool changesTarget, int failing)
    : qel_CCommand(&target, kUndoSingleAction, undoable, changesTarget),
      mTarget(target), mName(std::move(name)), mFailing(failing)
{
    ++sLive;
    mTarget.log.push_back("new " + mName);
    SetUndoRedoTexts(UndoText(mName), RedoText(mName));
}

CTestCommand::~CTestCommand()
{
    --sLive;
    mTarget.log.push_back("delete " + mName);
}

void CTestCommand::Fail(EStep step, const char* what) const
{
    if ((mFailing & step) != 0)
        throw XTestFailure(std::string(what) + " " + mName + " failed");
}

void CTestCommand::Apply(const char* step)
{
    mTarget.busyInside.push_back(mTarget.GetUndoHistory().IsBusy());
    mTarget.undoingInside.push_back(mTarget.GetUndoHistory().IsUndoing());
    mTarget.log.push_back(std::string(step) + " " + mName);
}

void CTestCommand::DoIt()
{
    Fail(kDo, "do");
    Apply("do");
    mTarget.applied.push_back(mName);
}

void CTestCommand::RedoIt()
{
    Fail(kRedo, "redo");
    Apply("redo");
    mTarget.applied.push_back(mName);
}

void CTestCommand::UndoIt()
{
    Fail(kUndo, "undo");
    Apply("undo");
    auto found = std::find(mTarget.applied.rbegin(), mTarget.applied.rend(), mName);
    if (found == mTarget.applied.rend()) {
        ADD_FAILURE() << "undo of " << mName << ", which is not in effect";
        return;
    }
    mTarget.applied.erase(std::next(found).base());
}

void CTestCommand::Finish(bool isDone, bool wasUndone, bool wasRedone)
{
    std::ostringstream entry;
    entry << "finish " << mName << ' ' << isDone << ' ' << wasUndone << ' ' << wasRedone;
    mTarget.log.push_back(entry.str());
    Fail(kFinish, "finish");
}

void RunScript(CTestTarget& target, const std::string& script)
{
    qel_CUndoHistory& history = target.GetUndoHistory();
    std::istringstream tokens(script);
    std::string token;
    while (tokens >> token) {
        if (token == "u") {
            history.Undo();
        } else if (token == "r") {
            history.Redo();
        } else if (token == "[") {
            history.BeginGroup(&target);
        } else if (token == "]") {
            history.EndGroup(&target, qel_CString(), qel_CString());
        } else if (token[0] == ']') {
            const std::string name = token.substr(1);
            history.EndGroup(&target, UndoText(name), RedoText(name));
        } else if (token == "x") {
            history.RollBackGroup();
        } else if (token == "m") {
            history.AddMark();
        } else if (token == "M") {
            history.RemoveLastMark();
        } else if (token == "c") {
            history.Clear();
        } else if (token.rfind("s:", 0) == 0) {
            std::string name = token.substr(2);
            const int failing = TakeFailures(name);
            (new CTestCommand(target, name, true, true, failing))->DoAsSideEffect(true);
        } else if (token.rfind("n:", 0) == 0) {
            std::string name = token.substr(2);
            const int failing = TakeFailures(name);
            (new CTestCommand(target, name, false, true, failing))->Do(true);
        } else {
            std::string name = token;
            const int failing = TakeFailures(name);
            (new CTestCommand(target, name, true, true, failing))->Do(true);
        }
    }
}

void CCommandFixture::RestartTarget()
{
    target->DropHistory();
    target->ExpectEachCommandEndedOnce();
    target = std::make_unique<CTestTarget>();
}

void CCommandFixture::TearDown()
{
    target->DropHistory();
    target->ExpectEachCommandEndedOnce();
    target.reset();
    EXPECT_EQ(CTestCommand::LiveCount(), 0);
}
