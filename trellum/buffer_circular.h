#pragma once
// A ring buffer of a fixed capacity: pushing into a full buffer drops the
// oldest element. One slot of the storage always stays free, so that a full
// buffer (head one behind tail) differs from an empty one (head equals
// tail). Resizing rebuilds it empty.
//
// A capacity whose slot count would wrap to 0 (the largest unsigned value)
// is refused and gives a buffer of capacity 0. at(i) expects i < size().

#include "trellum/exceptions.h"

#include <limits>
#include <vector>

namespace Trellum {

template <typename T>
class BufferCircular : public Base {
public:
    explicit BufferCircular(unsigned capacity = 0) { resize(capacity); }
    virtual ~BufferCircular() = default;

    // Drops every element and makes room for capacity elements.
    void resize(unsigned capacity)
    {
        if (capacity == std::numeric_limits<unsigned>::max())
            capacity = 0;
        capacity_ = capacity;
        length_ = capacity + 1;
        std::vector<T>(length_).swap(data_);
        head_ = 0;
        tail_ = 0;
        last_ = 0;
    }

    void push(const T& value)
    {
        last_ = head_;
        data_[head_] = value;
        head_ = (head_ + 1) % length_;
        if (head_ == tail_)
            tail_ = (tail_ + 1) % length_;
    }

    unsigned size() const { return head_ >= tail_ ? head_ - tail_ : head_ + length_ - tail_; }
    unsigned capacity() const { return capacity_; }
    // The i-th element counted from the oldest.
    const T& at(unsigned index) const { return data_[(tail_ + index) % length_]; }
    // The element pushed last.
    const T& last() const { return data_[last_]; }

private:
    unsigned head_ = 0;
    std::vector<T> data_;
    unsigned capacity_ = 0;
    unsigned tail_ = 0;
    unsigned last_ = 0;
    unsigned length_ = 1;
};

} // namespace Trellum
