#pragma once
// The library's instance ids and its own exceptions.
//
// Base: every library object that derives from it takes a 64-bit id from one
// process-wide counter when it is constructed; copies keep the id of their
// source. The first object of the process gets id 0.
//
// ExceptionBase and its kinds are the only exceptions the library throws
// itself, and only for misuse (a second instance of a one-instance class, a
// malformed hex text). Ordinary failures give flags, empty results or defaults.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace Trellum {

// Draws the next instance id: returns the counter's value and adds 1 to it.
std::uint64_t takeInstanceId() noexcept;

class Base {
public:
    Base() noexcept : id_(takeInstanceId()) {}
    Base(const Base&) noexcept = default;
    Base& operator=(const Base&) noexcept = default;

    // The counter's value when this object (or the one it was copied from)
    // was constructed.
    std::uint64_t id() const noexcept { return id_; }

protected:
    ~Base() = default;

private:
    std::uint64_t id_;
};

class ExceptionBase : public std::exception {
public:
    // No message: what() gives "Unknown exception".
    ExceptionBase() noexcept = default;
    // A copy of the text; a null pointer counts as no message.
    explicit ExceptionBase(const char* message);
    explicit ExceptionBase(const std::string& message);
    // The wide text narrowed unit by unit to the low byte, then copied; a null
    // pointer counts as no message.
    explicit ExceptionBase(const wchar_t* message);
    explicit ExceptionBase(const std::wstring& message);
    ExceptionBase(const ExceptionBase& other) noexcept = default;
    ExceptionBase& operator=(const ExceptionBase& other) noexcept = default;
    ~ExceptionBase() override = default;

    const char* what() const noexcept override;

private:
    // Shared and immutable, so copying an exception cannot throw.
    std::shared_ptr<const std::string> message_;
};

// "Singleton already instantiated!"
class ExceptionSingleton : public ExceptionBase {
public:
    ExceptionSingleton();
};

// Thrown by the hex decoders for a malformed hex text.
class ExceptionHash : public ExceptionBase {
public:
    explicit ExceptionHash(const char* message) : ExceptionBase(message) {}
};

} // namespace Trellum
