#pragma once

#include <stdexcept>

// A data asset that cannot be read: missing file, malformed JSON or a field of the wrong shape.
// The message starts with the asset's file path.
class AssetException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
