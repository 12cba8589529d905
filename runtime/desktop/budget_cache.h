// Values kept within a budget of bytes: when a new one would pass it, those used longest ago
// are let go first.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <utility>

namespace forms {

template <typename Key, typename Value>
class BudgetCache {
public:
    explicit BudgetCache(std::size_t budget) : budget_(budget) {}

    // The value kept for the key, now the most recently used; null when none is kept.
    Value* find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->value;
    }

    // Keeps the value, which costs `bytes`, letting older ones go to stay within the budget. A
    // value larger than the whole budget is not kept. The key must not be kept already.
    void keep(const Key& key, Value value, std::size_t bytes) {
        if (bytes > budget_) return;
        while (held_ + bytes > budget_) {
            const Entry& oldest = entries_.back();
            held_ -= oldest.bytes;
            index_.erase(oldest.key);
            entries_.pop_back();
        }
        entries_.push_front(Entry{key, std::move(value), bytes});
        index_.emplace(key, entries_.begin());
        held_ += bytes;
    }

    std::size_t bytes() const { return held_; }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t bytes;
    };

    std::size_t budget_;
    std::size_t held_ = 0;
    std::list<Entry> entries_;  // the most recently used first
    std::map<Key, typename std::list<Entry>::iterator> index_;
};

}  // namespace forms
