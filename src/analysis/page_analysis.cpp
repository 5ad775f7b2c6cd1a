#include "analysis/page_analysis.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>
#include <string_view>

#include "analysis/email_extraction.h"
#include "analysis/link_memo.h"
#include "analysis/link_rules.h"
#include "analysis/fragment_variants.h"
#include "analysis/page_title.h"
#include "analysis/result_pages.h"
#include "analysis/script_redirects.h"
#include "analysis/tls_links.h"
#include "analysis/url_routines.h"
#include "base/byte_blocks.h"
#include "base/byte_search.h"
#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::analysis {
namespace {

constexpr std::array<std::string_view, 9> LinkTags = {"A",     "IMG",   "BODY",   "OPTION", "AREA",
                                                      "FRAME", "APPLET", "SCRIPT", "LINK"};
constexpr std::string_view ValueAttribute = "VALUE";
constexpr std::array<std::string_view, 5> LinkAttributes = {"HREF", "SRC", "BACKGROUND",
                                                            ValueAttribute, "CODE"};

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsValueBreak(char c) { return IsLineEnd(c) || c == ' ' || c == '"' || c == '\''; }
bool EndsTagName(char c) { return IsLineEnd(c) || c == ' ' || c == '/' || c == '>'; }
// The end of a value from from on: its first blank, quote, line end or '>'.
std::size_t ValueEnd(std::string_view text, std::size_t from) {
  return std::min(base::FindFirstOf<'\n', '\r', ' ', '"', '\'', '>'>(text, from), text.size());
}

// Which names of the link attributes stand in an attribute text, in any case.
struct TAttributeNames {
  // One of the link attributes.
  bool Link = false;
  // "VALUE": the rules treat its values otherwise.
  bool Value = false;
};

// Whether the upper-case name stands in text at i, in any case.
bool NameStandsAt(std::string_view text, std::size_t i, std::string_view name) {
  if (text.size() - i < name.size()) return false;
  for (std::size_t k = 0; k < name.size(); ++k) {
    if (base::UpperAsciiChar(text[i + k]) != name[k]) return false;
  }
  return true;
}

// The places in a block of text where a link attribute's name may begin: its first two letters
// stand there in either case (a letter with its 0x20 bit set is the lower-case letter, and only
// its two cases give it), one bit for each place, the first in the lowest bit.
std::uint32_t NameStartsInBlock(const char* at) {
  using base::Splat;
  const base::TBlock first = base::LoadBlock(at) | Splat(0x20);
  const base::TBlock second = base::LoadBlock(at + 1) | Splat(0x20);
  using base::Equals;
  return base::HitBits((((Equals(first, 'h') | Equals(first, 's')) & Equals(second, 'r')) |
                        ((Equals(first, 'b') | Equals(first, 'v')) & Equals(second, 'a')) |
                        (Equals(first, 'c') & Equals(second, 'o'))));
}

// Which link attributes' names stand in text, in any case. The page's bytes run on to
// readableEnd: a block of text is tested at once while a block and a byte can be read there.
TAttributeNames AttributeNamesIn(std::string_view text, const char* readableEnd) {
  // The names begin with different letters: a letter in either case leads to one name at most.
  static constexpr auto NameStartingWith = [] {
    std::array<signed char, 256> names{};
    names.fill(-1);
    for (std::size_t k = 0; k < LinkAttributes.size(); ++k) {
      const char first = LinkAttributes[k].front();
      if (names[static_cast<unsigned char>(first)] >= 0) throw "two names begin alike";
      names[static_cast<unsigned char>(first)] = static_cast<signed char>(k);
      names[static_cast<unsigned char>(base::LowerAsciiChar(first))] = static_cast<signed char>(k);
    }
    return names;
  }();
  TAttributeNames found;
  // Whether the name that may begin at i stands there; true when the search is over.
  const auto take = [&](std::size_t i) {
    const int k = NameStartingWith[static_cast<unsigned char>(text[i])];
    if (k < 0 || !NameStandsAt(text, i, LinkAttributes[k])) return false;
    found.Link = true;
    found.Value = found.Value || LinkAttributes[k] == ValueAttribute;
    return found.Value;
  };
  std::size_t i = 0;
  const auto blockReadable = [&](std::size_t at) {
    return text.data() + at + base::BlockSize + 1 <= readableEnd;
  };
  for (; i < text.size() && blockReadable(i); i += base::BlockSize) {
    std::uint32_t starts = NameStartsInBlock(text.data() + i);
    if (text.size() - i < base::BlockSize) starts &= (1u << (text.size() - i)) - 1;
    for (; starts != 0; starts &= starts - 1) {
      if (take(i + static_cast<std::size_t>(__builtin_ctz(starts)))) return found;
    }
  }
  for (; i < text.size(); ++i) {
    if (take(i)) return found;
  }
  return found;
}

// The next '<' or ".s", in either case, from from on: the only places where Run() finds a tag or
// a ".src" assignment. npos when there is none.
std::size_t NextMark(std::string_view text, std::size_t from) {
  using base::Splat;
  return base::FindFirstWhere(
      text, from, 1,
      [](const char* at) {
        const base::TBlock here = base::LoadBlock(at);
        const base::TBlock next = base::LoadBlock(at + 1) | Splat(0x20);
        return base::HitBits(base::Equals(here, '<') |
                             (base::Equals(here, '.') & base::Equals(next, 's')));
      },
      [&](std::size_t i) {
        return text[i] == '<' ||
               (text[i] == '.' && i + 1 < text.size() && base::LowerAsciiChar(text[i + 1]) == 's');
      });
}

// A name of at most eight letters as one number, a letter in each of its bytes.
constexpr std::uint64_t PackedName(std::string_view name) {
  std::uint64_t packed = 0;
  for (const char c : name) packed = packed << 8 | static_cast<unsigned char>(c);
  return packed;
}

// Whether the letters A to Z of the gathered tag name, in upper case and everything else
// dropped ("a1" and "A" are both "A"), name a tag that holds links.
bool IsLinkTagName(std::string_view gathered) {
  // The packed names of the link tags leave different remainders by Slots: a name is looked up
  // with one comparison, where a search through them all takes a branch that a page's next tag
  // makes hard to foresee. A slot without a tag holds a number no name packs to.
  static constexpr std::uint64_t Slots = 25;
  static constexpr std::uint64_t NoTag = ~std::uint64_t{0};
  static constexpr auto LinkTagSlots = [] {
    std::array<std::uint64_t, Slots> slots{};
    slots.fill(NoTag);
    for (const std::string_view tag : LinkTags) {
      std::uint64_t& slot = slots[PackedName(tag) % Slots];
      if (slot != NoTag) throw "two link tags share a slot";
      slot = PackedName(tag);
    }
    return slots;
  }();
  constexpr std::size_t Longest = 6;
  std::uint64_t name = 0;
  std::size_t count = 0;
  for (const char c : gathered) {
    const char up = base::UpperAsciiChar(c);
    if (up < 'A' || up > 'Z') continue;
    if (count++ == Longest) return false;
    name = name << 8 | static_cast<unsigned char>(up);
  }
  return LinkTagSlots[name % Slots] == name;
}

// The text the scan passed last (see TTagScan::ScanTag), in upper case when Upper.
struct TPassedText {
  std::string_view Text;
  bool Upper = false;

