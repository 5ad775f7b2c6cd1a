#pragma once
// A hash table from a text of one of several numbered spaces to a value, kept flat: the texts
// lie one after another in one block, the values in one array, and a slot holds only a part of
// the hash and the number of its entry. Made for memos that are asked far more often than they
// grow: a look-up reads one slot array and one entry.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarvel::base {

// A 64-bit hash of text for the seed, read 16 bytes at a time.
std::uint64_t TextHash(std::string_view text, std::uint64_t seed);

template <typename T>
class TStringTable {
 public:
  // A text of one space with its hash, worked out once for a look-up and the addition after it.
  class TKey {
   public:
    TKey(std::uint32_t space, std::string_view text)
        : text_(text), hash_(TextHash(text, space)), space_(space) {}

   private:
    friend class TStringTable;
    std::string_view text_;
    std::uint64_t hash_;
    std::uint32_t space_;
  };

  // The value kept for key, null when none is.
  const T* Find(const TKey& key) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = key.hash_ & Mask();; i = (i + 1) & Mask()) {
      const TSlot slot = slots_[i];
      if (slot.Entry == 0) return nullptr;
      if (slot.HashTag == HashTagOf(key.hash_) && Holds(entries_[slot.Entry - 1], key)) {
        return &entries_[slot.Entry - 1].Value;
      }
    }
  }

  // Keeps value for key, which the table does not hold yet. The reference stays valid until the
  // next Add or Clear.
  const T& Add(const TKey& key, T value) {
    if (2 * (entries_.size() + 1) > slots_.size()) Grow(std::max(FirstSlots, 2 * slots_.size()));
    entries_.push_back(TEntry{key.hash_, texts_.size(), key.text_.size(), key.space_, std::move(value)});
    texts_.append(key.text_);
    Place(key.hash_, static_cast<std::uint32_t>(entries_.size()));
    return entries_.back().Value;
  }

  std::size_t Size() const { return entries_.size(); }

  // Room for as many entries and text bytes as other holds.
  void ReserveLike(const TStringTable& other) {
    entries_.reserve(other.entries_.size());
    texts_.reserve(other.texts_.size());
    if (other.slots_.size() > slots_.size()) Grow(other.slots_.size());
  }

 private:
  struct TEntry {
    std::uint64_t Hash;
    std::size_t TextStart;
    std::size_t TextLength;
    std::uint32_t Space;
    T Value;
  };
  // Entry is the entry's index plus one; 0 marks a free slot.
  struct TSlot {
    std::uint32_t HashTag = 0;
    std::uint32_t Entry = 0;
  };
  static constexpr std::size_t FirstSlots = 1024;

  // The slot of a hash comes from its low bits, the tag from its high bits.
  static std::uint32_t HashTagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  std::size_t Mask() const { return slots_.size() - 1; }

  bool Holds(const TEntry& entry, const TKey& key) const {
    return entry.Hash == key.hash_ && entry.Space == key.space_ &&
           entry.TextLength == key.text_.size() &&
           std::memcmp(texts_.data() + entry.TextStart, key.text_.data(), entry.TextLength) == 0;
  }

  void Place(std::uint64_t hash, std::uint32_t entry) {
    std::size_t i = hash & Mask();
    while (slots_[i].Entry != 0) i = (i + 1) & Mask();
    slots_[i] = TSlot{HashTagOf(hash), entry};
  }

  // The slots, a power of two of them, at most half taken: every entry placed again.
  void Grow(std::size_t slots) {
    slots_.assign(slots, TSlot{});
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      Place(entries_[k].Hash, static_cast<std::uint32_t>(k + 1));
    }
  }

  std::vector<TSlot> slots_;
  std::vector<TEntry> entries_;
  std::string texts_;
};

}  // namespace quarvel::base
