#pragma once
// Engine::Result<T>: the value an operation made, or the error that kept it from making one.
// The one shape for failures that are reported rather than thrown (docs/DESIGN.md, "Failures"):
//
//     Result<std::string> text = ReadFile(path);
//     if (!text) return Error{"settings: " + text.error()};
//     Use(*text);
//
//     Result<void> Save() { ...; if (failed) return Error{"cannot save: " + why}; return {}; }
//
// An error is its message (the text the caller logs or passes on) and a code, 0 unless the
// operation documents others. Inspecting a result never throws, except taking the value of a
// failed one: value(), * and -> then throw BadResultAccess naming the error.
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine {

struct Error {
    explicit Error(std::string text, int errorCode = 0) : message(std::move(text)), code(errorCode) {}
    std::string message;
    int code = 0;
};

// Thrown when the value of a failed result is taken.
class BadResultAccess : public std::logic_error {
public:
    explicit BadResultAccess(const std::string& error)
        : std::logic_error("the value of a failed result was taken: " + error) {}
};

template <class T>
class [[nodiscard]] Result {
    static_assert(!std::is_reference_v<T>, "Result<T&>: hold a pointer instead");
    static_assert(!std::is_same_v<std::remove_cv_t<T>, Error>, "Result<Error>");

public:
    using value_type = T;

    Result(const T& value) : value_(value) {}
    Result(T&& value) : value_(std::move(value)) {}
    // Anything a T can be made from without a cast (a string literal for Result<std::string>).
    template <class U>
        requires(std::is_convertible_v<U &&, T> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
                 !std::is_same_v<std::remove_cvref_t<U>, Error> && !std::is_same_v<std::remove_cvref_t<U>, Result>)
    Result(U&& value) : value_(std::forward<U>(value)) {}
    Result(Error error) : error_(std::move(error.message)), code_(error.code) {}

    bool ok() const noexcept { return value_.has_value(); }
    explicit operator bool() const noexcept { return ok(); }

    T& value() & {
        Check();
        return *value_;
    }
    const T& value() const& {
        Check();
        return *value_;
    }
    T&& value() && {
        Check();
        return std::move(*value_);
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The value, or `fallback` when the operation failed.
    template <class U>
    T value_or(U&& fallback) const& {
        return ok() ? *value_ : static_cast<T>(std::forward<U>(fallback));
    }
    template <class U>
    T value_or(U&& fallback) && {
        return ok() ? std::move(*value_) : static_cast<T>(std::forward<U>(fallback));
    }

    // The error's message; empty when ok.
    const std::string& error() const noexcept { return error_; }
    // The error's code; 0 when ok or when the operation documents none.
    int code() const noexcept { return code_; }
    // The error, to pass on as the caller's own (only on a failed result).
    Error TakeError() && { return Error{std::move(error_), code_}; }

private:
    void Check() const {
        if (!value_) throw BadResultAccess(error_);
    }

    std::optional<T> value_;
    std::string error_;
    int code_ = 0;
};

template <>
class [[nodiscard]] Result<void> {
public:
    using value_type = void;

    Result() noexcept = default;
    Result(Error error) : failed_(true), error_(std::move(error.message)), code_(error.code) {}

    bool ok() const noexcept { return !failed_; }
    explicit operator bool() const noexcept { return ok(); }
    // Throws BadResultAccess on a failed result (for callers that treat failure as a fault).
    void value() const {
        if (failed_) throw BadResultAccess(error_);
    }
    const std::string& error() const noexcept { return error_; }
    int code() const noexcept { return code_; }
    Error TakeError() && { return Error{std::move(error_), code_}; }

private:
    bool failed_ = false;
    std::string error_;
    int code_ = 0;
};

}  // namespace Engine