  bool HoldsValue() const {
    return (Upper ? base::FindFolded(Text, ValueAttribute) : base::FindBytes(Text, ValueAttribute)) !=
           std::string_view::npos;
  }
};

bool HoldsScriptRedirect(std::string_view text) { return base::ContainsText(text, "location.href"); }

std::string WithoutLineEnds(std::string_view bytes) {
  std::string text(bytes);
  std::erase_if(text, IsLineEnd);
  return text;
}

// The page text: the file loaded as lines (which stops at a NUL byte), or, when that lost more
// than a few bytes, every line of the whole file joined without line ends.
std::string PageTextOf(std::string_view bytes) {
  std::string text = base::StringListText(bytes);
  if (bytes.size() > text.size() + 10) text = WithoutLineEnds(bytes);
  return text;
}

// What the scans read. Loaded as lines, a page's line ends all become CR LF; every scan but the
// script scan's page copy takes any line end for a break alike, so a page without a NUL byte and
// without "location.href" is read as its bytes, and only the length of its text is worked out.
struct TPageText {
  std::string Lines;
  std::string_view Text;
  bool AsBytes = false;
  // The text holds "location.href": the script scan reads the page copy.
  bool Redirects = false;

  explicit TPageText(std::string_view bytes) {
    const bool nul = bytes.find('\0') != std::string_view::npos;
    Redirects = !nul && HoldsScriptRedirect(bytes);
    AsBytes = !nul && !Redirects;
    if (AsBytes) {
      Text = bytes;
    } else {
      Lines = PageTextOf(bytes);
      Text = Lines;
      // Lines joined without their ends can make the words meet.
      Redirects = Redirects || HoldsScriptRedirect(Lines);
    }
  }

