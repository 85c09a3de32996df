#pragma once
// Two exception types of the core module; nothing raises them.
#include <stdexcept>

namespace Vankit::Core {

class NotImplementedError : public std::logic_error {
public:
    NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

class NotInstallException : public NotImplementedError {
public:
    NotInstallException() = default;
};

class NotUseException : public NotImplementedError {
public:
    NotUseException() = default;
};

}  // namespace Vankit::Core
