/*
 * Streams, orders and prints a version. Writing and reading go through the same seven fields in
 * the same order, so a change to one must be made in the other. Both public comparisons rest on
 * Compare, while the text is built piece by piece from the numbers alone, without the tag.
 */
#include "qel_CVersion.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UNumberText.h"

#include <array>

void qel_CVersion::WriteToStream(qel_CWriteStream& stream) const
{
    stream.WriteUInt16(mMajor);
    stream.WriteUInt16(mMinor);
    stream.WriteUInt16(mRevision);
    stream.WriteUInt16(mDevelopmentRelease);
    stream.WriteUInt16(mStage);
    stream.WriteUInt16(mStageNumber);
    // The cast keeps all 32 bits, and the cast in ReadFromStream restores them.
    stream.WriteInt32(static_cast<int32_t>(mTag));
}

void qel_CVersion::ReadFromStream(qel_CReadStream& stream)
{
    mMajor = stream.ReadUInt16();
    mMinor = stream.ReadUInt16();
    mRevision = stream.ReadUInt16();
    mDevelopmentRelease = stream.ReadUInt16();
    mStage = stream.ReadUInt16();
    mStageNumber = stream.ReadUInt16();
    mTag = static_cast<qel_FourCC>(stream.ReadInt32());
}

int qel_CVersion::Compare(const qel_CVersion& other) const
{
    const std::array<uint16_t, 6> mine = {mMajor, mMinor, mRevision, mDevelopmentRelease, mStage, mStageNumber};
    const std::array<uint16_t, 6> theirs = {other.mMajor,  other.mMinor, other.mRevision, other.mDevelopmentRelease,
                                            other.mStage, other.mStageNumber};
    for (size_t i = 0; i < mine.size(); ++i) {
        // The first differing field decides: 2.4f01 against 2.4.1a00 stops at revision, 0 < 1, and
        // gives -1 before the stages are looked at.
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i] ? -1 : 1;
    }
    return 0;
}

bool qel_CVersion::IsAtMost(const qel_CVersion& other) const
{
    return Compare(other) <= 0;
}

bool qel_CVersion::IsEarlierThan(const qel_CVersion& other) const
{
    return Compare(other) < 0;
}

void qel_CVersion::FormatVersion(uint32_t flags, std::string& text) const
{
    std::string number;
    qel_UNumberText::IntegerToString(mMajor, number);
    text = number;
    text += '.';
    qel_UNumberText::IntegerToString(mMinor, number);
    text += number;
    if (mRevision != 0) {
        // With the flag, 0.3.4 comes out as 0.34.
        if ((flags & kNoRevisionDot) == 0)
            text += '.';
        qel_UNumberText::IntegerToString(mRevision, number);
        text += number;
    }
    if (mDevelopmentRelease < kNoDevelopmentRelease) {
        text += "DR";
        qel_UNumberText::IntegerToString(mDevelopmentRelease, number);
        text += number;
    }
    static constexpr char kStageLetters[] = {'a', 'b', 'c', 'f'};
    // This bound also keeps the index inside kStageLetters.
    if (mStage < 4) {
        text += kStageLetters[mStage];
        // Pads 1 to 01; 12 stays 12.
        if (mStageNumber <= 9)
            text += '0';
        qel_UNumberText::IntegerToString(mStageNumber, number);
        text += number;
    }
}
