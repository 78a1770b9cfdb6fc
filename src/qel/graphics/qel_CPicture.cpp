/*
 * Shares platform pictures between holders by counting them in a process-wide map keyed by the
 * picture's address, and records, writes and reads such pictures. A holder that takes a picture
 * registers it. Destruction, assignment and a new recording give it up through Drop, which ends a
 * running recording, lowers the count and disposes of the picture when no holder is left and it is
 * not marked kept. Release instead marks the picture kept and hands it to the caller.
 */
#include "qel_CPicture.h"

#include "qel_CPlatformPicture.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UImageServices.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// keep is never cleared while the entry lives; it goes only when the count reaches 0 and the entry
// is erased. A picture registered again after that starts unmarked.
struct SEntry {
    int32_t count = 0;
    int32_t keep = 0;
};

// The process's holder counts, by picture. Made on first use and kept until exit.
std::map<const qel_CPlatformPicture*, SEntry>& Registry()
{
    static auto* registry = new std::map<const qel_CPlatformPicture*, SEntry>();
    return *registry;
}

void Register(const qel_CPlatformPicture* picture)
{
    // A picture not yet in the map gets a zeroed entry here, so its first holder makes the count
    // 1.
    ++Registry()[picture].count;
}

// Call it only for a registered picture: the lookup would otherwise add an entry with count 0 that
// no holder stands behind.
void MarkKept(const qel_CPlatformPicture* picture)
{
    Registry()[picture].keep = 1;
}

// The holders left after this one; 0 also for a picture that was not registered.
int32_t Unregister(const qel_CPlatformPicture* picture)
{
    auto& registry = Registry();
    const auto found = registry.find(picture);
    if (found == registry.end()) {
        return 0;
    }
    if (--found->second.count <= 0) {
        registry.erase(found);
        return 0;
    }
    return found->second.count;
}

// Pictures are read a block at a time, so that a stream that cannot tell its length
// still cannot make one allocate more than it delivers.
constexpr int32_t kReadBlock = 1 << 20;

} // namespace

int32_t qel_UPictureRegistry::GetHolderCount(const qel_CPlatformPicture* picture)
{
    const auto found = Registry().find(picture);
    return found == Registry().end() ? 0 : found->second.count;
}

bool qel_UPictureRegistry::IsKept(const qel_CPlatformPicture* picture)
{
    const auto found = Registry().find(picture);
    return found != Registry().end() && found->second.keep != 0;
}

qel_CPicture::qel_CPicture() = default;

qel_CPicture::qel_CPicture(qel_CPlatformPicture* picture, bool adopt) : mHandle(picture)
{
    if (mHandle != nullptr) {
        Register(mHandle);
        if (!adopt) {
            MarkKept(mHandle);
        }
        mFrame = qel_CRect::FromMacRect(qel_UImageServices::GetPictureBounds(*mHandle));
    }
}

qel_CPicture::qel_CPicture(const qel_CRect& frame) : mFrame(frame)
{
}

qel_CPicture::qel_CPicture(const qel_CPicture& other)
{
    Share(other.mHandle);
    if (mHandle != nullptr) {
        mFrame = qel_CRect::FromMacRect(qel_UImageServices::GetPictureBounds(*mHandle));
    }
}

qel_CPicture& qel_CPicture::operator=(const qel_CPicture& other)
{
    if (this == &other) {
        return *this;
    }
    // If both holders have the same picture its count is at least 2 here, so Drop cannot dispose
    // of it: 2 falls to 1 and Share brings it back to 2.
    Drop();
    mFrame = other.mFrame;
    Share(other.mHandle);
    return *this;
}

qel_CPicture::~qel_CPicture()
{
    Drop();
}

void qel_CPicture::Share(qel_CPlatformPicture* handle)
{
    mHandle = handle;
    if (mHandle != nullptr) {
        Register(mHandle);
    }
}

void qel_CPicture::Drop()
{
    // This has to come before mHandle is cleared, because EndRecording finishes the picture
    // through that pointer.
    EndRecording();
    if (mHandle == nullptr) {
        return;
    }
    qel_CPlatformPicture* const handle = std::exchange(mHandle, nullptr);
    // The mark is read before Unregister, which erases it together with the entry when this is the
    // last holder.
    const bool kept = qel_UPictureRegistry::IsKept(handle);
    if (Unregister(handle) == 0 && !kept) {
        qel_UImageServices::ReleasePicture(handle);
    }
}

