#include "qel_CDynamicLoadLibrary.h"

#include "qel_CFileSpec.h"
#include "qel_Exceptions.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace {

// Whether the process has the library loaded, asked without loading it.
bool IsInProcess(const char* path)
{
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

} // namespace

TEST(QelDynamicLoadLibrary, BindsExportedEntryPointsByName)
{
    auto library = qel_CDynamicLoadLibrary::Load(qel_CFileSpec(QUARLO_TEST_PLUGIN));
    ASSERT_TRUE(library->IsLoaded());
    using Answer = int32_t (*)();
    auto answer = reinterpret_cast<Answer>(library->GetSymbol("quarlo_test_plugin_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library->GetSymbol("quarlo_not_exported"), nullptr);
    EXPECT_EQ(library->GetSymbol(nullptr), nullptr);
}

// Each handle unloads once: the library stays while another handle holds it, and leaves
// the process with the last.
TEST(QelDynamicLoadLibrary, EachHandleUnloadsTheLibraryOnce)
{
    ASSERT_FALSE(IsInProcess(QUARLO_TEST_PLUGIN));
    auto first = std::make_unique<qel_linux_CSharedLibrary>(qel_CFileSpec(QUARLO_TEST_PLUGIN));
    auto second = std::make_unique<qel_linux_CSharedLibrary>(qel_CFileSpec(QUARLO_TEST_PLUGIN));
    EXPECT_TRUE(IsInProcess(QUARLO_TEST_PLUGIN));
    first.reset();
    EXPECT_TRUE(IsInProcess(QUARLO_TEST_PLUGIN));
    EXPECT_NE(second->GetSymbol("quarlo_test_plugin_answer"), nullptr);
    second.reset();
    EXPECT_FALSE(IsInProcess(QUARLO_TEST_PLUGIN));
}

// Every file that is not a loadable library fails with -192 and an empty message; none
// of them may give a handle on the program itself. Rows: an empty path, one
// whose folder does not exist, a missing file, a folder, a file that is not a library,
// and a library with a reference nothing satisfies.
TEST(QelDynamicLoadLibrary, RefusesWhatIsNotALoadableLibrary)
{
    const std::filesystem::path here = std::filesystem::path(QUARLO_TEST_DATA_DIR).parent_path();
    struct SRow {
        const char* name;
        qel_CFileSpec file;
    };
    const SRow rows[] = {
        {"empty", qel_CFileSpec()},
        {"no such folder", qel_CFileSpec("/no/such/folder/libquarlo.so")},
        {"no such file", qel_CFileSpec(here / "libquarlo_missing.so")},
        {"folder", qel_CFileSpec(here)},
        {"not a library", qel_CFileSpec(here / "CMakeLists.txt")},
        {"unbound reference", qel_CFileSpec(QUARLO_TEST_UNBOUND_PLUGIN)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            qel_linux_CSharedLibrary library(row.file);
            ADD_FAILURE() << "loaded; the program's own main is "
                          << (library.GetSymbol("main") != nullptr ? "visible" : "not visible");
        } catch (const qel_XPlatformError& e) {
            EXPECT_EQ(e.GetCode(), -192);
            EXPECT_STREQ(e.what(), "");
        }
    }
}
