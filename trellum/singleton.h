#pragma once
// Base of the one-instance classes: constructing a second live object of T
// throws ExceptionSingleton. The instance id is drawn before the test, so a
// failed construction still uses one up.

#include "trellum/exceptions.h"

namespace Trellum {

template <typename T>
class Singleton : public Base {
public:
    Singleton()
    {
        if (instance_ != nullptr)
            throw ExceptionSingleton();
        instance_ = this;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    virtual ~Singleton()
    {
        if (instance_ == this)
            instance_ = nullptr;
    }

    // The live instance, or null when there is none.
    static T* instance() noexcept { return static_cast<T*>(instance_); }

private:
    static inline Singleton* instance_ = nullptr;
};

} // namespace Trellum
