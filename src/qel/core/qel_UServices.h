// qel_UServices: the one way the framework and the engine take their installable services,
// and the scope that installs one for a while.
#pragma once

// A service is a class, mostly an interface (qel_MClock, qel_MLocaleService,
// vl_MDependencyGraph), of which the process uses one installed object: the platform layer
// installs its own at start-up, tests install fakes for a scope. Every service class
// declares the same two static members, and no other function installs a service or
// answers the installed one:
//
//     // The installed service; without one, <what stands in>.
//     static qel_MXxx& Get();
//     // Installs the service (borrowed; null: none) and answers the one it replaces (null
//     // when none was installed).
//     static qel_MXxx* Install(qel_MXxx* service);
//
// Ownership: Install borrows. The caller keeps the service alive until it has installed
// another one or null in its place; the framework never deletes a service. Because Install
// answers the one it replaced, a scope puts that one back at its end (qel_StInstalled).
//
// Get never answers null. While none is installed, a built-in service stands in, which does
// what the program does without a platform (the C locale, the system clock, no sound,
// alerts on the standard error stream...); where nothing can stand in (the clipboard, the
// text engine, offscreen surfaces) Get throws, as its header says. The service's own
// source file keeps the installed pointer and may test it for null where the built-in
// service would not do.
//
// Install and Get belong to the main thread, unless the service's header allows other
// threads. A service used only through const methods may be taken as const
// (Install(const qel_MXxx*), and Get answers a const reference).

// Installs a service for the scope and puts the one it replaced back at the scope's end,
// also when an exception leaves it. A service that installs itself holds one as its last
// member, so that it is whole while installed. The service must outlive the scope.
template <class TService>
class qel_StInstalled {
public:
    using Pointer = decltype(TService::Install(nullptr));

    explicit qel_StInstalled(Pointer service) : mPrevious(TService::Install(service)) {}
    ~qel_StInstalled() { TService::Install(mPrevious); }
    qel_StInstalled(const qel_StInstalled&) = delete;
    qel_StInstalled& operator=(const qel_StInstalled&) = delete;

    // The service installed before the scope began (null when none was).
    Pointer GetPrevious() const { return mPrevious; }

private:
    Pointer mPrevious;
};
