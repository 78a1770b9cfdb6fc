// The import-cases command: adding and replacing cases, the name and comment it sets, and
// what undo and redo give back.
#include "vl_CImportCasesCommand.h"

#include "qel_CProperty.h"
#include "qel_CPropertyList.h"
#include "qel_HistoryOwner.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionCases.h"
#include "vl_CComplexThing.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CImportResults.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first offset at which the bytes differ from those expected, with the byte counts;
// empty when they are equal.
std::string Describe(const qel_Bytes& actual, const qel_Bytes& expected)
{
    if (actual == expected)
        return "";
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    std::ostringstream out;
    out << "bytes differ at offset " << (a - actual.begin()) << " of " << actual.size() << " (expected "
        << expected.size() << ")";
    return out.str();
}

class VlImportCasesCommand : public ::testing::Test {
protected:
    void SetUp() override { vl_RegisterEngineClasses(); }

    // Numeric attributes named by names; row i holds first + i in every attribute.
    static std::unique_ptr<vl_CCollectionCases> Store(const std::vector<std::string>& names, int32_t cases,
                                                      double first)
    {
        auto array = std::make_unique<vl_CHomoCaseArray>();
        std::vector<vl_CAttributeReference> refs(names.size());
        for (size_t k = 0; k < names.size(); ++k)
            array->AddAttribute(refs[k], names[k], 0);
        array->InsertCases(0, cases, 0);
        for (int32_t i = 0; i < cases; ++i)
            for (const vl_CAttributeReference& ref : refs)
                array->SetNumber(i, ref, first + i);
        auto store = std::make_unique<vl_CCollectionCases>();
        std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
        store->AdoptCases(node, 0);
        return store;
    }

    static std::unique_ptr<vl_CImportResults> Results(const std::vector<std::string>& names, int32_t cases,
                                                      double first, const char* name = nullptr)
    {
        auto results = std::make_unique<vl_CImportResults>();
        if (cases > 0)
            results->SetCases(Store(names, cases, first));
        if (name != nullptr)
            results->SetCollectionName(name);
        return results;
    }

    void Fill(const std::vector<std::string>& names, int32_t cases)
    {
        std::unique_ptr<vl_CCaseDataNode> node = Store(names, cases, 100);
        collection.AdoptCases(node, 0);
    }

    std::string Name() const
    {
        qel_CString name;
        collection.GetName(name);
        return name;
    }

    std::vector<std::string> Attributes() const
    {
        std::vector<std::string> out;
        std::unique_ptr<vl_CAttributeIterator> it = collection.NewAttributeIterator();
        vl_CAttributeReference ref;
        for (it->First(ref); !it->IsDone(); it->Next(ref)) {
            qel_CString name;
            collection.GetAttributeName(ref, name);
            out.push_back(name);
        }
        return out;
    }

    std::vector<double> Numbers(const char* attribute) const
    {
        vl_CAttributeReference ref;
        EXPECT_TRUE(collection.FindAttribute(attribute, ref, false));
        std::vector<double> out;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            out.push_back(collection.GetNumber(i, ref));
        return out;
    }

    bool Run(std::unique_ptr<vl_CImportResults> results, bool undoable = true)
    {
        auto* command = new vl_CImportCasesCommand(&owner, collection, std::move(results), undoable);
        return command->Do(true);
    }

    CHistoryOwner owner;
    vl_CCollection collection;
};

