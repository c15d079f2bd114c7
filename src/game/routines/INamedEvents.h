#pragma once

class NamedEvents;

// An object whose events can be found by name (event waits look their event up here).
class INamedEvents {
public:
    virtual ~INamedEvents() = default;
    virtual NamedEvents& Events() = 0;
};
