// Samples: drawing with and without replacement, the stop modes, the notifications of
// animated and plain runs, cancelling, and the settings that survive a document.
#include "vl_CSamplerModel.h"

#include "vl_SimulationLayerTestSupport.h"

#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionContent.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CSimulationSpec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

class VlSamplerModel : public vl_CSimulationLayerTest {
protected:
    void SetUp() override
    {
        vl_CSimulationLayerTest::SetUp();
        source = &AddCollection("Dice", Range(10));
        model = &Derive<vl_CSamplerModel>(*source);
        model->SetAnimate(false);
    }
    vl_CCollection& Sample() { return Destination(*model); }

    vl_CCollectionComponent* source = nullptr;
    vl_CSamplerModel* model = nullptr;
};

} // namespace

// Twelve draws from ten cases: without replacement each source case once and the count
// lowered to ten with 'NCch'; with replacement twelve cases and the count kept.
TEST_F(VlSamplerModel, DrawsWithAndWithoutReplacement)
{
    struct SRow {
        const char* name;
        bool withReplacement;
        int32_t cases;
        int32_t countAfter;
        std::vector<std::string> modelNotices;
    };
    const SRow rows[] = {
        {"without replacement", false, 10, 10, {"NCch"}},
        {"with replacement", true, 12, 12, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        model->SetCount(12);
        model->SetWithReplacement(row.withReplacement);
        vl_CNotificationRecorder notices(model, {"NCch"});
        model->Regenerate(0, 0, true);
        EXPECT_EQ(Sample().GetCaseCount(), row.cases);
        EXPECT_EQ(model->GetCount(), row.countAfter);
        EXPECT_EQ(notices.log, row.modelNotices);
        const std::vector<double> drawn = Column(Sample());
        for (double x : drawn)
            EXPECT_TRUE(x >= 1 && x <= 10 && x == static_cast<int>(x)) << x;
        if (!row.withReplacement) {
            std::vector<double> sorted = drawn;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, Range(10));
        }
    }
}

// A fixed seed gives the same sample; the next draws give another, and a sample never
// changes its source.
TEST_F(VlSamplerModel, SeededRunsRepeat)
{
    model->SetCount(50);
    vl_CRandomGenerator::Get().Seed(77, 88);
    model->Regenerate(0, 0, true);
    const std::vector<double> first = Column(Sample());
    model->Regenerate(0, 0, true);
    const std::vector<double> second = Column(Sample());
    vl_CRandomGenerator::Get().Seed(77, 88);
    model->Regenerate(0, 0, true);
    EXPECT_EQ(Column(Sample()), first);
    EXPECT_NE(second, first);
    EXPECT_EQ(first.size(), 50u);
    EXPECT_EQ(Column(Cases(*source)), Range(10));
    // Fifty draws of ten values with replacement reach most of them.
    EXPECT_GE(std::set<double>(first.begin(), first.end()).size(), 8u);
}

// Without replacement a count beyond a large source is lowered to 5000, and 5000 distinct
// cases are drawn.
TEST_F(VlSamplerModel, CountWithoutReplacementStopsAt5000)
{
    vl_CCollectionComponent& big = AddCollection("Big", Range(6000));
    vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(big);
    sampler.SetAnimate(false);
    sampler.SetWithReplacement(false);
    sampler.SetCount(7000);
    sampler.Regenerate(0, 0, true);
    EXPECT_EQ(sampler.GetCount(), 5000);
    const std::vector<double> drawn = Column(Destination(sampler));
    EXPECT_EQ(drawn.size(), 5000u);
    EXPECT_EQ(std::set<double>(drawn.begin(), drawn.end()).size(), 5000u);
}

