#pragma once
// Base of the one-instance classes: constructing a second live object of T
// throws ExceptionSingleton. The instance id is drawn before the test, so a
// failed construction still uses one up.

#include "trellum/exceptions.h"

#include <atomic>

namespace Trellum {

template <typename T>
class Singleton : public Base {
public:
    Singleton()
    {
        Singleton* none = nullptr;
        if (!instance_.compare_exchange_strong(none, this))
            throw ExceptionSingleton();
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    virtual ~Singleton()
    {
        Singleton* self = this;
        instance_.compare_exchange_strong(self, nullptr);
    }

    // The live instance, or null when there is none.
    static T* instance() noexcept { return static_cast<T*>(instance_.load()); }

private:
    // Shared by every thread that makes, drops or looks up the instance.
    static inline std::atomic<Singleton*> instance_{nullptr};
};

} // namespace Trellum
