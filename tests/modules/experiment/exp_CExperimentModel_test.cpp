#include "exp_CExperimentModel.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_COrderedStringSet.h"
#include "qel_CPropertyList.h"
#include "qel_CReadStream.h"
#include "qel_UFormatProperties.h"
#include "qel_CWriteStream.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> LayerBytes(const exp_CExperimentModel& model)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    model.WriteLayer(stream);
    return {sink.GetBytes().begin(), sink.GetBytes().end()};
}

void ReadLayer(exp_CExperimentModel& model, const std::vector<uint8_t>& bytes)
{
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, true);
    try {
        model.ReadLayer(stream);
    } catch (const std::exception&) {
        // A layer cut short ends where it ends.
    }
}

// A new experiment: by time, 1 case a second for 10 seconds, replacing cases, no trigger
// source, rising through 0, pre-trigger off at 10 % of the duration.
TEST(ExpExperimentModel, StartsWithTheStandardSettings)
{
    exp_CExperimentModel model;
    EXPECT_EQ(model.GetCollectMode(), exp_CExperimentModel::kTime);
    EXPECT_EQ(model.GetRunState(), exp_CExperimentModel::kOff);
    EXPECT_EQ(model.GetRate(), 1.0);
    EXPECT_EQ(model.GetRateUnit(), exp_CExperimentModel::kCasesPerSecond);
    EXPECT_EQ(model.GetDuration(), 10.0);
    EXPECT_EQ(model.GetDurationUnit(), exp_CExperimentModel::kSeconds);
    EXPECT_TRUE(model.GetReplaceCases());
    EXPECT_TRUE(model.GetTriggerSource().IsEmpty());
    EXPECT_EQ(model.GetTriggerDirection(), 2);
    EXPECT_EQ(model.GetTriggerValue(), 0.0);
    EXPECT_FALSE(model.GetPreTriggerOn());
    EXPECT_EQ(model.GetPreTriggerAmount(), 10.0);
    EXPECT_EQ(model.GetPreTriggerUnit(), 0);
    qel_CString title;
    model.GetActionTitle(title);
    EXPECT_EQ(std::string(title.c_str()), "Turn Experiment On");
    double width = 0;
    double height = 0;
    model.GetPanelSize(width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 360);
}

// The stored form, byte for byte, and back; a layer that ends after the formula keeps the
// reader's defaults.
TEST(ExpExperimentModel, WritesAndReadsItsLayer)
{
    exp_CExperimentModel model;
    model.SetRate(50);
    model.SetRateUnit(exp_CExperimentModel::kCasesPerSecond);
    model.SetDuration(20);
    model.SetDurationUnit(exp_CExperimentModel::kSeconds);
    model.SetReplaceCases(false);
    model.SetPreTriggerOn(true);
    model.SetPreTriggerAmount(2.5);
    model.SetPreTriggerUnit(3);
    model.SetTriggerDirection(3);
    model.SetTriggerSource(bdl_CComponentReference(0x01020304, 0x0A0B0C0D));
    model.SetTriggerValue(-1.5);
    const std::vector<uint8_t> bytes = LayerBytes(model);
    std::vector<uint8_t> expected = {
        0x00, 0x02, 0x01, 0x00,                         // 0, by time, 1, no trigger
        0x40, 0x49, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 50
        0x00,                                           // cases per second
        0x40, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 20
        0x02,                                           // seconds
        0x00, 0x00, 0x00, 0x00, 0x00,                   // the empty formula
        0x00, 0x01,                                     // keep cases, pre-trigger on
        0x40, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 2.5
        0x03, 0x00, 0x03,                               // seconds, 0, falls through
    };
    const std::vector<uint8_t> reference = [] {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        bdl_CComponentReference(0x01020304, 0x0A0B0C0D).Write(stream);
        return std::vector<uint8_t>(sink.GetBytes().begin(), sink.GetBytes().end());
    }();
    expected.insert(expected.end(), reference.begin(), reference.end());
    for (const uint8_t b : {0xBF, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}) // -1.5
        expected.push_back(b);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(model.GetLayerSize(), static_cast<int32_t>(bytes.size()));

    exp_CExperimentModel read;
    ReadLayer(read, bytes);
    EXPECT_EQ(LayerBytes(read), bytes);
    EXPECT_EQ(read.GetRunState(), exp_CExperimentModel::kOff);

    // Cut after the formula: the defaults of a reader.
    exp_CExperimentModel shortRead;
    shortRead.SetPreTriggerOn(true);
    ReadLayer(shortRead, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 27));
    EXPECT_EQ(shortRead.GetRate(), 50);
    EXPECT_EQ(shortRead.GetDuration(), 20);
    EXPECT_TRUE(shortRead.GetReplaceCases());
    EXPECT_FALSE(shortRead.GetPreTriggerOn());
    EXPECT_EQ(shortRead.GetTriggerDirection(), -1);
    EXPECT_TRUE(shortRead.GetTriggerSource().IsEmpty());
    shortRead.SetTriggerOn(1);
    EXPECT_EQ(shortRead.GetTriggerDirection(), 2);
}

