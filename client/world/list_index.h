#pragma once
// A hash index and a cap beside one of the singly linked lists that the
// server's segments fill (planets, piles, things, fields, items, ship
// details, tile placements and definitions, buff definitions, scan contacts,
// player actions). The list stays as it is, newest
// first, and keeps every order its readers walk in; the index only answers
// "which record has this key" in constant time, the answer the list's own
// walk would give (the first record in list order, or the last where the
// list's rule says so).
//
// The list's owner reports each change it makes (added, removed, rekeyed,
// cleared). A list whose head was set from outside (a test that builds one
// by hand) is noticed by its head and read again before the next look-up.
//
// A key is a ListKey of numbers, or any key type with its hash (the player
// actions' upper-cased names).
//
// A list that is only capped (its records looked up some other way) gives no
// key function: the index then only counts.
//
// The cap bounds what a server can make the client hold: when it is reached
// the owner drops the new record, and the first drop of a kind logs one
// Warning line on the message channel (again only after the list was
// emptied).
//
// Main thread only.

#include "client/runtime/log.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

// A key of up to four 32-bit numbers (an id, a position, a position and layer).
struct ListKey {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::int32_t d = 0;
    bool operator==(const ListKey&) const = default;
};

struct ListKeyHash {
    std::size_t operator()(const ListKey& key) const noexcept
    {
        std::uint64_t h = 0x9E3779B97F4A7C15ULL;
        for (const std::int32_t part : {key.a, key.b, key.c, key.d}) {
            h ^= static_cast<std::uint32_t>(part);
            h *= 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 31;
        }
        return static_cast<std::size_t>(h);
    }
};

// Which record of several with one key a look-up gives.
enum class ListKeyRule { First, Last };

template <typename Record, typename Key = ListKey, typename KeyHash = ListKeyHash>
class ListIndex {
public:
    using KeyOf = Key (*)(const Record&);

    // kind names the list in the warning line ("planets"); cap is the most
    // records the list may hold; keyOf is null for a list that is only
    // counted.
    ListIndex(const char* kind, std::size_t cap, KeyOf keyOf, ListKeyRule rule = ListKeyRule::First)
        : kind_(kind), cap_(cap), keyOf_(keyOf), rule_(rule)
    {
    }

    // The record the list's walk from head would give for key; null when none.
    Record* find(Record* head, const Key& key)
    {
        sync(head);
        const auto found = map_.find(key);
        return found == map_.end() ? nullptr : found->second.record;
    }

    // Whether the list holds its cap already; the first time it does (since
    // it was last emptied) logs the warning.
    bool full(Record* head)
    {
        sync(head);
        if (count_ < cap_)
            return false;
        if (!warned_) {
            warned_ = true;
            CVAClient::Log::write("More " + std::string(kind_) + " than the client keeps (" + std::to_string(cap_)
                                      + ") arrived; further ones are dropped.",
                                  CVAClient::Log::ChannelMessage, CVAClient::Log::LevelWarning);
        }
        return true;
    }

    // Puts record first in the list at head.
    void pushFront(Record*& head, Record* record)
    {
        sync(head);
        record->next = head;
        head = record;
        ++count_;
        enter(head, record);
        remember(head);
    }

    // Unlinks record from the list at head (the caller frees it); false when
    // it is not there.
    bool unlink(Record*& head, Record* record)
    {
        sync(head);
        for (Record** link = &head; *link != nullptr; link = &(*link)->next)
            if (*link == record) {
                *link = record->next;
                --count_;
                if (keyOf_ != nullptr)
                    leave(head, record, keyOf_(*record));
                remember(head);
                return true;
            }
        return false;
    }

    // Around a change of record's key in place (its place in the list stays).
    void beforeRekey(Record* head, Record* record)
    {
        sync(head);
        if (keyOf_ != nullptr)
            leave(head, record, keyOf_(*record));
    }
    void afterRekey(Record* head, Record* record)
    {
        enter(head, record);
        remember(head);
    }

    // The list was emptied (its records freed).
    void cleared()
    {
        map_.clear();
        count_ = 0;
        warned_ = false;
        seenHead_ = nullptr;
        seenNext_ = nullptr;
    }

    std::size_t size(Record* head)
    {
        sync(head);
        return count_;
    }
    std::size_t cap() const { return cap_; }

private:
    struct Entry {
        Record* record = nullptr; // the one the look-up gives
        std::size_t count = 0;    // records with this key
    };

    // Reads the list again when its head is not the one this index last saw.
    void sync(Record* head)
    {
        if (head == seenHead_
            && (head == nullptr || (head->next == seenNext_ && (keyOf_ == nullptr || keyOf_(*head) == seenKey_))))
            return;
        map_.clear();
        count_ = 0;
        for (Record* record = head; record != nullptr; record = record->next) {
            ++count_;
            if (keyOf_ == nullptr)
                continue;
            Entry& entry = map_[keyOf_(*record)];
            if (entry.count++ == 0 || rule_ == ListKeyRule::Last)
                entry.record = record;
        }
        if (count_ < cap_)
            warned_ = false;
        remember(head);
    }

    void remember(Record* head)
    {
        seenHead_ = head;
        seenNext_ = head != nullptr ? head->next : nullptr;
        if (head != nullptr && keyOf_ != nullptr)
            seenKey_ = keyOf_(*head);
    }

    // record, in the list at head, now has its key.
    void enter(Record* head, Record* record)
    {
        if (keyOf_ == nullptr)
            return;
        Entry& entry = map_[keyOf_(*record)];
        if (entry.count++ == 0 || comesFirst(head, record, entry.record))
            entry.record = record;
    }

    // record no longer counts for key.
    void leave(Record* head, const Record* record, const Key& key)
    {
        const auto found = map_.find(key);
        if (found == map_.end())
            return;
        Entry& entry = found->second;
        if (--entry.count == 0) {
            map_.erase(found);
            return;
        }
        if (entry.record != record)
            return;
        entry.record = nullptr;
        for (Record* walk = head; walk != nullptr; walk = walk->next)
            if (walk != record && keyOf_(*walk) == key) {
                entry.record = walk;
                if (rule_ == ListKeyRule::First)
                    break;
            }
    }

    // Whether the look-up should give a rather than b (both in the list at
    // head with one key): the earlier of the two for First, the later for Last.
    bool comesFirst(Record* head, const Record* a, const Record* b) const
    {
        for (const Record* walk = head; walk != nullptr; walk = walk->next) {
            if (walk == a)
                return rule_ == ListKeyRule::First;
            if (walk == b)
                return rule_ == ListKeyRule::Last;
        }
        return false;
    }

    const char* kind_;
    std::size_t cap_;
    KeyOf keyOf_;
    ListKeyRule rule_;
    std::unordered_map<Key, Entry, KeyHash> map_;
    std::size_t count_ = 0;
    bool warned_ = false;
    const Record* seenHead_ = nullptr;
    const Record* seenNext_ = nullptr;
    Key seenKey_{};
};
