#include "platform/library_errors.h"

#include <SFML/System/Err.hpp>

#include <mutex>
#include <ostream>

namespace platform::LibraryErrors {

namespace {

// The messages of the thread that took them, when it did.
thread_local std::string* takenText = nullptr;

// Unbuffered, so that every piece is routed as it is written: each reaches
// the taking thread or, under the lock, the destination.
class Owner : public std::streambuf {
public:
    explicit Owner(std::streambuf* library) : library_(library), destination_(library) {}

    void setDestination(std::streambuf* destination)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        destination_ = destination != nullptr ? destination : library_;
    }

    void send(const char* text, std::streamsize count)
    {
        if (count <= 0)
            return;
        if (takenText != nullptr) {
            takenText->append(text, static_cast<std::size_t>(count));
            return;
        }
        const std::lock_guard<std::mutex> hold(lock_);
        if (destination_ != nullptr)
            destination_->sputn(text, count);
    }

    // A whole message from this program, flushed as a line the library ends
    // with std::endl is.
    void sendWhole(const char* text, std::streamsize count)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (destination_ == nullptr)
            return;
        if (count > 0)
            destination_->sputn(text, count);
        destination_->pubsync();
    }

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        send(text, count);
        return count;
    }

    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char one = traits_type::to_char_type(c);
        send(&one, 1);
        return c;
    }

    int sync() override
    {
        if (takenText != nullptr)
            return 0;
        const std::lock_guard<std::mutex> hold(lock_);
        return destination_ != nullptr ? destination_->pubsync() : 0;
    }

private:
    std::mutex lock_;
    std::streambuf* const library_;
    std::streambuf* destination_;
};

// Never destroyed: the library may still write while the program's globals
// are torn down.
Owner& owner()
{
    static Owner* const installed = [] {
        std::ostream& stream = sf::err();
        auto* made = new Owner(stream.rdbuf());
        stream.rdbuf(made);
        return made;
    }();
    return *installed;
}

// Put in place while the program starts, on its only thread.
[[maybe_unused]] const bool ownerInstalled = (owner(), true);

} // namespace

void setDestination(std::streambuf* destination) { owner().setDestination(destination); }

void write(std::string_view text) { owner().sendWhole(text.data(), static_cast<std::streamsize>(text.size())); }

void writeNaming(std::string text, std::string_view unnamed, std::string_view named)
{
    if (!unnamed.empty()) {
        for (std::size_t at = text.find(unnamed); at != std::string::npos;
             at = text.find(unnamed, at + named.size()))
            text.replace(at, unnamed.size(), named);
    }
    write(text);
}

Taken::Taken() : outer_(takenText)
{
    owner();
    takenText = &text_;
}

Taken::~Taken() { takenText = outer_; }

} // namespace platform::LibraryErrors