// Rates and durations in each unit, and the pre-trigger cases they give.
TEST(ExpExperimentModel, ConvertsRatesDurationsAndPreTriggers)
{
    struct {
        double rate;
        int32_t rateUnit;
        double duration;
        int32_t durationUnit;
        double casesPerSecond;
        double durationMs;
    } const timings[] = {
        {10, 0, 2, 2, 10, 2000},
        {2, 1, 3, 3, 0.5, 180000},
        {30, 2, 1, 4, 0.5, 3600000},
        {2, 3, 500, 1, 1.0 / 120, 500},
        {4, 0, 5, 0, 4, 1000},
    };
    for (const auto& t : timings) {
        exp_CExperimentModel model;
        model.SetRate(t.rate);
        model.SetRateUnit(t.rateUnit);
        model.SetDuration(t.duration);
        model.SetDurationUnit(t.durationUnit);
        EXPECT_DOUBLE_EQ(model.GetCasesPerSecond(), t.casesPerSecond) << t.rate << " " << t.rateUnit;
        EXPECT_DOUBLE_EQ(model.GetDurationMs(), t.durationMs) << t.duration << " " << t.durationUnit;
    }
    // 10 cases a second for 10 seconds: 101 cases.
    struct {
        double amount;
        int32_t unit;
        int32_t cases;
    } const preTriggers[] = {
        {10, 0, 10},   // 10 % of 101
        {2, 3, 20},    // two seconds
        {2.7, 1, 2},   // cases, cut
        {500, 2, 5},   // milliseconds
        {200, 3, 101}, // more than the run
    };
    for (const auto& p : preTriggers) {
        exp_CExperimentModel model;
        model.SetRate(10);
        model.SetDuration(10);
        model.SetPreTriggerOn(true);
        model.SetPreTriggerAmount(p.amount);
        model.SetPreTriggerUnit(p.unit);
        EXPECT_EQ(model.GetPreTriggerCaseCount(), p.cases) << p.amount << " " << p.unit;
        model.SetPreTriggerOn(false);
        EXPECT_EQ(model.GetPreTriggerCaseCount(), 0);
    }
}

// The set-up checked before a run: the rate and duration, then the sensors.
TEST(ExpExperimentModel, ValidatesItsSetup)
{
    struct {
        double rate;
        double duration;
        int32_t result;
        int32_t message;
    } const cases[] = {
        {0, 10, 1, exp_CExperimentModel::kBadRateMessage},
        {-2, 10, 1, exp_CExperimentModel::kBadRateMessage},
        {NAN, 10, 1, exp_CExperimentModel::kBadRateMessage},
        {1, -1, 1, exp_CExperimentModel::kBadDurationMessage},
        {1, 0, 1, exp_CExperimentModel::kBadDurationMessage},
        // Without sources the experiment times its cases itself: ready (it has no
        // collection here, so it cannot start).
        {1, 10, 0, 0},
    };
    for (const auto& c : cases) {
        exp_CExperimentModel model;
        model.SetRate(c.rate);
        model.SetDuration(c.duration);
        int32_t message = 0;
        EXPECT_EQ(model.ValidateSetup(message), c.result) << c.rate << " " << c.duration;
        EXPECT_EQ(message, c.message) << c.rate << " " << c.duration;
        if (c.message != 0) {
            EXPECT_STRNE(exp_CExperimentModel::GetMessageText(message), "");
        }
        int32_t toggled = 0;
        EXPECT_FALSE(model.ToggleRun(toggled));
        EXPECT_EQ(toggled, c.message);
        EXPECT_FALSE(model.IsOn());
    }
}

