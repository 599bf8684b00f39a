/*
 * Keeps request parameters in one linked list whose order is the sending order, indexed by each
 * bucket's first iterator and entry count. set replaces a value found in the key's bucket;
 * otherwise it grows the index if needed and calls insert. List, iterators and counts must change
 * together, because lookups step as far as the count says without testing for the list's end.
 */
#include "trellum/parameter_table.h"

namespace Trellum {

ParameterTable::ParameterTable(const ParameterTable& other) { *this = other; }

ParameterTable& ParameterTable::operator=(const ParameterTable& other)
{
    if (this == &other)
        return *this;
    // The same list, and the same buckets pointing into the copy.
    entries_ = other.entries_;
    // Iterators copied from other would still point into its list, so the index is rebuilt. In
    // list order, the first entry met for a bucket starts its run.
    first_.assign(other.first_.size(), entries_.end());
    bucketSizes_.assign(other.first_.size(), 0);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const std::size_t bucket = hash(it->first) % first_.size();
        if (bucketSizes_[bucket]++ == 0)
            first_[bucket] = it;
    }
    return *this;
}

std::uint32_t ParameterTable::hash(std::string_view text)
{
    std::uint32_t value = 2166136261u;
    for (const char c : text) {
        value ^= static_cast<unsigned char>(c);
        value *= 16777619u;
    }
    return value;
}

void ParameterTable::clear()
{
    entries_.clear();
    first_.assign(8, entries_.end());
    bucketSizes_.assign(8, 0);
}

const std::string* ParameterTable::find(const std::string& key) const
{
    const std::size_t bucket = hash(key) % first_.size();
    auto it = std::list<Entry>::const_iterator(first_[bucket]);
    for (std::size_t i = 0; i < bucketSizes_[bucket]; ++i, ++it) {
        if (it->first == key)
            return &it->second;
    }
    return nullptr;
}

void ParameterTable::set(const std::string& key, const std::string& value)
{
    const std::size_t bucket = hash(key) % first_.size();
    auto it = first_[bucket];
    for (std::size_t i = 0; i < bucketSizes_[bucket]; ++i, ++it) {
        if (it->first == key) {
            it->second = value;
            return;
        }
    }
    // The ninth key triggers growth: 8 + 1 > 8 gives 64 buckets. The bucket computed above is then
    // stale, so insert computes its own.
    if (entries_.size() + 1 > first_.size())
        grow();
    insert(key, value);
}

void ParameterTable::insert(const std::string& key, const std::string& value)
{
    const std::size_t bucket = hash(key) % first_.size();
    if (bucketSizes_[bucket] == 0)
        first_[bucket] = entries_.insert(entries_.end(), Entry(key, value));
    else
        first_[bucket] = entries_.insert(first_[bucket], Entry(key, value));
    ++bucketSizes_[bucket];
}

void ParameterTable::grow()
{
    std::list<Entry> old;
    // Emptying entries_ first lets insert refill it in the old order.
    old.swap(entries_);
    const std::size_t count = first_.size() * 8;
    first_.assign(count, entries_.end());
    bucketSizes_.assign(count, 0);
    for (const Entry& entry : old)
        insert(entry.first, entry.second);
}

} // namespace Trellum
