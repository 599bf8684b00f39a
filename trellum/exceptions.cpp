/*
 * Hands out instance ids from one atomic counter and keeps exception messages as shared, immutable
 * strings that what() reads without allocating.
 */
#include "trellum/exceptions.h"

#include "platform/wide.h"

#include <atomic>
#include <cwchar>

namespace Trellum {

namespace {
// Zero before any code runs (constant-initialised), so objects built while
// globals are initialised take ids too.
constinit std::atomic<std::uint64_t> instanceCounter{0};
} // namespace

std::uint64_t takeInstanceId() noexcept
{
    // Relaxed order is enough: the addition itself is atomic, so concurrent callers draw different
    // ids, and no other data is published through the counter.
    return instanceCounter.fetch_add(1, std::memory_order_relaxed);
}

ExceptionBase::ExceptionBase(const char* message)
{
    if (message != nullptr)
        message_ = std::make_shared<const std::string>(message);
}

ExceptionBase::ExceptionBase(const std::string& message) : message_(std::make_shared<const std::string>(message)) {}

ExceptionBase::ExceptionBase(const wchar_t* message)
{
    if (message != nullptr)
        message_ = std::make_shared<const std::string>(platform::narrow(std::wstring_view(message)));
}

ExceptionBase::ExceptionBase(const std::wstring& message)
    : message_(std::make_shared<const std::string>(platform::narrow(message)))
{
}

const char* ExceptionBase::what() const noexcept
{
    // Tests for a stored message, not for its length: an exception built from "" gives "", not the
    // default text.
    return message_ ? message_->c_str() : "Unknown exception";
}

ExceptionSingleton::ExceptionSingleton() : ExceptionBase("Singleton already instantiated!") {}

} // namespace Trellum
