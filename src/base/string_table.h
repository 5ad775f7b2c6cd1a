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
namespace text_hash {

constexpr std::uint64_t Odd0 = 0xa0761d6478bd642fULL;
constexpr std::uint64_t Odd1 = 0xe7037ed1a0b428dbULL;
constexpr std::uint64_t Odd2 = 0x8ebc6af09c88c6e3ULL;

// Both halves of the 128-bit product folded into one word.
inline std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

template <typename Word>
std::uint64_t Load(const char* p) {
  Word word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace text_hash

// A 64-bit hash of text for the seed, read 16 bytes at a time.
inline std::uint64_t TextHash(std::string_view text, std::uint64_t seed) {
  using namespace text_hash;
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t hash = seed ^ Odd0;
  for (; n > 16; p += 16, n -= 16) {
    hash = Mix(Load<std::uint64_t>(p) ^ Odd1, Load<std::uint64_t>(p + 8) ^ hash);
  }
  // The last 1 to 16 bytes as two words that may overlap, read without passing the end.
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (n >= 8) {
    a = Load<std::uint64_t>(p);
    b = Load<std::uint64_t>(p + n - 8);
  } else if (n >= 4) {
    a = Load<std::uint32_t>(p);
    b = Load<std::uint32_t>(p + n - 4);
  } else if (n > 0) {
    a = static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) << 16 |
        static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
        static_cast<unsigned char>(p[n - 1]);
  }
  return Mix(Mix(a ^ Odd1, b ^ hash) ^ text.size(), Odd2);
}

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
  // next Add.
  const T& Add(const TKey& key, T value) {
    if (2 * (entries_.size() + 1) > slots_.size()) Grow(std::max(FirstSlots, 2 * slots_.size()));
    entries_.push_back(
        TEntry{key.hash_, texts_.size(), key.text_.size(), key.space_, std::move(value)});
    texts_.append(key.text_);
    Place(key.hash_, static_cast<std::uint32_t>(entries_.size()));
    return entries_.back().Value;
  }

  std::size_t Size() const { return entries_.size(); }

  // How many entries and text bytes the table holds.
  struct TRoom {
    std::size_t Entries = 0;
    std::size_t TextBytes = 0;
  };
  TRoom Room() const { return {entries_.size(), texts_.size()}; }
  // Room for as many entries and text bytes without growing.
  void Reserve(const TRoom& room) {
    entries_.reserve(room.Entries);
    texts_.reserve(room.TextBytes);
    std::size_t slotCount = FirstSlots;
    while (slotCount < 2 * (room.Entries + 1)) slotCount *= 2;
    if (slotCount > slots_.size()) Grow(slotCount);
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
  static std::uint32_t HashTagOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 32);
  }
  std::size_t Mask() const { return slots_.size() - 1; }

  bool Holds(const TEntry& entry, const TKey& key) const {
    // As views: an empty text may have no data at all, which memcmp must not be given.
    return entry.Hash == key.hash_ && entry.Space == key.space_ &&
           std::string_view(texts_).substr(entry.TextStart, entry.TextLength) == key.text_;
  }

  void Place(std::uint64_t hash, std::uint32_t entry) {
    std::size_t i = hash & Mask();
    while (slots_[i].Entry != 0) i = (i + 1) & Mask();
    slots_[i] = TSlot{HashTagOf(hash), entry};
  }

  // The slots, a power of two of them, at most half taken: every entry placed again.
  void Grow(std::size_t slotCount) {
    slots_.assign(slotCount, TSlot{});
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      Place(entries_[k].Hash, static_cast<std::uint32_t>(k + 1));
    }
  }

  std::vector<TSlot> slots_;
  std::vector<TEntry> entries_;
  std::string texts_;
};

}  // namespace quarvel::base
