// A test helper: the display texts of dates, installed as the application's resources.
#pragma once

#include "qel_CResourceFile.h"

#include <gtest/gtest.h>

#include <string_view>

// The order templates of string list 138, as the program has them.
inline constexpr std::string_view kDateTimeDisplayItems[] = {
    "No date", "No time", "<1>, <2>", "<2>, <1>", "<1> on <2>", "<2> at <1>",
};

// Name lists that the display must take from the resources, not from the calendar: short
// months in capitals and only three of them (April on keeps the calendar's names), long
// names with white space to trim; the short weekday names are missing.
inline constexpr qel_STextResourceTable kDateTimeNameTexts[] = {
    {2048, "JAN , FEB,MAR"},
    {2049, " January, February,March, April, May, June, July, August, September, October, "
           "November, December "},
    {2051, "Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday"},
};

inline constexpr qel_SStringListTable kDateTimeLists[] = {{138, kDateTimeDisplayItems}};

// Installs the display tables for each test and puts the previous resources back after it.
class qel_CDateTimeResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { mPrevious = qel_CResourceFile::Install(&mFile); }
    void TearDown() override { qel_CResourceFile::Install(mPrevious); }

private:
    qel_CResourceFile mFile{kDateTimeLists, kDateTimeNameTexts};
    const qel_CResourceFile* mPrevious = nullptr;
};
