#pragma once
// The parameter table of an HTTP request: unique keys with their values,
// kept in the order the request sends them.
//
// The order is that of a hash table of 8 buckets (more once there are more
// than 8 keys: the count grows eightfold and the keys are placed again in
// their current order) chosen by the 32-bit FNV-1a hash of the key. All keys
// form one list: a new key goes to the end of the list when its bucket is
// empty, and in front of the first key of its bucket otherwise. Setting a key
// again replaces its value in place. The update server relies on this order:
// the keys "action", "get", "token", "version" and then "mode", set in that
// order, are sent as version, get, action, mode, token.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Trellum {

class ParameterTable {
public:
    using Entry = std::pair<std::string, std::string>;
    using const_iterator = std::list<Entry>::const_iterator;

    ParameterTable() = default;
    ParameterTable(const ParameterTable& other);
    ParameterTable& operator=(const ParameterTable& other);

    // Sets or replaces one key.
    void set(const std::string& key, const std::string& value);
    // The value of a key; null when the key is not set.
    const std::string* find(const std::string& key) const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear();

    // The keys in the order they are sent.
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // The 32-bit FNV-1a hash of a text.
    static std::uint32_t hash(std::string_view text);

private:
    void insert(const std::string& key, const std::string& value);
    void grow();

    std::list<Entry> entries_;
    // Per bucket, its first entry in the list (end() when empty). The keys of a
    // bucket stand together from there on.
    std::vector<std::list<Entry>::iterator> first_ = std::vector<std::list<Entry>::iterator>(8, entries_.end());
    std::vector<std::size_t> bucketSizes_ = std::vector<std::size_t>(8, 0);
};

} // namespace Trellum