// Settings that change announce it; equal values do not.
TEST(ExpExperimentModel, AnnouncesChangedSettings)
{
    struct CRecorder : qel_MReceiver {
        void ReceiveNotification(qel_CNotification& n) override { codes.push_back(n.GetCode()); }
        std::vector<uint32_t> codes;
    } recorder;
    exp_CExperimentModel model;
    for (const qel_FourCC code : {kNotifyRateChanged, kNotifyDurationChanged, kNotifyCollectModeChanged,
                                  kNotifyTriggerOnChanged})
        recorder.ListenTo(&model, code);
    model.SetRate(1);
    model.SetRate(5);
    model.SetDuration(10);
    model.SetDuration(3);
    model.SetCollectMode(exp_CExperimentModel::kEvent);
    EXPECT_EQ(model.GetTriggerDirection(), 0);
    model.SetCollectMode(exp_CExperimentModel::kTime);
    EXPECT_EQ(model.GetTriggerDirection(), 2);
    model.SetTriggerOn(1);
    model.SetTriggerOn(1);
    EXPECT_EQ(recorder.codes, (std::vector<uint32_t>{kNotifyRateChanged, kNotifyDurationChanged,
                                                      kNotifyCollectModeChanged, kNotifyCollectModeChanged,
                                                      kNotifyTriggerOnChanged}));
}

