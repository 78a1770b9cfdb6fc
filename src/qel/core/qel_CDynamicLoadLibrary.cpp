#include "qel_CDynamicLoadLibrary.h"

#include "qel_CFileSpec.h"
#include "qel_Exceptions.h"

#include <dlfcn.h>

#include <filesystem>

namespace {

constexpr int32_t kResourceNotFound = -192;

} // namespace

std::unique_ptr<qel_CDynamicLoadLibrary> qel_CDynamicLoadLibrary::Load(const qel_CFileSpec& file)
{
    return std::make_unique<qel_linux_CSharedLibrary>(file);
}

qel_linux_CSharedLibrary::qel_linux_CSharedLibrary(const qel_CFileSpec& file)
{
    const std::filesystem::path path = file.IsSpecified() ? file.GetPath() : std::filesystem::path();
    // dlopen(NULL) would hand back the program itself, and a name without a directory
    // would be looked for along the library path: neither is the file asked for.
    if (path.empty() || !path.is_absolute())
        throw qel_XPlatformError(kResourceNotFound);
    mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
        throw qel_XPlatformError(kResourceNotFound);
}

qel_linux_CSharedLibrary::~qel_linux_CSharedLibrary()
{
    if (mHandle != nullptr)
        dlclose(mHandle);
}

void* qel_linux_CSharedLibrary::GetSymbol(const char* name) const
{
    if (mHandle == nullptr || name == nullptr)
        return nullptr;
    return dlsym(mHandle, name);
}
