// A test helper: pins the framework's locale service for the lifetime of one object.
#pragma once

#include "qel_CBasicLocaleService.h"
#include "qel_MLocaleService.h"
#include "qel_UServices.h"

#include <memory>
#include <utility>

// Installs a built-in locale service with the given punctuation, or the service given, and
// puts the previous service back on destruction, so each test states the punctuation it
// depends on. Owns the service it installs.
class qel_CPinnedLocale {
public:
    explicit qel_CPinnedLocale(char32_t decimalPoint = U'.', char32_t thousandsSeparator = U',')
        : qel_CPinnedLocale(std::make_unique<qel_CBasicLocaleService>(decimalPoint, thousandsSeparator))
    {
    }
    explicit qel_CPinnedLocale(std::unique_ptr<qel_MLocaleService> service)
        : mService(std::move(service)), mInstalled(mService.get())
    {
    }
    qel_CPinnedLocale(const qel_CPinnedLocale&) = delete;
    qel_CPinnedLocale& operator=(const qel_CPinnedLocale&) = delete;

private:
    std::unique_ptr<qel_MLocaleService> mService;
    qel_StInstalled<qel_MLocaleService> mInstalled;
};
