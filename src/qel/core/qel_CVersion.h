// qel_CVersion: the program's version number, as documents store it and users see it.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>
#include <string>

class qel_CReadStream;
class qel_CWriteStream;

// Major, minor and revision numbers, an optional development release, a stage (a, b, c or
// f) with its number, and a four-character tag kept with the version (the program's own
// version carries 'MVT '). The tag takes no part in comparisons. A value type.
class qel_CVersion {
public:
    // A development release of this value or more means none.
    static constexpr uint16_t kNoDevelopmentRelease = 15;
    // FormatVersion flag: no dot before the revision number.
    static constexpr uint32_t kNoRevisionDot = 1;

    qel_CVersion() = default;
    qel_CVersion(uint16_t major, uint16_t minor, uint16_t revision, uint16_t developmentRelease, uint16_t stage,
                 uint16_t stageNumber, qel_FourCC tag = 0)
        : mMajor(major), mMinor(minor), mRevision(revision), mDevelopmentRelease(developmentRelease),
          mStage(stage), mStageNumber(stageNumber), mTag(tag)
    {
    }
    virtual ~qel_CVersion() = default;
    qel_CVersion(const qel_CVersion&) = default;
    qel_CVersion& operator=(const qel_CVersion&) = default;

    uint16_t GetMajor() const { return mMajor; }
    uint16_t GetMinor() const { return mMinor; }
    uint16_t GetRevision() const { return mRevision; }
    uint16_t GetDevelopmentRelease() const { return mDevelopmentRelease; }
    uint16_t GetStage() const { return mStage; }
    uint16_t GetStageNumber() const { return mStageNumber; }
    qel_FourCC GetTag() const { return mTag; }

    // 16: the six numbers as uint16, then the tag as int32; not a layered object.
    static constexpr int32_t GetStreamedSize() { return 16; }
    void WriteToStream(qel_CWriteStream& stream) const;
    // Reads the fields in order; a stream that ends early leaves the later fields as they
    // were and throws qel_XUnderflowError.
    void ReadFromStream(qel_CReadStream& stream);

    // This version <= other, comparing major, minor, revision, development release, stage
    // and stage number in that order. A development release sorts before the same version
    // without one (15 means none).
    bool IsAtMost(const qel_CVersion& other) const;
    // This version < other, by the same order; equal versions are not earlier.
    bool IsEarlierThan(const qel_CVersion& other) const;

    // Replaces text with the version's text: major.minor, then .revision unless it is 0
    // (without the dot with kNoRevisionDot), then DR and the development release when it
    // is 14 or less, then the stage letter (a, b, c, f for stages 0 to 3; nothing for
    // other stages) with its number in at least two digits: 2.4f01, 1.0DR5b05, 0.3.4a00.
    void FormatVersion(uint32_t flags, std::string& text) const;

private:
    int Compare(const qel_CVersion& other) const;

    uint16_t mMajor = 0;
    uint16_t mMinor = 0;
    uint16_t mRevision = 0;
    uint16_t mDevelopmentRelease = 0;
    uint16_t mStage = 0;
    uint16_t mStageNumber = 0;
    qel_FourCC mTag = 0;
};
