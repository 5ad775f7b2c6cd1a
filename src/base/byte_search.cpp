#include "base/byte_search.h"

#include <cstdint>
#include <cstring>

#include "base/byte_blocks.h"
#include "base/text_compare.h"

namespace quarvel::base {
namespace {

// Below this many windows (at least two blocks) the search looks for one character with memchr
// instead.
constexpr std::size_t ShortText = 64;

bool IsAsciiLetter(char c) { return LowerAsciiChar(c) != UpperAsciiChar(c); }

// One character of sub as the block test sees it: a letter of a case-blind search matches with
// its 0x20 bit set (only its two cases give the lower-case letter then), anything else as is.
struct TBlockChar {
  TBlock Set;
  TBlock Wanted;
};

TBlockChar BlockCharOf(char c, bool folded) {
  const bool letter = folded && IsAsciiLetter(c);
  return {Splat(letter ? 0x20 : 0), Splat(static_cast<unsigned char>(letter ? LowerAsciiChar(c) : c))};
}

bool SameText(std::string_view a, std::string_view b, bool folded) {
  return folded ? SameTextAnsi(a, b) : a == b;
}

// The windows from blockStart on whose two anchor characters match (a bit each, the first window
// in the lowest), in order: the first that matches as a whole, npos when none does.
[[gnu::noinline]] std::size_t MatchInBlock(std::string_view s, std::string_view sub,
                                           std::size_t blockStart, std::uint32_t windows,
                                           bool folded) {
  for (; windows != 0; windows &= windows - 1) {
    const std::size_t at = blockStart + static_cast<std::size_t>(__builtin_ctz(windows));
    if (SameText(s.substr(at, sub.size()), sub, folded)) return at;
  }
  return std::string_view::npos;
}

// The two characters of sub that the block test looks at: its first and its last that are not
// blanks (" at " has blanks in most windows of a text), its first and last when fewer than two
// are not.
struct TAnchors {
  std::size_t First;
  std::size_t Last;
};

TAnchors AnchorsOf(std::string_view sub) {
  std::size_t first = 0;
  std::size_t last = sub.size() - 1;
  while (first < last && sub[first] == ' ') ++first;
  while (last > first && sub[last] == ' ') --last;
  if (first == last) return {0, sub.size() - 1};
  return {first, last};
}

// Texts too short for one block of windows: the next place of a character of sub that has one
// case only (the ':' of "mailto:") is found with memchr, or of the first letter in either case.
std::size_t FindInShortText(std::string_view s, std::string_view sub, std::size_t from, bool folded) {
  const std::size_t last = s.size() - sub.size();
  std::size_t anchor = 0;
  while (folded && anchor < sub.size() && IsAsciiLetter(sub[anchor])) ++anchor;
  if (anchor < sub.size()) {
    for (std::size_t p = s.find(sub[anchor], from + anchor); p != std::string_view::npos && p - anchor <= last;
         p = s.find(sub[anchor], p + 1)) {
      if (SameText(s.substr(p - anchor, sub.size()), sub, folded)) return p - anchor;
    }
    return std::string_view::npos;
  }
  const char lower = LowerAsciiChar(sub.front());
  for (std::size_t i = from; i <= last; ++i) {
    if (LowerAsciiChar(s[i]) == lower && SameText(s.substr(i, sub.size()), sub, folded)) return i;
  }
  return std::string_view::npos;
}

// The search looks at two characters of sub in sixteen windows at once and compares the window
// only where both match (they seldom do together).
std::size_t FindInBlocks(std::string_view s, std::string_view sub, std::size_t from, bool folded) {
  const std::size_t windows = s.size() - sub.size() + 1;
  if (windows < ShortText) return FindInShortText(s, sub, from, folded);
  const TAnchors anchors = AnchorsOf(sub);
  const TBlockChar first = BlockCharOf(sub[anchors.First], folded);
  const TBlockChar last = BlockCharOf(sub[anchors.Last], folded);
  const auto blockWindows = [&](std::size_t at) {
    const TBlock heads = (LoadBlock(s.data() + at + anchors.First) | first.Set) == first.Wanted;
    const TBlock tails = (LoadBlock(s.data() + at + anchors.Last) | last.Set) == last.Wanted;
    return HitBits(heads & tails);
  };
  // Two blocks a turn: one test covers both, and few of them hold a window to compare.
  constexpr std::size_t Step = 2 * BlockSize;
  const auto matchingWindows = [&](std::size_t at) {
    return blockWindows(at) | blockWindows(at + BlockSize) << BlockSize;
  };
  std::size_t i = from;
  for (; i + Step <= windows; i += Step) {
    const std::uint32_t matching = matchingWindows(i);
    if (matching == 0) continue;
    const std::size_t found = MatchInBlock(s, sub, i, matching, folded);
    if (found != std::string_view::npos) return found;
  }
  if (i == windows) return std::string_view::npos;
  // The rest: the two blocks that end with the last window, without the windows already passed.
  const std::size_t at = windows - Step;
  const std::size_t passed = i - at;
  return MatchInBlock(s, sub, at, matchingWindows(at) & (~0u << passed), folded);
}

bool OutOfReach(std::string_view s, std::string_view sub, std::size_t from) {
  return sub.empty() || sub.size() > s.size() || from > s.size() - sub.size();
}

// URLs are asked most often for what they begin with ("http://"): the first place is tried
// before the search.
std::size_t Find(std::string_view s, std::string_view sub, std::size_t from, bool folded) {
  if (OutOfReach(s, sub, from)) return std::string_view::npos;
  if (SameText(s.substr(from, sub.size()), sub, folded)) return from;
  return FindInBlocks(s, sub, from + 1, folded);
}

}  // namespace

bool HoldsAnyOf(std::string_view s, std::string_view chars) {
  for (const char c : chars) {
    if (s.find(c) != std::string_view::npos) return true;
  }
  return false;
}

std::size_t CountByte(std::string_view s, char c) {
  const TBlock wanted = Splat(static_cast<unsigned char>(c));
  // Sixteen counters of one byte each, added up before any can pass 255.
  constexpr std::size_t BlocksPerSum = 255;
  std::size_t count = 0;
  std::size_t i = 0;
  while (i + BlockSize <= s.size()) {
    TBlock sums = Splat(0);
    for (std::size_t n = 0; n < BlocksPerSum && i + BlockSize <= s.size(); ++n, i += BlockSize) {
      const TBlock hits = LoadBlock(s.data() + i) == wanted;
      sums += hits & 1;
    }
    for (std::size_t k = 0; k < BlockSize; ++k) count += sums[k];
  }
  for (; i < s.size(); ++i) count += s[i] == c ? 1 : 0;
  return count;
}

std::size_t FindBytes(std::string_view s, std::string_view sub, std::size_t from) {
  return Find(s, sub, from, false);
}

std::size_t FindFolded(std::string_view s, std::string_view sub, std::size_t from) {
  return Find(s, sub, from, true);
}

}  // namespace quarvel::base