// The stop modes: an empty condition ends after one case, mode 2 before the first; a
// condition ends at the first case that meets it; one that never comes true ends at the
// item limit (with replacement) or when the source is used up (without).
TEST_F(VlSamplerModel, StopsAsTheModeSays)
{
    struct SRow {
        const char* name;
        int32_t mode;
        const char* condition;
        bool withReplacement;
        int32_t cases;
    };
    const SRow rows[] = {
        {"empty condition", 1, "", true, 1},
        {"mode 2", 2, "", true, 0},
        {"never true, without replacement", 1, "x>100", false, 10},
        {"never true, with replacement", 1, "x>100", true, vl_CSimulationSpec::kConditionItemLimit},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        model->SetStopMode(row.mode);
        model->SetWithReplacement(row.withReplacement);
        vl_CFormula condition;
        condition.TypeTextClassic(row.condition);
        model->SetCondition(condition);
        model->Regenerate(0, 0, true);
        EXPECT_EQ(Sample().GetCaseCount(), row.cases);
    }
}

TEST_F(VlSamplerModel, StopsAtTheFirstCaseThatMeetsTheCondition)
{
    model->SetStopMode(vl_CSimulationSpec::kStopOnCondition);
    vl_CFormula condition;
    condition.TypeTextClassic("x=10");
    model->SetCondition(condition);
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        model->Regenerate(0, 0, true);
        const std::vector<double> drawn = Column(Sample());
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back(), 10);
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 10.0), 1);
    }
}

// Animated: 'sbeg', per case the append (its own small batch around 'Ccin'), 'Csch', the
// case's 'Ccvl' and 'sfch', then 'scom', with no batch around the run. Plain: one batch in
// which the appended cases are announced once.
TEST_F(VlSamplerModel, AnnouncesAnimatedAndPlainRuns)
{
    model->SetCount(3);
    {
        SCOPED_TRACE("animated");
        model->SetAnimate(true);
        vl_CRunRecorder run(model, Sample().AsNotifier());
        model->Regenerate(0, 0, true);
        std::vector<std::string> expected{"sbeg"};
        for (const char* i : {"0", "1", "2"}) {
            for (const std::string& entry : {std::string("NSbg"), "Ccin(" + std::string(i) + ",1)", std::string("NSen"),
                                             std::string("Csch"), "Ccvl(" + std::string(i) + ",1)",
                                             std::string("sfch")})
                expected.push_back(entry);
        }
        expected.push_back("scom");
        EXPECT_EQ(run.log, expected);
    }
    {
        SCOPED_TRACE("plain, the earlier cases replaced");
        model->SetAnimate(false);
        vl_CRunRecorder run(model, Sample().AsNotifier());
        model->Regenerate(0, 0, true);
        EXPECT_EQ(run.Without({"Ccvl"}),
                  (std::vector<std::string>{"Ccrm(0,3)", "NSbg", "Ccin(0,3)", "Csch", "NSen"}));
        EXPECT_EQ(Sample().GetCaseCount(), 3);
    }
}

// With "Replace existing cases" off, runs accumulate.
TEST_F(VlSamplerModel, AppendsWhenNotReplacing)
{
    model->SetCount(4);
    model->SetReplaceExistingCases(false);
    model->Regenerate(0, 0, true);
    model->Regenerate(0, 0, true);
    EXPECT_EQ(Sample().GetCaseCount(), 8);
}

// A run does nothing on a locked sample, without a source, and while one is going on.
TEST_F(VlSamplerModel, LockedOrSourcelessSamplesStayAsTheyAre)
{
    model->SetCount(4);
    model->Regenerate(0, 0, true);
    const std::vector<double> before = Column(Sample());
    Sample().SetLockFlags(vl_CCaseDataNode::kLockValues);
    model->Regenerate(0, 0, true);
    EXPECT_EQ(Column(Sample()), before);
    Sample().SetLockFlags(0);
    model->SetSourceComponent(bdl_CComponentReference());
    model->Regenerate(0, 0, true);
    EXPECT_EQ(Column(Sample()), before);
}