  // Whether the page loaded as lines is longer than length: a line end of the bytes becomes at
  // most two characters, and the last line gets one, so short pages need no count.
  bool LongerThan(std::size_t length) const {
    if (!AsBytes) return Text.size() > length;
    if (Text.size() <= (length - 2) / 2) return false;
    return base::StringListTextLength(Text) > length;
  }

  // The title as the page loaded as lines holds it.
  std::string Title() const {
    const std::string title = ExtractTitle(Text);
    return base::Trim(AsBytes ? base::StringListText(title) : title);
  }
};

// The character scan of one page. pos_ is the index of the character being examined; every
// move appends the passed characters to the copy that the script scan reads afterwards. A page
// without "location.href" gives the script scan nothing, whatever its copy: it is not made.
class TTagScan {
 public:
  TTagScan(const TSiteContext& ctx, TAnalysisCaches& caches, const std::string& pageUrl,
           std::string_view text, bool buildCopy, bool extractEmail, TFindings& out)
      : ctx_(ctx),
        memo_(caches.LinkMemo),
        text_(text),
        extractEmail_(extractEmail),
        out_(out),
        buildCopy_(buildCopy),
        variants_(ctx, caches.NameTexts) {
    pageFolder_ = analysis::PageFolder(pageUrl, ctx.Site().SiteRoot);
    if (pageFolder_.size() > ctx.Site().SiteRoot.size()) {
      parentFolder_ = UrlFolder(std::string_view(pageFolder_).substr(0, pageFolder_.size() - 1));
    } else {
      parentFolder_ = pageFolder_;
    }
    memo_.KeepFor(ctx);
    links_ = memo_.Folder(pageFolder_);
    if (buildCopy_) copy_.reserve(text.size() + text.size() / 8);
  }

  void Run() {
    while (AdvanceToMark()) {
      const char c = text_[pos_];
      if (c == '<') {
        ScanTag();
      } else if (c == '.' && pos_ + 4 < text_.size() && IsSrcAhead()) {
        ScanSrcAssignment();
      }
    }
  }

  bool HasCopy() const { return buildCopy_; }
  // A "mailto:" link gave an address.
  bool FoundMailtoAddress() const { return foundMailto_; }
  const std::string& Copy() const { return copy_; }
  const std::string& Folder() const { return pageFolder_; }
  const std::string& Parent() const { return parentFolder_; }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Current() const { return text_[pos_]; }

  // Moves one character on and appends it to the copy; false at the end of the text.
  bool Advance() {
    ++pos_;
    if (AtEnd()) return false;
    if (buildCopy_) copy_ += text_[pos_];
    return true;
  }

  // Advance() until the character is one that stop takes (false when the text ends first).
  template <typename Stop>
  bool AdvanceUntil(Stop stop) {
    const std::size_t from = pos_ + 1;
    std::size_t to = from;
    while (to < text_.size() && !stop(text_[to])) ++to;
    PassTo(from, to);
    return !AtEnd();
  }

  // Advance() until the character is one of Stops (false when the text ends first).
  template <char... Stops>
  bool AdvanceToOneOf() {
    const std::size_t from = pos_ + 1;
    PassTo(from, std::min(base::FindFirstOf<Stops...>(text_, from), text_.size()));
    return !AtEnd();
  }

  // Advance() to the next place Run() looks at (see NextMark).
  bool AdvanceToMark() {
    const std::size_t from = pos_ + 1;
    PassTo(from, std::min(NextMark(text_, from), text_.size()));
    return !AtEnd();
  }

  // Advance() until the character ends an attribute text: a '<' or a '='.
  bool AdvanceToAttributeEnd() { return AdvanceToOneOf<'<', '='>(); }

  // The position moves to to; the characters from from up to it go into the copy in one piece.
  void PassTo(std::size_t from, std::size_t to) {
    pos_ = to;
    if (buildCopy_ && from < text_.size()) {
      copy_.append(text_, from, std::min(to + 1, text_.size()) - from);
    }
  }

  bool IsSrcAhead() const {
    const auto low = [&](std::size_t i) { return base::LowerAsciiChar(text_[pos_ + i]); };
    return low(1) == 's' && low(2) == 'r' && low(3) == 'c';
  }

