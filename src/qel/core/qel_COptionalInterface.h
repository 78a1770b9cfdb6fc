// qel_COptionalInterface: the base of the objects a component answers when asked for one
// of its optional interfaces by four-character id.
#pragma once

// A component that offers an interface answers QueryInterface(id) with a pointer to an
// object of the interface's own class (each declares its kInterfaceID), which the caller
// casts back to that class; a component without it answers null. The object belongs to
// the component that answers it and lives as long as the component, unless that
// interface's class says otherwise. Main thread only.
class qel_COptionalInterface {
public:
    virtual ~qel_COptionalInterface() = default;

protected:
    qel_COptionalInterface() = default;
    qel_COptionalInterface(const qel_COptionalInterface&) = default;
    qel_COptionalInterface& operator=(const qel_COptionalInterface&) = default;
};
