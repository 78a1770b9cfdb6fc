// qel_CDynamicLoadLibrary: a shared library loaded at run time, and its Linux form.
#pragma once

#include <memory>

class qel_CFileSpec;

// A handle on a loaded shared library whose entry points are looked up by name. The
// library stays loaded as long as the handle lives; addresses from GetSymbol are valid
// only that long. Main thread.
class qel_CDynamicLoadLibrary {
public:
    virtual ~qel_CDynamicLoadLibrary() = default;

    virtual bool IsLoaded() const = 0;
    // The address of the exported symbol; null when the library does not export it (or
    // is not loaded).
    virtual void* GetSymbol(const char* name) const = 0;

    // The platform's loader for the file; throws as qel_linux_CSharedLibrary does.
    static std::unique_ptr<qel_CDynamicLoadLibrary> Load(const qel_CFileSpec& file);
};

// The system's dynamic loader. The file must name a shared library by an absolute path:
// an empty or unresolvable path is refused before the loader is asked, so the
// handle is never one on the program itself, and a bare name never goes searching the
// library path. All of the library's references are bound at load, so one it cannot
// satisfy fails the load rather than ending the program at its first call.
class qel_linux_CSharedLibrary : public qel_CDynamicLoadLibrary {
public:
    // Throws qel_XPlatformError -192 (with an empty message) when the library cannot be
    // loaded.
    explicit qel_linux_CSharedLibrary(const qel_CFileSpec& file);
    // Unloads the library (once per handle).
    ~qel_linux_CSharedLibrary() override;

    qel_linux_CSharedLibrary(const qel_linux_CSharedLibrary&) = delete;
    qel_linux_CSharedLibrary& operator=(const qel_linux_CSharedLibrary&) = delete;

    bool IsLoaded() const override { return mHandle != nullptr; }
    void* GetSymbol(const char* name) const override;

private:
    void* mHandle = nullptr;
};