// The trigger fires on the first value past the trigger value in the chosen direction:
// a value equal to it does not rise through it, the first value is never a crossing, and
// NaN breaks the sequence.
TEST(ExpExperimentModel, FiresTheTriggerOnCrossings)
{
    const double nan = std::nan("");
    struct {
        const char* name;
        int32_t direction;
        std::vector<double> values;
        std::vector<bool> fired;
    } const cases[] = {
        {"rising", 2, {1.5, 1.9, 2.0, 2.1}, {false, false, false, true}},
        {"rising ignores falls", 2, {2.5, 2.0, 1.9}, {false, false, false}},
        {"falling", 3, {2.5, 2.0, 1.9}, {false, false, true}},
        {"falling ignores rises", 3, {1.5, 2.1}, {false, false}},
        {"unset fires both ways", -1, {1.5, 2.1, 1.9}, {false, true, true}},
        {"NaN breaks the sequence", 2, {1.5, nan, 2.5, 1.0, 3.0}, {false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exp_CExperimentModel model;
        model.SetTriggerValue(2.0);
        model.SetTriggerDirection(c.direction);
        // A run starts the trigger afresh; a new model has seen no value either.
        std::vector<bool> fired;
        for (double x : c.values)
            fired.push_back(model.TriggerCrossed(x));
        EXPECT_EQ(fired, c.fired);
    }
}

// Key presses: each printable key typed while the experiment waits records one case with
// its Time, counted from the first case of the empty collection, and its Key; turned off,
// keys add nothing. A timed run without sources samples itself at no more than 5 cases a
// second, and says so ('exPC').
TEST(ExpExperimentModel, RecordsKeyPressesAndTimedRunsOfItsOwn)
{
    vl_CCollection collection;
    exp_CExperimentModel model(&collection);
    struct CRecorder : qel_MReceiver {
        void ReceiveNotification(qel_CNotification& n) override { codes.push_back(n.GetCode()); }
        std::vector<uint32_t> codes;
    } recorder;
    recorder.ListenTo(&model, kNotifyKeyCollected);
    recorder.ListenTo(&model, kNotifyTimingFarOff);
    model.SetCollectMode(exp_CExperimentModel::kKeyPress);
    model.CollectKey('x');
    EXPECT_EQ(collection.GetCaseCount(), 0) << "off: no case";
    int32_t message = 0;
    ASSERT_TRUE(model.ToggleRun(message)) << exp_CExperimentModel::GetMessageText(message);
    EXPECT_EQ(model.GetRunState(), exp_CExperimentModel::kWaitingForKeys);
    EXPECT_TRUE(model.IsRealTime());
    model.CollectKey('a');
    model.CollectKey('b');
    ASSERT_EQ(collection.GetCaseCount(), 2);
    ASSERT_TRUE(model.GetKeyAttribute().IsBound());
    vl_CDataElement key;
    collection.GetValue(1, model.GetKeyAttribute(), key, 0);
    EXPECT_EQ(std::string(key.GetString().c_str()), "b");
    EXPECT_EQ(collection.GetNumber(0, model.GetTimeAttribute()), 0.0);
    EXPECT_GE(collection.GetNumber(1, model.GetTimeAttribute()), 0.0);
    qel_CString status;
    model.GetStatusText(status);
    EXPECT_EQ(std::string(status.c_str()), "2 cases. Last key: b");
    EXPECT_EQ(std::count(recorder.codes.begin(), recorder.codes.end(), kNotifyKeyCollected), 2);
    EXPECT_FALSE(model.ToggleRun(message));
    EXPECT_FALSE(model.IsOn());

    // By time: the Key attribute goes, the rate is cut to 5 a second.
    model.SetCollectMode(exp_CExperimentModel::kTime);
    EXPECT_FALSE(model.GetKeyAttribute().IsBound());
    model.SetRate(20);
    model.SetDuration(0.4);
    ASSERT_TRUE(model.ToggleRun(message));
    EXPECT_EQ(collection.GetCaseCount(), 0) << "replaced";
    ASSERT_NE(model.GetRun(), nullptr);
    EXPECT_EQ(model.GetRun()->actualRate, 5);
    EXPECT_EQ(model.GetRun()->expectedSamples, 3);
    EXPECT_EQ(std::count(recorder.codes.begin(), recorder.codes.end(), kNotifyTimingFarOff), 1);
    for (int32_t step = 0; step < 10 && model.IsOn(); ++step)
        model.CollectStep();
    EXPECT_FALSE(model.IsOn());
    EXPECT_EQ(collection.GetCaseCount(), 3);
}

std::vector<std::string> AttributeNames(const vl_CCollection& collection)
{
    std::vector<std::string> names;
    std::unique_ptr<vl_CAttributeIterator> it = collection.NewAttributeIterator();
    vl_CAttributeReference attribute;
    for (it->First(attribute); !it->IsDone(); it->Next(attribute))
        names.emplace_back(attribute.GetName().c_str());
    return names;
}

std::vector<std::string> Categories(const vl_CCollection& collection, const char* set)
{
    std::vector<std::string> names;
    if (const vl_CCategorization* found = collection.FindCategorizationConst(set))
        for (int32_t i = 0; i < found->GetCategoryCount(); ++i)
            names.emplace_back(found->GetCategories().GetStringAt(i).c_str());
    return names;
}

// Runs that keep the cases before them are numbered: the second puts Run in front, the
// first run's cases 1 and its own 2, with "Run_Set" holding 1 and 2; the third adds 3. A
// run that replaces the cases takes Run and "Run_Set" away again.
TEST(ExpExperimentModel, NumbersTheRunsKeptSideBySide)
{
    vl_CCollection collection;
    exp_CExperimentModel model(&collection);
    model.SetRate(5);
    model.SetDuration(0.4);
    model.SetReplaceCases(false);
    const auto run = [&] {
        int32_t message = 0;
        ASSERT_TRUE(model.ToggleRun(message)) << exp_CExperimentModel::GetMessageText(message);
        for (int32_t step = 0; step < 10 && model.IsOn(); ++step)
            model.CollectStep();
        ASSERT_FALSE(model.IsOn());
    };
    run();
    ASSERT_EQ(collection.GetCaseCount(), 3);
    EXPECT_EQ(AttributeNames(collection), (std::vector<std::string>{"Time"}));
    EXPECT_FALSE(model.GetRunAttribute().IsBound());

    run();
    ASSERT_EQ(collection.GetCaseCount(), 6);
    EXPECT_EQ(AttributeNames(collection), (std::vector<std::string>{"Run", "Time"}));
    ASSERT_TRUE(model.GetRunAttribute().IsBound());
    EXPECT_EQ(Categories(collection, "Run_Set"), (std::vector<std::string>{"1", "2"}));
    run();
    ASSERT_EQ(collection.GetCaseCount(), 9);
    EXPECT_EQ(Categories(collection, "Run_Set"), (std::vector<std::string>{"1", "2", "3"}));
    for (int32_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(collection.GetNumber(i, model.GetRunAttribute()), 1 + i / 3);
        // Each run's times count from its own start.
        const double t = collection.GetNumber(i, model.GetTimeAttribute());
        if (i % 3 == 0)
            EXPECT_NEAR(t, 0, 0.1);
        else
            EXPECT_GE(t, collection.GetNumber(i - 1, model.GetTimeAttribute()));
    }

    model.SetReplaceCases(true);
    run();
    EXPECT_EQ(collection.GetCaseCount(), 3);
    EXPECT_EQ(AttributeNames(collection), (std::vector<std::string>{"Time"}));
    EXPECT_EQ(collection.FindCategorizationConst("Run_Set"), nullptr);
}

// A case added by hand (a new case, insertion kind 2) gets its time, also while the
// experiment is off; the experiment's own insertions and other kinds are left alone.
TEST(ExpExperimentModel, TimesACaseAddedByHand)
{
    vl_CCollection collection;
    exp_CExperimentModel model(&collection);
    model.SetRate(5);
    model.SetDuration(0.2);
    int32_t message = 0;
    ASSERT_TRUE(model.ToggleRun(message));
    for (int32_t step = 0; step < 10 && model.IsOn(); ++step)
        model.CollectStep();
    ASSERT_EQ(collection.GetCaseCount(), 2);
    const vl_CAttributeReference& time = model.GetTimeAttribute();
    const double lastRunTime = collection.GetNumber(1, time);
    // Inserted as a new case: a time from the run's start.
    collection.InsertCases(2, 1, 2);
    EXPECT_GE(collection.GetNumber(2, time), lastRunTime);
    // Pasted cases (kind 3) keep what they bring.
    collection.InsertCases(3, 1, 3);
    EXPECT_TRUE(std::isnan(collection.GetNumber(3, time)));
    // The first case of an empty collection is at time 0.
    collection.RemoveCases(0, collection.GetCaseCount());
    collection.InsertCases(0, 1, 2);
    EXPECT_EQ(collection.GetNumber(0, time), 0.0);
}

// The Time attribute's decimals follow the interval of the rate: the digits before the
// point, then what the divisors of a rate up to 10 ask; never fewer than shown already;
// photogate times with 4.
TEST(ExpExperimentModel, ChoosesTheDecimalsOfTime)
{
    const struct {
        const char* name;
        double rate;
        int32_t before;
        bool photogates;
        int32_t decimals;
    } rows[] = {
        {"one a second", 1, 0, false, 0},
        {"two: halves", 2, 0, false, 1},
        {"four: quarters", 4, 0, false, 2},
        {"five: fifths", 5, 0, false, 1},
        {"eight: 1 from the digits, 2 from 8, 4 and 2", 8, 0, false, 2},
        {"ten", 10, 0, false, 1},
        {"twenty: two digits", 20, 0, false, 2},
        {"a thousand", 1000, 0, false, 3},
        {"seven", 7, 0, false, 2},
        {"more shown already stay", 1, 3, false, 3},
        {"one every 2 s", 0.5, 0, false, 2},
        {"one every 1.5 s", 1 / 1.5, 0, false, 2},
        {"photogates", 50, 0, true, 4},
        {"no rate keeps what there is", 0, 1, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(exp_CExperimentModel::GetTimeDecimals(row.rate, row.before, row.photogates), row.decimals);
    }
    // A run at 4 a second formats its Time so.
    vl_CCollection collection;
    exp_CExperimentModel model(&collection);
    model.SetRate(4);
    model.SetDuration(0.25);
    int32_t message = 0;
    ASSERT_TRUE(model.ToggleRun(message));
    const qel_CSimplePropertyList& format = collection.GetAttributeProperties(model.GetTimeAttribute());
    EXPECT_EQ(qel_UFormatProperties::GetFormatBsFr(format), qel_UFormatProperties::kNotationFixed);
    EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(format), 2);
}

} // namespace
