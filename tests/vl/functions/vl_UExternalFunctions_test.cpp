// Function libraries loaded from the function-library folder: what registers, what is
// skipped, and calls of library functions from formulas.
#include "vl_UExternalFunctions.h"

#include "vl_CFunctionRegistry.h"
#include "vl_FunctionCallTestSupport.h"
#include "vl_NamedFunctionTestSupport.h"

#include "qel_CFileSpec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace vl_FunctionCallTest;
namespace ext = vl_UExternalFunctions;

// A data folder with Helpers/Functions holding, in name order: a file that is no library,
// a library with crossed bounds, the sound library, one claiming a huge count, and a text
// file; removed afterwards.
class VlExternalFunctionsTest : public CProgramResourcesTest {
protected:
    // The base class is set up first and torn down last, so its resources are there for as long as
    // the folder is.
    void SetUp() override
    {
        CProgramResourcesTest::SetUp();
        // The process number keeps test processes that run at the same time out of each other's
        // folder.
        dataFolder = fs::temp_directory_path() / ("vl_external_functions_" + std::to_string(getpid()));
        folder = ext::GetFunctionFolder(dataFolder);
        // Creates the data folder and Helpers on the way, as neither exists yet.
        fs::create_directories(folder);
        // The stream is a temporary and closes at the end of the statement, so the content is on
        // file before any test loads the folder.
        std::ofstream(folder / "a_broken.so") << "not a shared object";
        fs::copy_file(VL_TEST_CROSSED_BOUNDS_LIBRARY, folder / "b_crossed.so");
        fs::copy_file(VL_TEST_FUNCTION_LIBRARY, folder / "c_sound.so");
        fs::copy_file(VL_TEST_HUGE_COUNT_LIBRARY, folder / "d_huge.so");
        std::ofstream(folder / "e_notes.txt") << "notes";
    }
    void TearDown() override
    {
        fs::remove_all(dataFolder);
        CProgramResourcesTest::TearDown();
    }

    // Reads one text of an entry through the getter passed in, which fills a string instead of
    // returning one. The index must be that of a registered entry, because the pointer is used
    // without a test.
    std::string Text(const vl_CFunctionRegistry& registry, int32_t index,
                     void (vl_CFunctionRegistrationInfo::*get)(qel_CString&) const) const
    {
        qel_CString text;
        (registry.GetRegistrationInfo(index)->*get)(text);
        return text;
    }

    // The root that TearDown deletes with everything in it; the function folder lies below it.
    fs::path dataFolder;
    fs::path folder;
};

TEST_F(VlExternalFunctionsTest, FindsTheFolderInTheHelpers)
{
    // SetUp creates whatever folder GetFunctionFolder names, so the other tests would pass with
    // any location. This is the check that fixes it.
    EXPECT_EQ(folder, dataFolder / "Helpers" / "Functions");
}

