/*
 * Turns a test into a class id followed by the test's own stream form, and back again through a
 * table of creators keyed by that id. Write and GetArchivedSize share one registration check, so
 * neither accepts a test whose id is missing from the table. The creators therefore have to be
 * registered before the first test is written, sized or read.
 */
#include "vl_CStatTestArchiver.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_MStreamable.h"
#include "vl_CStatTest.h"

#include <unordered_map>

struct vl_CStatTestArchiver::SImpl {
    std::unordered_map<qel_FourCC, Creator> creators;
};

vl_CStatTestArchiver::vl_CStatTestArchiver() : mImpl(std::make_unique<SImpl>()) {}

vl_CStatTestArchiver::~vl_CStatTestArchiver() = default;

vl_CStatTestArchiver& vl_CStatTestArchiver::Instance()
{
    static vl_CStatTestArchiver archiver;
    return archiver;
}

void vl_CStatTestArchiver::Register(qel_FourCC id, Creator creator)
{
    if (creator != nullptr)
        mImpl->creators.emplace(id, creator);
}

bool vl_CStatTestArchiver::IsRegistered(qel_FourCC id) const
{
    return mImpl->creators.count(id) != 0;
}

qel_FourCC vl_CStatTestArchiver::RegisteredID(const vl_CStatTest& test) const
{
    const qel_FourCC id = test.GetClassID();
    // The fallback creator does not count here: an id without an entry of its own is refused even
    // when Read would hand it to the fallback.
    if (!IsRegistered(id))
        throw qel_XFormatError("vl_CStatTestArchiver: test class '" + qel_FourCharText(id) + "' is not registered");
    return id;
}

void vl_CStatTestArchiver::Write(qel_CWriteStream& stream, const vl_CStatTest& test) const
{
    stream.WriteUInt32(RegisteredID(test));
    test.Write(stream);
}

std::unique_ptr<vl_CStatTest> vl_CStatTestArchiver::Read(qel_CReadStream& stream, vl_MGlobalValueScope* scope) const
{
    const qel_FourCC id = stream.ReadUInt32();
    auto it = mImpl->creators.find(id);
    if (it == mImpl->creators.end())
        it = mImpl->creators.find(kFallbackID);
    if (it == mImpl->creators.end()) {
        qel_MStreamable skipped;
        skipped.Read(stream);
        return nullptr;
    }
    std::unique_ptr<vl_CStatTest> test = it->second(scope);
    test->Read(stream);
    return test;
}

int32_t vl_CStatTestArchiver::GetArchivedSize(const vl_CStatTest& test) const
{
    // Called for its exception alone; the id itself takes the 4 bytes added below.
    RegisteredID(test);
    return test.GetStreamedSize() + 4;
}
