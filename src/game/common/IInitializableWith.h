#pragma once

// IInitializable whose Init takes a data record (Shape with InitParams): Init does its work
// once with the given record and sets Initialized; later calls do nothing.
template <class TParams> class IInitializableWith {
public:
    virtual ~IInitializableWith() = default;
    virtual bool Initialized() const = 0;
    virtual void Init(const TParams& params) = 0;
};