// The cancel keystroke ends a run between draws and keeps the cases drawn so far: a run
// that draws case by case (animated) looks before every draw, one that draws at once
// between blocks of draws, so a sample of one block is drawn whole; runs that keep the
// flag make nothing more until one resets it.
TEST_F(VlSamplerModel, CancellingKeepsWhatWasDrawn)
{
    constexpr int32_t kBlock = vl_CSamplerModel::kDrawsPerCancelLook;
    struct SRow {
        const char* name;
        bool animate;
        int32_t count;
        int pressedAt;
        int32_t kept;
        int looks;
    };
    // The key at the first look, at the look before the last, short block, and a sample
    // of one block (no look); between the draws of an animated run.
    const SRow rows[] = {
        {"at once, before the second block", false, 3 * kBlock + 5, 1, kBlock, 1},
        {"at once, before the last, short block", false, 3 * kBlock + 5, 3, 3 * kBlock, 3},
        {"at once, a sample of one block", false, kBlock, 1, kBlock, 0},
        {"case by case, at the fourth draw", true, 10, 4, 3, 4},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        model->SetReplaceExistingCases(true);
        model->SetAnimate(row.animate);
        model->SetCount(row.count);
        CCancelAfter key(row.pressedAt);
        {
            const qel_StInstalled<vl_MCancelRequestCheck> installed(&key);
            model->Regenerate(0, 0, true);
        }
        EXPECT_EQ(Sample().GetCaseCount(), row.kept);
        EXPECT_EQ(key.looked, row.looks);
        const bool cancelled = row.kept < row.count;
        EXPECT_EQ(vl_CCollectionOrigin::IsCancelled(), cancelled);
        model->SetReplaceExistingCases(false);
        model->Regenerate(0, 0, false);
        const int32_t afterKept = row.kept + (cancelled ? 0 : row.count);
        EXPECT_EQ(Sample().GetCaseCount(), afterKept);
        model->Regenerate(0, 0, true);
        EXPECT_EQ(Sample().GetCaseCount(), afterKept + row.count);
    }
}

// A one-case source of random values is run again before each draw: every drawn case
// holds a fresh value.
TEST_F(VlSamplerModel, ReRunsAOneCaseSourceBeforeEachDraw)
{
    vl_CCollectionComponent& coin = AddCollection("Coin", {0});
    vl_CollectionTest::SetAttributeFormula(Cases(coin), "r", "random()");
    vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(coin);
    sampler.SetAnimate(false);
    sampler.SetCount(20);
    sampler.Regenerate(0, 0, true);
    const std::vector<double> drawn = Column(Destination(sampler), "r");
    ASSERT_EQ(drawn.size(), 20u);
    EXPECT_EQ(std::set<double>(drawn.begin(), drawn.end()).size(), 20u);
    for (double r : drawn)
        EXPECT_TRUE(r >= 0 && r < 1) << r;
    vl_CAttributeReference r;
    ASSERT_TRUE(Destination(sampler).FindAttribute("r", r, false));
    EXPECT_FALSE(Destination(sampler).AttributeHasFormula(r)) << "a sample holds copied values";
}

// The sample takes its name from the source, and follows its renames.
TEST_F(VlSamplerModel, IsNamedAfterItsSource)
{
    qel_CString name;
    Sample().GetName(name);
    EXPECT_EQ(Text(name), "Sample of Dice");
    vl_CNotificationRecorder notices(model, {"Cnnc"});
    Cases(*source).SetName("Coins");
    Sample().GetName(name);
    EXPECT_EQ(Text(name), "Sample of Coins");
    EXPECT_EQ(notices.log, (std::vector<std::string>{"Cnnc"}));
    qel_CString text;
    model->GetRegenerateCommandText(text);
    EXPECT_EQ(Text(text), "Sample More Cases");
    model->GetPanelTitle(0, text);
    EXPECT_EQ(Text(text), "Sample");
    EXPECT_EQ(model->GetIconID(), vl_CSamplerModel::kEmptyIcon);
}

// A sample follows changes of its source only when the settings say so.
TEST_F(VlSamplerModel, RerunsOnSourceChangesOnlyWhenAsked)
{
    model->SetCount(5);
    vl_CAttributeReference x;
    Cases(*source).FindAttribute("x", x, false);
    Cases(*source).SetNumber(0, x, 1);
    EXPECT_EQ(Sample().GetCaseCount(), 0);
    model->SetRerunOnSourceChange(true);
    Cases(*source).SetNumber(0, x, 1);
    EXPECT_EQ(Sample().GetCaseCount(), 5);
}

