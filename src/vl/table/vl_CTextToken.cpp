/*
 * Sorts each counted character into the twelve counters, of which one character can raise several;
 * Reset clears the counts and the text together.
 */
#include "vl_CTextToken.h"

void vl_CTextToken::CountChar(unsigned char c, unsigned char partner, bool inQuotes)
{
    if (c >= 0x80 && c < 0xC0)
        return; // the continuation of a character already counted
    Add(0);
    // Bytes from 0x80 up pass as printable; a tab does not, so it raises 0, 4 and 6 but not 1.
    const bool printable = (c >= 0x20 && c != 0x7F);
    if (printable)
        Add(1);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
    const bool digit = c >= '0' && c <= '9';
    const bool white = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    if (letter)
        Add(2);
    else if (digit)
        Add(3);
    else if (white)
        Add(4);
    switch (c) {
    case ' ':
        Add(5);
        if (partner == ' ')
            Add(10);
        break;
    case '\t':
        Add(6);
        break;
    case '-':
    case '_':
        Add(7);
        break;
    case ',':
        Add(8);
        if (!inQuotes)
            Add(9);
        break;
    default:
        break;
    }
    // A 7 under a 3 raises 0, 1, 3 and 11; a partner of 0 matches no digit.
    if (digit && partner >= '0' && partner <= '9')
        Add(11);
}

void vl_CTextToken::Reset()
{
    mCounts.fill(0);
    mText.clear();
}
