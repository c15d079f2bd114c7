#pragma once

// Init does its work once and sets Initialized; later calls do nothing.
class IInilizable {
public:
    virtual ~IInilizable() = default;
    virtual bool Initialized() const = 0;
    virtual void Init() = 0;
};