  // The text passed last stays in attribute_: the tag name, then each attribute text in upper
  // case, then the link value (the "VALUE" test of a later script value reads what is left).
  void ScanTag() {
    const std::size_t nameFrom = pos_ + 1;
    const bool named = AdvanceUntil(EndsTagName);
    attribute_ = {text_.substr(nameFrom, (named ? pos_ + 1 : text_.size()) - nameFrom), false};
    if (!named || Current() == '>') return;
    if (!IsLinkTagName(std::string_view(text_).substr(nameFrom, pos_ - nameFrom))) return;

    TAttributeNames names;
    while (!names.Link) {
      const std::size_t from = pos_ + 1;
      const bool more = AdvanceToAttributeEnd();
      attribute_ = {text_.substr(from, (more ? pos_ + 1 : text_.size()) - from), true};
      names = AttributeNamesIn(attribute_.Text, text_.data() + text_.size());
      if (!more || Current() == '<') break;
    }
    if (AtEnd()) return;
    if (buildCopy_ && Current() == '<') copy_ += '<';
    if (names.Link) HandleLinkValue(names.Value);
  }

  // "img.src = "x.gif"" in scripts: only a double-quoted value is a link.
  void ScanSrcAssignment() {
    Advance();
    if (!AdvanceToAttributeEnd()) return;
    std::size_t ahead = pos_ + 1;
    while (ahead < text_.size()) {
      const char c = text_[ahead];
      if (c == '"' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) break;
      ++ahead;
    }
    if (ahead < text_.size() && text_[ahead] == '"') {
      HandleLinkValue(attribute_.HoldsValue());
    } else {
      --pos_;
    }
  }

  // From the '=' or '<' that ended the attribute text: blanks and quotes are skipped, then the
  // value runs to the first blank, quote or '>' (a '>' first is the value itself). The position
  // is left on that character.
  std::string_view ReadAttributeValue() {
    if (!AdvanceUntil([](char c) { return !IsValueBreak(c); })) return {};
    // the first value character is appended by the caller
    if (buildCopy_) copy_.pop_back();
    const std::size_t start = pos_;
    const std::string_view text = text_;
    if (text[start] == '>') return text.substr(start, 1);
    const std::size_t end = ValueEnd(text, start + 1);
    pos_ = end;
    return text.substr(start, end - start);
  }

  // What the link rules make of the value is the same on every page of the folder as long as
  // the settings and the site stay: it is worked out once and remembered. valueTag: the
  // attribute text before the value holds "VALUE".
  void HandleLinkValue(bool valueTag) {
    const std::string_view value = ReadAttributeValue();
    const TLinkOutcome& outcome = links_.Outcome(
        valueTag, value, [&] { return OutcomeOf(valueTag, std::string(value)); });
    GiveGroup(outcome.Findings, out_);
    if (buildCopy_) {
      copy_ += outcome.KeepValue ? value : std::string_view(outcome.CopyText);
      if (!AtEnd()) copy_ += Current();
    }
    attribute_ = {value, false};
    if (extractEmail_ && !outcome.Mailto.empty()) {
      out_.insert(out_.end(), outcome.Mailto.begin(), outcome.Mailto.end());
      foundMailto_ = true;
    }
  }

  TLinkOutcome OutcomeOf(bool valueTag, std::string value) {
    TLinkOutcome outcome;
    MailtoStep(ctx_.Settings(), value, outcome.Mailto);
    outcome.KeepValue = true;
    if (valueTag && value.find('/') == std::string::npos && ExtractFileExt(value).empty()) {
      return outcome;
    }
    TFindings found;
    const std::string link = TlsLinkIntake(ctx_, std::move(value), found);
    std::string resolved;
    if (!IsSkippedLink(link) && !ConsiderExternalUrl(ctx_, link, found)) {
      resolved = ResolveSiteLink(ctx_, link, pageFolder_, parentFolder_, false);
    }
    if (!resolved.empty()) {
      const TLinkOutcome& target = memo_.Target(resolved, [&] { return TargetOutcome(resolved); });
      // A value that gives nothing but its target's findings gives the target's group itself.
      if (found.empty()) {
        outcome.Findings = target.Findings;
      } else {
        GiveGroup(target.Findings, found);
      }
      outcome.KeepValue = target.KeepValue;
      outcome.CopyText = target.CopyText;
    }
    if (!outcome.Findings) outcome.Findings = Shared(std::move(found));
    return outcome;
  }

  // The findings of an outcome, when it has any, as one group of out.
  static void GiveGroup(const std::shared_ptr<const TFindings>& findings, TFindings& out) {
    if (findings) out.emplace_back(TFindingGroup{findings});
  }
  // Findings to be given as a group: null when there are none.
  static std::shared_ptr<const TFindings> Shared(TFindings findings) {
    if (findings.empty()) return nullptr;
    return std::make_shared<const TFindings>(std::move(findings));
  }

