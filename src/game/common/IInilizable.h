#pragma once

// The same contract as IInitializable under a second spelling that callers use
// (AutoCameraSizer): Init does its work once and sets Initialized; later calls do nothing.
class IInilizable {
public:
    virtual ~IInilizable() = default;
    virtual bool Initialized() const = 0;
    virtual void Init() = 0;
};
