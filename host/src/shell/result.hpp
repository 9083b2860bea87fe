#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace qel::shell {

// An error of the shell: a message and, optionally, the error that caused it.
class Error {
public:
    Error() = default;
    explicit Error(std::string message) : message_(std::move(message)) {}
    Error(std::string message, Error cause)
        : message_(std::move(message)), cause_(std::make_shared<const Error>(std::move(cause))) {}

    // An error of the program's own compiled-in settings: the build itself is
    // broken, so the shell reports the message alone, without the framing of the
    // step that met it.
    static Error broken_build(std::string message) {
        Error error(std::move(message));
        error.broken_build_ = true;
        return error;
    }
    bool is_broken_build() const { return broken_build_; }

    const std::string& message() const { return message_; }
    const Error* cause() const { return cause_.get(); }

    // "message: cause: cause's cause ..."
    std::string to_string() const;
    // The debugging form: Error { message: "...", cause: Error { ... } }
    std::string debug() const;

private:
    std::string message_;
    std::shared_ptr<const Error> cause_;
    bool broken_build_ = false;
};

// A value or an error.
template <class T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const Error& error() const { return std::get<1>(state_); }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, Error> state_;
};

// Success or an error.
class Status {
public:
    Status() = default;
    Status(Error error) : error_(std::make_shared<const Error>(std::move(error))) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }

private:
    std::shared_ptr<const Error> error_;
};

}  // namespace qel::shell