qel_CRect qel_CPicture::GetFrame() const
{
    if (mHandle != nullptr && !mRecording) {
        return qel_CRect::FromMacRect(qel_UImageServices::GetPictureBounds(*mHandle));
    }
    return mFrame;
}

qel_CPoint qel_CPicture::GetSize() const
{
    const qel_CRect frame = GetFrame();
    return qel_CPoint(frame.GetWidth(), frame.GetHeight());
}

void qel_CPicture::BeginRecording(const qel_CCanvas* /*canvas*/)
{
    // Drop leaves mFrame as it was, so the new recording covers the holder's existing frame. It
    // also clears mHandle, which is why a failure below leaves the holder idle.
    Drop();
    std::unique_ptr<qel_CPlatformPicture> recording;
    try {
        recording = qel_CPlatformPicture::MakeRecording(mFrame);
    } catch (const qel_XPlatformError&) {
        // The surface could not be allocated: to the holder's callers this is the
        // picture that could not be opened.
        throw std::bad_alloc();
    }
    mHandle = recording.release();
    Register(mHandle);
    mRecording = true;
}

void qel_CPicture::EndRecording()
{
    if (!mRecording) {
        return;
    }
    // Cleared before the call, so that if finishing throws, a later Drop does not try to finish
    // the same recording again.
    mRecording = false;
    mHandle->FinishRecording();
}

qel_CPlatformPicture* qel_CPicture::Release()
{
    EndRecording();
    if (mHandle == nullptr) {
        return nullptr;
    }
    // The mark must be set while the entry still exists. With three holders, count 2 and the mark
    // remain, so the other two will not dispose of the picture; with one, the entry disappears and
    // the registry no longer knows the picture.
    MarkKept(mHandle);
    Unregister(mHandle);
    return std::exchange(mHandle, nullptr);
}

void WritePicture(const qel_CPicture& picture, qel_CWriteStream& stream)
{
    const qel_CPlatformPicture* handle = picture.GetHandle();
    if (handle == nullptr) {
        stream.WriteUInt32(0);
        stream.WriteInt32(0);
        stream.WriteInt32(0);
        return;
    }
    // The size is obtained before the first write, so a failure here leaves no partial record in
    // the stream.
    const int32_t size = qel_UImageServices::GetHandleSizeChecked(handle);
    stream.WriteUInt32(handle->GetKind());
    stream.WriteUInt32(handle->GetVersion());
    stream.WriteInt32(size);
    stream.WriteBytes(handle->GetBytes().data(), size);
}

int32_t GetPictureStreamedSize(const qel_CPicture& picture)
{
    const int32_t size = qel_UImageServices::GetHandleSizeChecked(picture.GetHandle());
    // Compared by subtraction because 12 + size could overflow: the largest size accepted is
    // 2147483635, which gives exactly INT32_MAX.
    if (size > INT32_MAX - 12) {
        throw qel_XPlatformError(qel_UImageServices::kPictureSizeError);
    }
    return 12 + size;
}

void ReadPicture(qel_SPictureReadTarget& target, qel_CReadStream& stream)
{
    *target.picture = qel_CPicture();
    // Type and version are stored before the record is judged, so the caller can see what kind of
    // record was skipped.
    target.type = stream.ReadUInt32();
    target.version = stream.ReadUInt32();
    const int32_t length = stream.ReadInt32();
    stream.CheckCount(length, 1, "picture bytes");
    const bool known = (target.type == kPictureRecordType && target.version <= 2) ||
                       (target.type == kMetafileRecordType && target.version <= kMetafileRecordVersion);
    if (!known || length == 0) {
        stream.SkipBytes(length);
        return;
    }
    std::vector<uint8_t> bytes;
    try {
        // The buffer grows just ahead of the data: 2,500,000 bytes arrive as two blocks of
        // 1,048,576 and one of 402,848.
        for (int32_t done = 0; done < length;) {
            const int32_t block = std::min(kReadBlock, length - done);
            bytes.resize(static_cast<size_t>(done) + static_cast<size_t>(block));
            stream.ReadBytes(bytes.data() + done, block);
            done += block;
        }
    } catch (const std::bad_alloc&) {
        throw qel_XMemoryError("no memory for a picture of " + std::to_string(length) + " bytes");
    }
    // The holder owns what it read: its last holder disposes of it.
    *target.picture = qel_CPicture(new qel_CPlatformPicture(std::move(bytes), target.type, target.version), true);
}
