// qel_CCursor: a mouse cursor made from one of the program's cursor resources, and the
// cursor services the platform fills.
#pragma once

#include <cstdint>
#include <memory>

// A cursor as the platform holds it; only the services that made it look inside.
class qel_MPlatformCursor {
public:
    virtual ~qel_MPlatformCursor() = default;
};

// The platform's cursors; a service (qel_UServices.h): the platform layer installs its
// services at start-up (tests install theirs). Main thread only.
class qel_MCursorServices {
public:
    virtual ~qel_MCursorServices() = default;
    // The cursor resource with the number among the framework's own cursors or among
    // the application's; null when there is none.
    virtual std::unique_ptr<qel_MPlatformCursor> LoadCursor(bool framework, int32_t number) = 0;
    // Makes the cursor (made by these services, alive while current) the current one.
    virtual void SetCursor(const qel_MPlatformCursor& cursor) = 0;
    // Makes the platform's standard arrow current.
    virtual void SetArrowCursor() = 0;

    // The installed services; without any, services that have no cursors and set none.
    static qel_MCursorServices& Get();
    // Installs the services (borrowed; null for none) and answers the ones they replace
    // (null when none were installed). Cursors made before keep what the previous
    // services gave them; they must not be set after those services are gone.
    static qel_MCursorServices* Install(qel_MCursorServices* services);
};

// Holds a cursor loaded from a resource, and sets it. Owned by whoever made it; the
// system cursors (qel_USystemCursors) keep theirs for the run. Main thread only.
class qel_CCursor {
public:
    // A negative id names the framework's cursor -id, any other the application's
    // cursor id. Throws qel_XPlatformError(kResourceNotFound) when there is no such
    // cursor, or no services are installed.
    explicit qel_CCursor(int32_t resourceId);
    // Adopts a cursor already loaded (may be null: setting it then does nothing).
    static std::unique_ptr<qel_CCursor> FromHandle(std::unique_ptr<qel_MPlatformCursor> cursor, int32_t resourceId);
    qel_CCursor(const qel_CCursor&) = delete;
    qel_CCursor& operator=(const qel_CCursor&) = delete;
    virtual ~qel_CCursor();

    // Makes this cursor current; nothing without installed services.
    virtual void Set() const;

    int32_t GetResourceID() const { return mResourceID; }
    const qel_MPlatformCursor* GetPlatformCursor() const { return mCursor.get(); }

protected:
    qel_CCursor(std::unique_ptr<qel_MPlatformCursor> cursor, int32_t resourceId);

private:
    std::unique_ptr<qel_MPlatformCursor> mCursor;
    int32_t mResourceID;
};
