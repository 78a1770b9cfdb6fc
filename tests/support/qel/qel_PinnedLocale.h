// A test helper: pins the framework's locale service for the lifetime of one object.
#pragma once

#include "qel_CBasicLocaleService.h"
#include "qel_MLocaleService.h"

#include <memory>
#include <utility>

// Installs a built-in locale service with the given punctuation and puts the previous
// service back on destruction, so each test states the punctuation it depends on.
class qel_CPinnedLocale {
public:
    explicit qel_CPinnedLocale(char32_t decimalPoint = U'.', char32_t thousandsSeparator = U',')
        : mPrevious(qel_MLocaleService::Install(
              std::make_unique<qel_CBasicLocaleService>(decimalPoint, thousandsSeparator)))
    {
    }
    explicit qel_CPinnedLocale(std::unique_ptr<qel_MLocaleService> service)
        : mPrevious(qel_MLocaleService::Install(std::move(service)))
    {
    }
    ~qel_CPinnedLocale() { qel_MLocaleService::Install(std::move(mPrevious)); }
    qel_CPinnedLocale(const qel_CPinnedLocale&) = delete;
    qel_CPinnedLocale& operator=(const qel_CPinnedLocale&) = delete;

private:
    std::unique_ptr<qel_MLocaleService> mPrevious;
};
