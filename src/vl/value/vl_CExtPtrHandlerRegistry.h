// vl_CExtPtrHandlerRegistry: the handlers of the external objects that value cells hold.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class qel_CReadStream;
class qel_CWriteStream;

// Manages one kind of external object (an icon) for the value cells that own such objects:
// a cell calls Release when it gives its object up, Clone when it is copied, Write and Read
// for its stream form. The handler knows the object's real type; cells see a void pointer.
class vl_CExtPtrHandler {
public:
    explicit vl_CExtPtrHandler(qel_FourCC code) : mCode(code) {}
    virtual ~vl_CExtPtrHandler() = default;
    qel_FourCC GetCode() const { return mCode; }

    virtual void Release(void* object) const = 0;
    // A new object equal to object, owned by the caller.
    virtual void* Clone(const void* object) const = 0;
    virtual void Write(qel_CWriteStream& stream, const void* object) const = 0;
    // A new object read from the stream, owned by the caller; throws what the stream throws.
    virtual void* Read(qel_CReadStream& stream) const = 0;

private:
    qel_FourCC mCode;
};

// The handlers in the order they were added, numbered from 0 (the number is what cells
// keep in their type word and write into streams), with a map from code to number. The
// application adds its handlers at start-up; the registry owns them until program exit.
// Main thread only.
class vl_CExtPtrHandlerRegistry {
public:
    static vl_CExtPtrHandlerRegistry& Get();

    // Appends the handler and answers its number; a handler whose code is already
    // registered replaces nothing and answers the existing number.
    int32_t Add(std::unique_ptr<vl_CExtPtrHandler> handler);
    // The number of the code's handler; 0 when the code is not registered.
    int32_t GetIndex(qel_FourCC code) const;
    bool IsRegistered(qel_FourCC code) const { return mIndexByCode.count(code) != 0; }
    // The handler with that number, or null.
    const vl_CExtPtrHandler* GetHandler(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(mHandlers.size()); }
    // Removes the handlers numbered count and above: how the test support starts each test
    // with the handlers a new process has. No value may still hold an object of one removed.
    void RemoveFrom(int32_t count);

private:
    std::vector<std::unique_ptr<vl_CExtPtrHandler>> mHandlers;
    std::map<qel_FourCC, int32_t> mIndexByCode;
};
