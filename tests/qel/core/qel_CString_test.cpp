#include "qel_CString.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Byte operations of the string: null, empty, counts that stop at a zero byte.
TEST(QelString, AppendAndAssignStopAtZeroAndIgnoreNull)
{
    qel_CString s("ab");
    s.AppendChars("cd\0ef", 5);
    EXPECT_EQ(s, "abcd");
    s.AppendChars(nullptr, 3);
    s.AppendChars("xyz", 0);
    s.AppendCString("");
    EXPECT_EQ(s, "abcd");
    s.AssignChars("", 3);
    EXPECT_TRUE(s.empty());
    s.AssignCString("hello");
    s.Truncate(10);
    EXPECT_EQ(s, "hello");
    s.Truncate(2);
    EXPECT_EQ(s, "he");
    EXPECT_THROW(s.AssignSubstring(qel_CString("abc"), 4, 1), std::out_of_range);
    s.AssignSubstring(qel_CString("abc"), 1, 10);
    EXPECT_EQ(s, "bc");
}

TEST(QelString, CopiesAndFactories)
{
    const qel_CString s("hello");
    char buffer[16];
    EXPECT_EQ(s.CopySubstringToCString(3, 10, buffer), 2u);
    EXPECT_STREQ(buffer, "lo");
    EXPECT_EQ(s.CopySubstringToCString(9, 1, buffer), 0u);
    EXPECT_STREQ(buffer, "");
    const unsigned char pascal[] = {3, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(qel_CString::MakeStringFromPascal(pascal), "abc");
    EXPECT_EQ(qel_CString::MakeStringFromPascal(nullptr), "");
    EXPECT_EQ(qel_CString::MakeStringFromChars("abcdef", 3), "abc");
    EXPECT_EQ(qel_CString::MakeStringFromChars("ab", 9), "ab");
}