TEST_F(VlImportCasesCommand, RenamesOnlyADefaultNamedCollection)
{
    // Rows: the collection's name, the name after the import.
    struct SRow {
        const char* name;
        const char* after;
    };
    const std::vector<SRow> rows = {
        {"Collection 3", "Survey"},
        {"Collection 12", "Collection 12"},
        {"Heights", "Heights"},
        {"Collection", "Collection"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        collection.SetName(row.name);
        ASSERT_TRUE(Run(Results({"x"}, 2, 1, "Survey")));
        EXPECT_EQ(Name(), row.after);
        owner.history.Undo();
        EXPECT_EQ(Name(), row.name);
        EXPECT_EQ(collection.GetCaseCount(), 0);
        owner.history.Redo();
        EXPECT_EQ(Name(), row.after);
        owner.history.Undo();
    }
    EXPECT_FALSE(vl_CImportCasesCommand::HasDefaultName("Collection 12"));
    EXPECT_TRUE(vl_CImportCasesCommand::HasDefaultName("Collection 9"));
}

TEST_F(VlImportCasesCommand, AddsCasesAndUndoTakesThemAndTheirAttributesBack)
{
    collection.SetName("Heights");
    Fill({"x"}, 10);
    ASSERT_TRUE(Run(Results({"x", "y"}, 5, 1)));
    EXPECT_TRUE(owner.IsChanged());
    EXPECT_EQ(Attributes(), (std::vector<std::string>{"x", "y"}));
    const std::vector<double> x = Numbers("x");
    ASSERT_EQ(x.size(), 15u);
    EXPECT_EQ(x[9], 109);
    EXPECT_EQ(x[10], 1);
    EXPECT_EQ(x[14], 5);

    owner.history.Undo();
    EXPECT_EQ(collection.GetCaseCount(), 10);
    EXPECT_EQ(Attributes(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(Numbers("x").back(), 109);

    owner.history.Redo();
    EXPECT_EQ(collection.GetCaseCount(), 15);
    EXPECT_EQ(Numbers("y")[14], 5);
}

// The collection's appearances need the collection layer and the texts of their captions.
class VlImportCasesCaption : public VlImportCasesCommand {
protected:
    void SetUp() override
    {
        VlImportCasesCommand::SetUp();
        vl_RegisterCollectionLayer();
    }
    vl_CStringListsScope texts{519, 577};
};

// Given the collection's appearances, an import into a collection without a case caption
// makes the first attribute its caption, and undo takes the caption away with the cases;
// a collection that has a caption keeps it through the import and its undo.
TEST_F(VlImportCasesCaption, GivesACollectionWithoutCaptionTheFirstAttributeAsCaption)
{
    vl_CCollectionAppearances appearances(collection);
    const auto run = [&](std::unique_ptr<vl_CImportResults> results) {
        auto* command = new vl_CImportCasesCommand(&owner, collection, std::move(results), true);
        command->SetAppearances(&appearances);
        return command->Do(true);
    };
    ASSERT_TRUE(run(Results({"height", "weight"}, 3, 1)));
    ASSERT_NE(appearances.GetCaptionFormula(), nullptr);
    EXPECT_EQ(appearances.GetCaptionText(2), qel_CString("3"));
    owner.history.Undo();
    EXPECT_EQ(collection.GetCaseCount(), 0);
    EXPECT_EQ(appearances.GetCaptionFormula(), nullptr);
    owner.history.Redo();
    ASSERT_NE(appearances.GetCaptionFormula(), nullptr);
    EXPECT_EQ(appearances.GetCaptionText(0), qel_CString("1"));

    // Now the collection has a caption (height); a second import keeps it, also on undo.
    ASSERT_TRUE(run(Results({"weight", "height"}, 2, 50)));
    ASSERT_NE(appearances.GetCaptionFormula(), nullptr);
    EXPECT_EQ(appearances.GetCaptionText(1), qel_CString("2"));
    owner.history.Undo();
    EXPECT_EQ(collection.GetCaseCount(), 3);
    ASSERT_NE(appearances.GetCaptionFormula(), nullptr);
    EXPECT_EQ(appearances.GetCaptionText(1), qel_CString("2"));
}

// Without appearances the caption is not touched.
TEST_F(VlImportCasesCaption, LeavesTheCaptionAloneWithoutAppearances)
{
    ASSERT_TRUE(Run(Results({"height"}, 2, 1)));
    vl_CCollectionAppearances appearances(collection);
    EXPECT_EQ(appearances.GetCaptionFormula(), nullptr);
}

// Not given any, the command finds the appearances that exist for the collection (a
// paste into a table, a file dropped on a collection box): the first attribute becomes the
// caption and undo takes it away; the appearances of another collection are never used.
TEST_F(VlImportCasesCaption, FindsTheAppearancesOfTheCollectionItself)
{
    vl_CCollection other;
    vl_CCollectionAppearances otherAppearances(other);
    {
        vl_CCollectionAppearances appearances(collection);
        ASSERT_EQ(vl_CCollectionAppearances::Of(collection), &appearances);
        ASSERT_TRUE(Run(Results({"name", "height"}, 2, 7)));
        ASSERT_NE(appearances.GetCaptionFormula(), nullptr);
        EXPECT_EQ(appearances.GetCaptionText(1), qel_CString("8"));
        EXPECT_EQ(otherAppearances.GetCaptionFormula(), nullptr);
        owner.history.Undo();
        EXPECT_EQ(appearances.GetCaptionFormula(), nullptr);
        owner.history.Redo();
        EXPECT_EQ(appearances.GetCaptionText(0), qel_CString("7"));
    }
    // The appearances are gone: undo and further imports leave captions alone.
    EXPECT_EQ(vl_CCollectionAppearances::Of(collection), nullptr);
    owner.history.Undo();
    EXPECT_EQ(collection.GetCaseCount(), 0);
    EXPECT_EQ(vl_CCollectionAppearances::Of(other), &otherAppearances);
}

// Undo gives back the collection's very bytes and redo the imported ones, again and again,
// whether the import fills an empty collection, adds to cases of the same attributes (their
// array grows), adds cases of other attributes (an array of their own) or replaces the
// cases, and with the notes, questions and categorizations an import may bring. The
// collection holds the parsed array itself, not a copy of it, where it keeps the array
// apart; the cases are held once: by the collection while the import is done, by the
// results (still the command's) while it is undone.
TEST_F(VlImportCasesCommand, UndoAndRedoGiveTheSameCollectionEachTime)
{
    struct SRow {
        const char* what;
        std::vector<std::string> old;
        bool replace;
        bool extras;
        bool keepsParsedArray;
        int32_t cases;
    };
    const std::vector<SRow> rows = {
        {"into a new collection", {}, false, false, true, 4},
        {"to the same attributes", {"x", "y"}, false, false, false, 7},
        {"to other attributes", {"x"}, false, false, true, 7},
        {"replacing cases of other attributes", {"x", "old"}, true, false, true, 4},
        {"replacing cases of the same attributes", {"x", "y"}, true, true, true, 4},
        {"with notes, questions and categorizations", {"y"}, false, true, true, 7},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        CHistoryOwner history;
        vl_CCollection target;
        target.SetName("Collection 1");
        if (!row.old.empty()) {
            std::unique_ptr<vl_CCaseDataNode> node = Store(row.old, 3, 100);
            target.AdoptCases(node, 0);
            target.GetCategorizations().NewCategorization("Kept");
        }
        const qel_Bytes before = qel_WrittenBytes(target);
        std::unique_ptr<vl_CImportResults> results = Results({"x", "y"}, 4, 1, "Survey");
        results->SetReplaceExisting(row.replace);
        if (row.extras) {
            results->SetNotes("From the survey");
            results->SetQuestionMap({{"x", "How tall?"}, {"y", "How old?"}});
            auto list = std::make_unique<vl_CCategorizationList>();
            list->NewCategorization("Colours");
            results->SetCategorizations(std::move(list));
            results->SetCategorizationMap({{"y", "Colours"}});
        }
        const vl_CImportResults& kept = *results;
        const vl_CCaseDataHolder* parsed = results->GetCases()->GetArray(0);
        ASSERT_TRUE((new vl_CImportCasesCommand(&history, target, std::move(results), true))->Do(true));
        const qel_Bytes after = qel_WrittenBytes(target);
        const vl_CCollectionCases& cases = target.GetCases();
        EXPECT_EQ(cases.GetArray(cases.GetArrayCount() - 1) == parsed, row.keepsParsedArray);
        EXPECT_EQ(target.GetCaseCount(), row.cases);
        for (int round = 0; round < 2; ++round) {
            EXPECT_FALSE(kept.HasData()) << "the collection has the cases, not the results";
            history.history.Undo();
            EXPECT_EQ(qel_WrittenBytes(target), before) << "undo " << round;
            ASSERT_TRUE(kept.HasData());
            EXPECT_EQ(kept.GetCases()->GetCaseCount(), 4);
            history.history.Redo();
            EXPECT_EQ(qel_WrittenBytes(target), after) << "redo " << round;
        }
    }
}

TEST_F(VlImportCasesCommand, ReplacingPutsTheOldCasesBackOnUndo)
{
    Fill({"old", "kept"}, 3);
    auto results = Results({"kept", "new"}, 2, 1);
    results->SetReplaceExisting(true);
    ASSERT_TRUE(Run(std::move(results)));
    EXPECT_EQ(Attributes(), (std::vector<std::string>{"old", "kept", "new"})) << "an attribute not imported stays";
    EXPECT_EQ(Numbers("kept"), (std::vector<double>{1, 2}));
    EXPECT_TRUE(std::isnan(Numbers("old")[0]) && std::isnan(Numbers("old")[1]));

    owner.history.Undo();
    EXPECT_EQ(Attributes(), (std::vector<std::string>{"old", "kept"})) << "the order the collection had";
    EXPECT_EQ(Numbers("old"), (std::vector<double>{100, 101, 102}));
    EXPECT_EQ(Numbers("kept"), (std::vector<double>{100, 101, 102}));
}

// Cases that replace the cases of a collection with formula attributes: the formulas give
// the new cases their values and go on following the values they read, and an attribute
// that the imported cases lack stays (empty for them); undo gives back the old cases.
TEST_F(VlImportCasesCommand, ReplacingKeepsFormulasLiveAndTheOtherAttributes)
{
    Fill({"x", "y"}, 3);
    vl_CAttributeReference f1;
    collection.AddAttribute(f1, "f1", 0);
    auto formula = std::make_unique<vl_CFormula>();
    ASSERT_EQ(formula->TypeTextClassic("(x+1)/(x-1)"), 0);
    collection.SetAttributeFormula(f1, std::move(formula));
    vl_CAttributeReference f4;
    collection.AddAttribute(f4, "f4", 0);
    auto results = Results({"x", "y"}, 4, 2);
    results->SetReplaceExisting(true);
    ASSERT_TRUE(Run(std::move(results)));
    EXPECT_EQ(Attributes(), (std::vector<std::string>{"x", "y", "f1", "f4"}));
    EXPECT_EQ(Numbers("x"), (std::vector<double>{2, 3, 4, 5}));
    EXPECT_EQ(Numbers("f1"), (std::vector<double>{3, 2, 5.0 / 3, 1.5}));
    vl_CAttributeReference x;
    ASSERT_TRUE(collection.FindAttribute("x", x, false));
    collection.SetNumber(0, x, 3);
    EXPECT_EQ(Numbers("f1")[0], 2) << "the formula follows a value typed in";

    owner.history.Undo();
    EXPECT_EQ(Attributes(), (std::vector<std::string>{"x", "y", "f1", "f4"}));
    EXPECT_EQ(Numbers("x"), (std::vector<double>{100, 101, 102}));
    EXPECT_EQ(Numbers("f1"), (std::vector<double>{101.0 / 99, 102.0 / 100, 103.0 / 101}));
}

// Places the cases that come in without a place, as the collection's box does.
class CPlacingBox : public qel_MReceiver {
public:
    CPlacingBox(vl_CCollection& collection, vl_CCollectionAppearances& appearances)
        : mCollection(collection), mAppearances(appearances)
    {
        ListenTo(&collection, kNotifyCasesInserted);
        ListenTo(&collection, kNotifySourcesChanged);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        const auto* cases = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
        if (notification.GetCode() == kNotifyCasesInserted && cases != nullptr)
            mAppearances.PlaceUnplacedCases(cases->GetFirst(), cases->GetCount());
        else
            mAppearances.PlaceUnplacedCases(0, mCollection.GetCaseCount());
    }

private:
    vl_CCollection& mCollection;
    vl_CCollectionAppearances& mAppearances;
};

// A replacing import (a second extract into the same collection, a file imported again)
// undoes to the very bytes the collection had, and redoes to those it had after the
// import, twice over: the cases in their order, the display attributes in the forms they
// were stored in (cases on the grid kept compact, a case the user moved with values of its
// own), the case-caption formula, a categorical attribute with its categories and the
// order of the attributes. The collection starts with a caption formula on "name", cases on
// the grid and the categorical "eye"; the imports bring more cases, fewer, other
// attributes, or meet a collection whose cases the user moved and sorted.
TEST_F(VlImportCasesCaption, ReplacingUndoesAndRedoesToTheSameBytes)
{
    struct SRow {
        const char* what;
        std::vector<std::string> names;
        int32_t cases;
        bool moved;
    };
    const std::vector<SRow> rows = {
        {"more cases", {"name", "height", "eye"}, 6, false},
        {"fewer cases", {"name", "height", "eye"}, 2, false},
        {"other attributes", {"age", "eye", "weight"}, 3, false},
        {"a case moved by the user", {"height", "name"}, 5, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        vl_CCollection target;
        target.SetName("Heights");
        {
            std::unique_ptr<vl_CCaseDataNode> node = Store({"name", "height", "eye"}, 4, 150);
            target.AdoptCases(node, 0);
        }
        vl_CAttributeReference name;
        vl_CAttributeReference height;
        vl_CAttributeReference eye;
        ASSERT_TRUE(target.FindAttribute("name", name, false));
        ASSERT_TRUE(target.FindAttribute("height", height, false));
        ASSERT_TRUE(target.FindAttribute("eye", eye, false));
        const char* const names[] = {"Ann", "Bo", "Cy", "Di"};
        const char* const eyes[] = {"blue", "brown", "blue", "green"};
        for (int32_t i = 0; i < 4; ++i) {
            target.SetValue(i, name, vl_StringCell(names[i]));
            target.SetValue(i, eye, vl_StringCell(eyes[i]));
        }
        vl_CCategorization* colours = target.GetCategorizations().NewCategorization("Eyes");
        for (const char* category : {"blue", "brown", "green"})
            colours->AddCategory(category, false);
        target.AssignCategorization(
            eye, vl_CCategoryReference(&target.GetCategorizations(), target.GetCategorizations().FindIDByName("Eyes")));
        vl_CCollectionAppearances appearances(target);
        CPlacingBox box(target, appearances);
        appearances.PlaceUnplacedCases(0, target.GetCaseCount());
        auto caption = std::make_unique<vl_CFormula>(std::unique_ptr<vl_CNamespace>(target.MakeNamespace()));
        caption->TypeTextClassic("name");
        appearances.SetCaptionFormula(std::move(caption));
        if (row.moved) {
            appearances.SetOrigin(2, qel_CPoint(210, 140));
            target.SortCases(height, false);
        }
        ASSERT_EQ(appearances.GetCaptionText(0), qel_CString(row.moved ? "Di" : "Ann"));
        const qel_Bytes before = qel_WrittenBytes(target);
        // The commands go before the collection and its appearances, as a document's do.
        CHistoryOwner history;

        std::unique_ptr<vl_CImportResults> results = Results(row.names, row.cases, 1);
        results->SetReplaceExisting(true);
        auto list = std::make_unique<vl_CCategorizationList>();
        vl_CCategorization* imported = list->NewCategorization("Eyes");
        imported->AddCategory("grey", false);
        results->SetCategorizations(std::move(list));
        results->SetCategorizationMap({{"eye", "Eyes"}});
        auto* command = new vl_CImportCasesCommand(&history, target, std::move(results), true);
        command->SetAppearances(&appearances);
        ASSERT_TRUE(command->Do(true));
        ASSERT_EQ(target.GetCaseCount(), row.cases);
        const qel_Bytes after = qel_WrittenBytes(target);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            history.history.Undo();
            EXPECT_EQ(Describe(qel_WrittenBytes(target), before), "") << "undo";
            EXPECT_EQ(appearances.GetCaptionText(0), qel_CString(row.moved ? "Di" : "Ann"));
            history.history.Redo();
            EXPECT_EQ(Describe(qel_WrittenBytes(target), after), "") << "redo";
        }
    }
}

TEST_F(VlImportCasesCommand, SetsTheCommentFromTheNotes)
{
    collection.GetThing()->SetComment("before");
    auto results = Results({"x"}, 1, 1);
    results->SetNotes("From the survey");
    ASSERT_TRUE(Run(std::move(results)));
    qel_CString comment;
    collection.GetThing()->GetComment(comment);
    EXPECT_EQ(comment, "From the survey");
    owner.history.Undo();
    collection.GetThing()->GetComment(comment);
    EXPECT_EQ(comment, "before");
}

TEST_F(VlImportCasesCommand, QuestionsAreSetAndUndoneWithTheImport)
{
    Fill({"height", "age"}, 2);
    vl_CAttributeReference age;
    ASSERT_TRUE(collection.FindAttribute("age", age, false));
    collection.GetAttributeProperties(age).SetPropertyValue<qel_CStringProperty>(qel_FourChar("qust"), "Old?");
    auto results = std::make_unique<vl_CImportResults>();
    results->SetQuestionMap({{"height", "How tall are you?"}, {"age", "How old?"}, {"missing", "Skipped"}});
    ASSERT_TRUE(Run(std::move(results))) << "questions alone are something to undo";
    EXPECT_TRUE(owner.IsChanged());
    vl_CAttributeReference height;
    ASSERT_TRUE(collection.FindAttribute("height", height, false));
    const auto question = [&](const vl_CAttributeReference& ref) {
        return std::string(collection.GetAttributeProperties(ref).GetPropertyValue<qel_CStringProperty>(
            qel_FourChar("qust")));
    };
    EXPECT_EQ(question(height), "How tall are you?");
    EXPECT_EQ(question(age), "How old?");
    owner.history.Undo();
    EXPECT_FALSE(collection.GetAttributeProperties(height).HasProperty(qel_FourChar("qust")));
    EXPECT_EQ(question(age), "Old?");
    owner.history.Redo();
    EXPECT_EQ(question(height), "How tall are you?");
}

TEST_F(VlImportCasesCommand, CategorizationsAreMergedAssignedAndUndone)
{
    Fill({"eyes", "hair"}, 2);
    collection.GetCategorizations().NewCategorization("Kept");
    auto list = std::make_unique<vl_CCategorizationList>();
    list->NewCategorization("Colours");
    auto results = std::make_unique<vl_CImportResults>();
    results->SetCategorizations(std::move(list));
    results->SetCategorizationMap({{"eyes", "Colours"}, {"missing", "Colours"}, {"hair", "Unknown"}});
    ASSERT_TRUE(Run(std::move(results))) << "categorizations alone are something to undo";
    EXPECT_TRUE(owner.IsChanged());
    EXPECT_TRUE(collection.GetCategorizations().HasCategorizationNamed("Colours"));
    vl_CAttributeReference eyes;
    vl_CAttributeReference hair;
    ASSERT_TRUE(collection.FindAttribute("eyes", eyes, false));
    ASSERT_TRUE(collection.FindAttribute("hair", hair, false));
    EXPECT_TRUE(collection.GetAttributeProperties(eyes).HasProperty(vl_CCollection::kCategorizationKey));
    EXPECT_FALSE(collection.GetAttributeProperties(hair).HasProperty(vl_CCollection::kCategorizationKey));

    owner.history.Undo();
    EXPECT_FALSE(collection.GetCategorizations().HasCategorizationNamed("Colours"));
    EXPECT_TRUE(collection.GetCategorizations().HasCategorizationNamed("Kept"));
    EXPECT_FALSE(collection.GetAttributeProperties(eyes).HasProperty(vl_CCollection::kCategorizationKey));
    owner.history.Redo();
    EXPECT_TRUE(collection.GetCategorizations().HasCategorizationNamed("Colours"));
}

TEST_F(VlImportCasesCommand, NothingToDoLeavesNoUndoStep)
{
    EXPECT_FALSE(Run(std::make_unique<vl_CImportResults>()));
    EXPECT_FALSE(owner.history.CanUndo());
    EXPECT_FALSE(owner.IsChanged());
}

TEST_F(VlImportCasesCommand, WithoutUndoTheImportStillHappens)
{
    EXPECT_FALSE(Run(Results({"x"}, 4, 1), false));
    EXPECT_EQ(collection.GetCaseCount(), 4);
    EXPECT_FALSE(owner.history.CanUndo());
}

} // namespace