TEST_F(VlExternalFunctionsTest, RegistersTheSoundLibraryAndSkipsTheRest)
{
    vl_CFunctionRegistry registry;
    // Takes index 0 in a registry of the test's own, so that the stored name is already in use
    // when the libraries arrive.
    vl_RegisterBuiltinFunction(registry, "mean", 10, 18483, 5, 31);
    // The list of loaded libraries outlives a single test, so only its growth is compared.
    const size_t librariesBefore = ext::GetLoadedLibraries().size();

    // The result counts registered functions, not libraries: hypotenuse and libEcho. Three of the
    // five files do load as libraries, though only the sound one contributes functions.
    EXPECT_EQ(ext::LoadLibrariesInFolder(folder, registry), 2);
    EXPECT_EQ(ext::GetLoadedLibraries().size() - librariesBefore, 3u) << "the libraries that load are kept";
    ASSERT_EQ(registry.GetEntryCount(), 3);
    EXPECT_EQ(registry.FindFunction("mean", 0), 0) << "a library never takes a built-in's stored name";
    EXPECT_EQ(registry.FindFunction("crossedFirst", 0), -1) << "nothing of a library with a bad record";
    const int32_t hypotenuse = registry.FindFunction("hypotenuse", 0);
    EXPECT_EQ(hypotenuse, 1);
    // Kind 0 looks for the exact stored name, kind 1 for the display name in any case.
    EXPECT_EQ(registry.FindFunction("HYPOTENUSE", 1), hypotenuse);
    EXPECT_EQ(registry.FindFunction("libEcho", 0), 2);
    EXPECT_EQ(Text(registry, hypotenuse, &vl_CFunctionRegistrationInfo::GetCategoryName), "Geometry");
    EXPECT_EQ(Text(registry, hypotenuse, &vl_CFunctionRegistrationInfo::GetGroupName), "");
    EXPECT_EQ(Text(registry, hypotenuse, &vl_CFunctionRegistrationInfo::GetHelpText),
              "A function of the test library.");
    EXPECT_EQ(Text(registry, 2, &vl_CFunctionRegistrationInfo::GetCategoryName), "") << "not listed";
    const vl_CFormulaFunction* prototype = registry.GetPrototype(hypotenuse);
    ASSERT_NE(prototype, nullptr);
    EXPECT_FALSE(prototype->IsAggregate());
    EXPECT_EQ(prototype->GetMinArgCount(), 2);
    EXPECT_EQ(prototype->GetMaxArgCount(), 2);
    const auto fresh = registry.CreateFunction(hypotenuse);
    EXPECT_EQ(fresh->GetMaxArgCount(), 2);

    // A missing folder and an unloadable file are not treated as failures of the program: both add
    // 0 functions and leave the registry as it was.
    EXPECT_EQ(ext::LoadLibrariesInFolder(dataFolder / "Nowhere", registry), 0);
    EXPECT_EQ(ext::LoadLibrary(qel_CFileSpec(folder / "a_broken.so"), registry), 0);
    EXPECT_EQ(registry.GetEntryCount(), 3);
}

TEST_F(VlExternalFunctionsTest, CallsLibraryFunctionsFromFormulas)
{
    // The program's registry gets the library once per run.
    static const int32_t loaded = ext::LoadLibrary(qel_CFileSpec(fs::path(VL_TEST_FUNCTION_LIBRARY)));
    // The count is kept in a static because the program's registry lives on between repeated runs
    // of this test. The formulas below cannot find the functions unless both were registered.
    ASSERT_EQ(loaded, 2);
    auto table = MakeTable({{"d", {vl_NamedFunctionTest::Real(2.5, vl_NamedFunctionTest::Units().m)}}});
    struct SRow {
        const char* typed;
        const char* expected;
    };
    // A wrong argument count, a text that is too long and an error raised by the library each show
    // up as the error text of the formula. The first row is 3 * 3 + 4 * 4 = 25, whose root is 5,
    // and the second finds the function despite the capital letter. The column holds 2.5 with a
    // unit, but the result reads 2.5 alone.
    const SRow rows[] = {
        {"hypotenuse(3,4)", "5"},
        {"Hypotenuse(3,4)+1", "6"},
        {"hypotenuse(3)", "#Argument count error#"},
        {"libEcho(\"hi\")", "hi"},
        {"libEcho(true)", "true"},
        {"libEcho(7)", "7"},
        {"libEcho(d)", "2.5"},
        {"libEcho(\"a text of more than 8 bytes\")", "#Type(s) incompatible#"},
        {"libEcho(99)", "#Evaluation error#"},
        {"libEcho(1,2)", "#Argument count error#"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        auto formula = MakeFormula(table, row.typed);
        EXPECT_EQ(Evaluate(*formula), row.expected);
    }

    // A saved formula names the library function and reads back to it.
    auto typed = MakeFormula(table, "hypotenuse(6,8)");
    const std::string text = typed->GetText();
    // The saved text refers to a library function by name and not by its index, which depends on
    // what was loaded before it.
    EXPECT_NE(text.find("customfxn\"hypotenuse\""), std::string::npos) << text;
    // The last argument has the text read in its saved form rather than as typed. Evaluating to
    // 10, the root of 36 + 64, shows that the name was resolved again.
    auto reread = MakeFormula(table, text, true);
    EXPECT_EQ(Evaluate(*reread), "10");
}

} // namespace
