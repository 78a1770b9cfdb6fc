#include "qel_CStringSink.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <utility>

void qel_CStringSink::Reset()
{
    std::string().swap(mText);
}

bool qel_CStringSink::ReadSome(void* /*dst*/, int32_t& n)
{
    n = 0;
    return false;
}

void qel_CStringSink::Reserve(int32_t n)
{
    if (n <= 0)
        return;
    const int64_t end = static_cast<int64_t>(mText.size()) + n;
    if (end > kUnknownCount || static_cast<size_t>(end) <= mText.capacity())
        return;
    mText.reserve(mText.empty() ? static_cast<size_t>(end) : std::max(static_cast<size_t>(end), 2 * mText.capacity()));
}

std::string qel_CStringSink::TakeText()
{
    std::string text = std::move(mText);
    mText.clear();
    return text;
}

void qel_CStringSink::DoWrite(const void* src, int32_t n)
{
    if (n <= 0)
        return;
    if (static_cast<int64_t>(mText.size()) + n > kUnknownCount)
        throw qel_XOverflowError();
    mText.append(static_cast<const char*>(src), static_cast<size_t>(n));
}