// Switching animation off on a sample of a sample switches off the first sample too;
// switching on touches only the model itself.
TEST_F(VlSamplerModel, AnimationOffGoesUpTheChainOfSamples)
{
    vl_CCollectionComponent* firstComponent = nullptr;
    vl_CSamplerModel& first = Derive<vl_CSamplerModel>(*source, &firstComponent);
    vl_CSamplerModel& second = Derive<vl_CSamplerModel>(*firstComponent);
    ASSERT_TRUE(first.GetAnimate());
    ASSERT_TRUE(second.GetAnimate());
    EXPECT_EQ(second.GetSourceOrigin(), &first);
    vl_CNotificationRecorder firstNotices(&first, {"ANch"});
    second.SetAnimate(false);
    EXPECT_FALSE(first.GetAnimate());
    EXPECT_EQ(firstNotices.log, (std::vector<std::string>{"ANch"}));
    second.SetAnimate(true);
    EXPECT_FALSE(first.GetAnimate());
    EXPECT_TRUE(second.GetAnimate());
    second.SetAnimate(true);
    EXPECT_EQ(firstNotices.log.size(), 1u) << "an unchanged setting sends nothing";
}

// Without the program's texts a new sample keeps the name it had and still samples.
TEST_F(VlSamplerModel, WithoutItsTextsASampleKeepsItsName)
{
    // A resource file without string lists in place of the program's.
    lists.reset();
    lists.emplace(std::initializer_list<int16_t>{});
    vl_CCollectionComponent* made = nullptr;
    vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(*source, &made);
    qel_CString name;
    EXPECT_FALSE(sampler.GetTitle(name));
    Cases(*made).GetName(name);
    EXPECT_EQ(Text(name), "");
    sampler.SetAnimate(false);
    sampler.Regenerate(0, 0, true);
    EXPECT_EQ(Cases(*made).GetCaseCount(), 10);
}

// Cases of a source shown in a box carry the places they had there: the sample puts its
// copies on its own grid instead, in the order drawn, after the cells its earlier cases use
// (32, 24), (88, 24) ... (256, 24), then (32, 68); the source's cases stay where they were.
// Before, a sample stacked its cases on the source's spots. Rows: the block of a plain
// count run, and the case-by-case draws of a one-case source; each run twice, the second
// keeping the first run's cases.
TEST_F(VlSamplerModel, PlacesTheDrawnCasesOnItsOwnGrid)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        int32_t sourceCases;
        int32_t count;
    } rows[] = {
        {"a block of draws", 10, 4},
        {"a draw at a time", 1, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        lists.reset();
        lists.emplace(std::initializer_list<int16_t>{519, 577, 578, 1024, 1026});
        vl_CCollectionComponent& shown = AddCollection("Shown", Range(row.sourceCases));
        vl_CCollectionAppearances& places = shown.GetCollectionContent()->GetAppearances();
        places.PlaceNewCases(0, row.sourceCases, qel_CPoint(kNaN, kNaN));
        for (int32_t i = 0; i < row.sourceCases; ++i)
            places.SetOrigin(i, qel_CPoint(500 + i, 500));
        vl_CCollectionComponent* made = nullptr;
        vl_CSamplerModel& sampler = Derive<vl_CSamplerModel>(shown, &made);
        sampler.SetAnimate(false);
        sampler.SetWithReplacement(true);
        sampler.SetCount(row.count);
        sampler.SetReplaceExistingCases(false);
        sampler.Regenerate(0, 0, true);
        sampler.Regenerate(0, 0, true);
        vl_CCollectionAppearances& sample = made->GetCollectionContent()->GetAppearances();
        ASSERT_EQ(Cases(*made).GetCaseCount(), 2 * row.count);
        qel_CPoint cell(32, 24);
        for (int32_t i = 0; i < 2 * row.count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(sample.GetOrigin(i).x, cell.x);
            EXPECT_EQ(sample.GetOrigin(i).y, cell.y);
            EXPECT_EQ(Text(sample.GetCaptionText(i)), "a case");
            cell = cell.x + 56 > 256 ? qel_CPoint(32, cell.y + 44) : qel_CPoint(cell.x + 56, cell.y);
        }
        for (int32_t i = 0; i < row.sourceCases; ++i)
            EXPECT_EQ(places.GetOrigin(i).x, 500 + i);
    }
}
