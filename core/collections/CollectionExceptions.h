#pragma once
// Failures of the collection utilities. Each derives from the standard exception a C++ caller
// would expect (std::out_of_range, std::invalid_argument, std::logic_error, std::bad_cast).
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Vankit::Core {

// An argument that is wrong in itself (for example too little room left in a target array).
class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An index or count outside what the collection allows.
class ArgumentOutOfRangeException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A position outside an array's bounds.
class IndexOutOfRangeException : public std::out_of_range {
public:
    IndexOutOfRangeException() : std::out_of_range("Index was outside the bounds of the array.") {}
};

// A dictionary lookup of an absent key.
class KeyNotFoundException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An operation that the object's current state does not allow.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A value that the target type cannot hold.
class InvalidCastException : public std::bad_cast {
public:
    explicit InvalidCastException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace Vankit::Core
