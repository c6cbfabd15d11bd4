// NameMap: the string-keyed map of the map-definition model.
//
// Its iteration order is part of the generator's behaviour: it decides the
// order in which a section's fields load and in which display sets are
// visited. The order is that of a 17-bucket hash table: the hash of a name
// starts at 0 and becomes hash * 33 + byte (byte taken as signed 8-bit)
// for every byte, modulo 2^32; the bucket is hash % 17; iteration visits
// buckets 0..16 and, inside a bucket, the most recently added name first.
// Lookups use a side index, so they do not depend on the bucket lengths.
//
// The map does not own what it points to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mdf {

inline constexpr std::size_t kNameMapBuckets = 17;

inline std::uint32_t NameHash(std::string_view name)
{
    std::uint32_t hash = 0;
    for (char c : name)
        hash =
            hash * 33u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return hash;
}

inline std::size_t NameBucket(std::string_view name)
{
    return NameHash(name) % kNameMapBuckets;
}

template <typename T>
class NameMap {
public:
    // The value stored under the name (exact comparison), or nullptr.
    T* Find(std::string_view name) const
    {
        const auto found = index_.find(std::string(name));
        if (found == index_.end()) return nullptr;
        return buckets_[found->second.first][found->second.second].second;
    }

    // Stores the value under the name; a name already present keeps its
    // place in the order and gets the new value.
    void Set(std::string_view name, T* value)
    {
        const std::string key(name);
        const auto found = index_.find(key);
        if (found != index_.end()) {
            buckets_[found->second.first][found->second.second].second = value;
            return;
        }
        const std::size_t bucket = NameBucket(key);
        index_.emplace(key, std::make_pair(bucket, buckets_[bucket].size()));
        buckets_[bucket].emplace_back(key, value);
    }

    void Clear()
    {
        for (auto& bucket : buckets_) bucket.clear();
        index_.clear();
    }

    std::size_t Size() const { return index_.size(); }
    bool Empty() const { return index_.empty(); }

    // Calls visit(name, value) in the map's iteration order.
    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        for (const auto& bucket : buckets_) {
            for (auto entry = bucket.rbegin(); entry != bucket.rend(); ++entry)
                visit(entry->first, entry->second);
        }
    }

    // The names in iteration order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        names.reserve(Size());
        ForEach([&](const std::string& name, T*) { names.push_back(name); });
        return names;
    }

private:
    std::array<std::vector<std::pair<std::string, T*>>, kNameMapBuckets> buckets_;
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> index_;
};

} // namespace mdf
