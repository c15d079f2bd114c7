#pragma once

#include <stdexcept>
#include <string>

// Misuse of an operation. The engine catches these at every hook, handler and routine-step
// boundary, logs one error line with the message and goes on.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class InvalidCastException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class ArgumentOutOfRangeException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class IndexOutOfRangeException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class NullReferenceException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