  // What a resolved link gives: its site link, and its record when it leads away.
  TLinkOutcome TargetOutcome(const std::string& resolvedLink) {
    TLinkOutcome outcome;
    TFindings found;
    const TQueuedLink link = variants_.Queue(resolvedLink, found);
    const std::string& resolved = link.ResolvedLink;
    switch (CopyOf(resolved)) {
      case TCopy::External:
        ConsiderExternalUrl(ctx_, resolved, found);
        outcome.KeepValue = true;
        break;
      case TCopy::Value:
        outcome.KeepValue = true;
        break;
      case TCopy::Name:
        outcome.CopyText = "\\" + link.LocalName;
        break;
      case TCopy::Nothing:
        break;
    }
    outcome.Findings = Shared(std::move(found));
    return outcome;
  }

  // What stands for a site link in the page copy of the script scan: the value itself (for a
  // skipped or external link, whose record goes with it), the local name, or nothing.
  enum class TCopy { Value, External, Name, Nothing };
  // The fragment variants of a link mostly come in a row and are cut to one site link: the
  // answer for the last link is kept.
  TCopy CopyOf(const std::string& resolved) {
    if (resolved == lastCopied_) return lastCopy_;
    TCopy copy = TCopy::Nothing;
    if (IsSkippedLink(resolved)) {
      copy = TCopy::Value;
    } else if (IsExternalUrl(ctx_, resolved)) {
      copy = TCopy::External;
    } else if (IsFollowableUrl(resolved, ctx_.Site().SiteRoot) ||
               IsSiteRoot(resolved, ctx_.Site().SiteRoot)) {
      // The script scan must not take the name for a link again ("location.href" before a
      // taken value would queue "1234.htm"): like a stored file's full local path, the '\'
      // makes it a skipped link.
      copy = TCopy::Name;
    }
    lastCopied_ = resolved;
    lastCopy_ = copy;
    return copy;
  }

  const TSiteContext& ctx_;
  TLinkMemo& memo_;
  const std::string_view text_;
  const bool extractEmail_;
  TFindings& out_;
  const bool buildCopy_;
  TLinkMemo::TFolder links_;
  std::string pageFolder_;
  std::string parentFolder_;
  std::string copy_;
  TFragmentVariants variants_;
  // The last link CopyOf answered for, and its answer.
  std::string lastCopied_;
  TCopy lastCopy_ = TCopy::Nothing;
  TPassedText attribute_;
  bool foundMailto_ = false;
  std::size_t pos_ = static_cast<std::size_t>(-1);
};

}  // namespace

TPageFindings AnalysePage(const TSiteContext& ctx, TAnalysisCaches& caches,
                          const std::string& pageUrl, std::string_view bytes, bool extractEmail,
                          std::string_view contentType) {
  TPageFindings findings;
  if (ctx.FromSearchEngines) {
    ParseResultPage(ctx, bytes, findings.Items);
    return findings;
  }
  const TPageText page(bytes);
  // Pages hold a link value every few hundred bytes: the findings get their room at once
  // instead of in many growing steps, each a large block for the allocator to find.
  findings.Items.reserve(std::min<std::size_t>(bytes.size() / 192 + 16, 1024));
  TTagScan scan(ctx, caches, pageUrl, page.Text, page.Redirects, extractEmail, findings.Items);
  scan.Run();
  if (scan.HasCopy()) {
    ScanScriptRedirects(ctx, caches.NameTexts, scan.Copy(), scan.Folder(), scan.Parent(),
                        findings.Items);
  }
  const std::size_t beforeText = findings.Items.size();
  if (extractEmail) {
    findings.TextScanned = !page.LongerThan(MaxEmailScanLength) &&
                           ExtractEmails(ctx.Settings(), page.Text, findings.Items);
  }
  // Every address's row in the e-mail list shows the title.
  if (scan.FoundMailtoAddress() || findings.Items.size() > beforeText) {
    findings.Title = base::Trim(
        DecodeTitle(page.Title(), DeclaredCharset(contentType, page.Text), caches.Converters));
  }
  return findings;
}

std::string ExtractTitle(std::string_view text) {
  const std::size_t open = base::FindFolded(text, "<title>");
  const std::size_t close = base::FindFolded(text, "</title>");
  if (open == std::string::npos || close == std::string::npos) return {};
  const std::size_t start = open + 7;
  if (close < start) return {};
  return std::string(text.substr(start, close - start));
}

}  // namespace quarvel::analysis
