// vl_CStatTestArchiver: writes and reads the tests of test models by class id.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>
#include <memory>

class qel_CReadStream;
class qel_CWriteStream;
class vl_CStatTest;
class vl_MGlobalValueScope;

// A map from a test's class id to the creator of a new test of that class for a global
// value scope; the id 0xFFFFFFFF, when registered, creates the test of every id that is
// not. Filled at start-up, read afterwards. Main thread.
class vl_CStatTestArchiver {
public:
    using Creator = std::unique_ptr<vl_CStatTest> (*)(vl_MGlobalValueScope* scope);
    static constexpr qel_FourCC kFallbackID = 0xFFFFFFFF;

    // Made on first use.
    static vl_CStatTestArchiver& Instance();
    vl_CStatTestArchiver();
    ~vl_CStatTestArchiver();
    vl_CStatTestArchiver(const vl_CStatTestArchiver&) = delete;
    vl_CStatTestArchiver& operator=(const vl_CStatTestArchiver&) = delete;

    // The first creator of an id wins; later ones (and null) are ignored.
    void Register(qel_FourCC id, Creator creator);
    bool IsRegistered(qel_FourCC id) const;
    // The class id as uint32, then the test as a layered object. A test whose id is not
    // registered could not be read back and would put the reader out of step with what
    // follows, so it throws qel_XFormatError and writes nothing.
    void Write(qel_CWriteStream& stream, const vl_CStatTest& test) const;
    // Reads a class id and the test after it. An id without creator (and no fallback) gives
    // null, the stored test skipped by its layer lengths. Stream errors pass through.
    std::unique_ptr<vl_CStatTest> Read(qel_CReadStream& stream, vl_MGlobalValueScope* scope) const;
    // 4 plus the test's streamed size; throws as Write for an unregistered id.
    int32_t GetArchivedSize(const vl_CStatTest& test) const;

private:
    qel_FourCC RegisteredID(const vl_CStatTest& test) const;

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
