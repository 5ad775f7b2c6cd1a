#include "analysis/page_analysis.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <variant>
#include <string_view>

#include "analysis/email_extraction.h"
#include "analysis/link_memo.h"
#include "analysis/link_rules.h"
#include "analysis/page_title.h"
#include "analysis/result_pages.h"
#include "analysis/script_redirects.h"
#include "analysis/tls_links.h"
#include "analysis/url_routines.h"
#include "base/byte_search.h"
#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::analysis {
namespace {

constexpr std::array<std::string_view, 9> LinkTags = {"A",     "IMG",   "BODY",   "OPTION", "AREA",
                                                      "FRAME", "APPLET", "SCRIPT", "LINK"};
constexpr std::array<std::string_view, 5> LinkAttributes = {"HREF", "SRC", "BACKGROUND", "VALUE",
                                                            "CODE"};

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsValueBreak(char c) { return IsLineEnd(c) || c == ' ' || c == '"' || c == '\''; }
bool EndsTagName(char c) { return IsLineEnd(c) || c == ' ' || c == '/' || c == '>'; }
bool EndsAttribute(char c) { return c == '<' || c == '='; }
bool EndsValue(char c) { return IsValueBreak(c) || c == '>'; }

bool HoldsLinkAttribute(std::string_view upperText) {
  for (const std::string_view name : LinkAttributes) {
    if (upperText.find(name) != std::string_view::npos) return true;
  }
  return false;
}

// Whether the letters A to Z of the gathered tag name, in upper case and everything else
// dropped ("a1" and "A" are both "A"), name a tag that holds links.
bool IsLinkTagName(std::string_view gathered) {
  constexpr std::size_t Longest = 6;
  char letters[Longest + 1];
  std::size_t count = 0;
  for (const char c : gathered) {
    const char up = base::UpperAsciiChar(c);
    if (up < 'A' || up > 'Z') continue;
    if (count == Longest) return false;
    letters[count++] = up;
  }
  const std::string_view name(letters, count);
  return std::find(LinkTags.begin(), LinkTags.end(), name) != LinkTags.end();
}

void UpperInPlace(std::string& text) {
  for (char& c : text) c = base::UpperAsciiChar(c);
}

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
  std::size_t Length = 0;
  bool AsBytes = false;
  // The text holds "location.href": the script scan reads the page copy.
  bool Redirects = false;

  explicit TPageText(std::string_view bytes) {
    const bool nul = bytes.find('\0') != std::string_view::npos;
    Redirects = !nul && HoldsScriptRedirect(bytes);
    AsBytes = !nul && !Redirects;
    if (AsBytes) {
      Text = bytes;
      Length = base::StringListTextLength(bytes);
    } else {
      Lines = PageTextOf(bytes);
      Text = Lines;
      Length = Lines.size();
      // Lines joined without their ends can make the words meet.
      Redirects = Redirects || HoldsScriptRedirect(Lines);
    }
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
  TTagScan(const TPageContext& ctx, const std::string& pageUrl, std::string_view text,
           bool buildCopy, bool extractEmail, TFindings& out)
      : ctx_(ctx), text_(text), extractEmail_(extractEmail), out_(out), buildCopy_(buildCopy) {
    pageFolder_ = analysis::PageFolder(pageUrl, ctx.Site.SiteRoot);
    if (pageFolder_.size() > ctx.Site.SiteRoot.size()) {
      parentFolder_ = UrlFolder(std::string_view(pageFolder_).substr(0, pageFolder_.size() - 1));
    } else {
      parentFolder_ = pageFolder_;
    }
    memo_ = &TLinkMemo::For(ctx);
    links_ = &memo_->Folder(pageFolder_);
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

  // Advance() until the character is a '<' or a '.', the only ones Run() looks at. The next of
  // each is found with memchr and kept until the scan passes it.
  bool AdvanceToMark() {
    const std::size_t from = pos_ + 1;
    if (nextTag_ < from) nextTag_ = NextOf('<', from);
    if (nextDot_ < from) nextDot_ = NextOf('.', from);
    PassTo(from, std::min(nextTag_, nextDot_));
    return !AtEnd();
  }

  // The position moves to to; the characters from from up to it go into the copy in one piece.
  void PassTo(std::size_t from, std::size_t to) {
    pos_ = to;
    if (buildCopy_ && from < text_.size()) {
      copy_.append(text_, from, std::min(to + 1, text_.size()) - from);
    }
  }

  std::size_t NextOf(char c, std::size_t from) const {
    if (from >= text_.size()) return text_.size();
    const void* at = std::memchr(text_.data() + from, c, text_.size() - from);
    return at == nullptr ? text_.size()
                         : static_cast<std::size_t>(static_cast<const char*>(at) - text_.data());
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
    attribute_.assign(text_, nameFrom, (named ? pos_ + 1 : text_.size()) - nameFrom);
    if (!named || Current() == '>') return;
    if (!IsLinkTagName(std::string_view(text_).substr(nameFrom, pos_ - nameFrom))) return;

    bool found = false;
    while (!found) {
      const std::size_t from = pos_ + 1;
      const bool more = AdvanceUntil(EndsAttribute);
      attribute_.assign(text_, from, (more ? pos_ + 1 : text_.size()) - from);
      UpperInPlace(attribute_);
      found = HoldsLinkAttribute(attribute_);
      if (!more || Current() == '<') break;
    }
    if (AtEnd()) return;
    if (buildCopy_ && Current() == '<') copy_ += '<';
    if (found) HandleLinkValue();
  }

  // "img.src = "x.gif"" in scripts: only a double-quoted value is a link.
  void ScanSrcAssignment() {
    Advance();
    if (!AdvanceUntil(EndsAttribute)) return;
    std::size_t ahead = pos_ + 1;
    while (ahead < text_.size()) {
      const char c = text_[ahead];
      if (c == '"' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) break;
      ++ahead;
    }
    if (ahead < text_.size() && text_[ahead] == '"') {
      HandleLinkValue();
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
    std::size_t end = start + 1;
    while (end < text.size() && !EndsValue(text[end])) ++end;
    pos_ = end;
    return text.substr(start, end - start);
  }

  // What the link rules make of the value is the same on every page of the folder as long as
  // the settings and the site stay: it is worked out once and remembered.
  void HandleLinkValue() {
    const std::string_view value = ReadAttributeValue();
    const bool valueTag = attribute_.find("VALUE") != std::string::npos;
    const TLinkOutcome& outcome = links_->Outcome(
        valueTag, value, [&] { return OutcomeOf(valueTag, std::string(value)); });
    if (outcome.Findings) out_.push_back(TFindingGroup{outcome.Findings});
    if (buildCopy_) {
      copy_ += outcome.CopyText;
      if (!AtEnd()) copy_ += Current();
    }
    attribute_.assign(value);
    if (extractEmail_) MailtoStep(ctx_.Settings, value, out_);
  }

  TLinkOutcome OutcomeOf(bool valueTag, const std::string& value) const {
    TLinkOutcome outcome;
    if (valueTag && value.find('/') == std::string::npos && ExtractFileExt(value).empty()) {
      outcome.CopyText = value;
      return outcome;
    }
    TFindings found;
    const std::string link = TlsLinkIntake(ctx_, value, found);
    std::string resolved;
    if (!IsSkippedLink(link) && !ConsiderExternalUrl(ctx_, link, found)) {
      resolved = ResolveSiteLink(ctx_, link, pageFolder_, parentFolder_, false);
    }
    if (resolved.empty()) {
      outcome.CopyText = value;
    } else {
      const TLinkOutcome& target =
          memo_->Target(resolved, [&] { return TargetOutcome(resolved); });
      if (target.Findings) found.push_back(TFindingGroup{target.Findings});
      outcome.CopyText = target.KeepValue ? value : target.CopyText;
    }
    if (!found.empty()) outcome.Findings = std::make_shared<const TFindings>(std::move(found));
    return outcome;
  }

  // What a resolved link gives: its site link, and its record when it leads away.
  TLinkOutcome TargetOutcome(const std::string& resolvedLink) const {
    TLinkOutcome outcome;
    TFindings found;
    const TQueuedLink link = QueueResolvedLink(ctx_, resolvedLink, false, found);
    const std::string& resolved = link.ResolvedLink;
    if (!IsSkippedLink(resolved) && !ConsiderExternalUrl(ctx_, resolved, found)) {
      // The script scan must not take the name for a link again ("location.href" before a
      // taken value would queue "1234.htm"): like a stored file's full local path, the '\'
      // makes it a skipped link.
      if (IsFollowableUrl(resolved, ctx_.Site.SiteRoot) ||
          IsSiteRoot(resolved, ctx_.Site.SiteRoot)) {
        outcome.CopyText = "\\" + link.LocalName;
      }
    } else {
      outcome.KeepValue = true;
    }
    if (!found.empty()) outcome.Findings = std::make_shared<const TFindings>(std::move(found));
    return outcome;
  }

  const TPageContext& ctx_;
  const std::string_view text_;
  const bool extractEmail_;
  TFindings& out_;
  const bool buildCopy_;
  TLinkMemo* memo_ = nullptr;
  TLinkMemo::TFolder* links_ = nullptr;
  std::size_t nextTag_ = 0;
  std::size_t nextDot_ = 0;
  std::string pageFolder_;
  std::string parentFolder_;
  std::string copy_;
  std::string attribute_;
  std::size_t pos_ = static_cast<std::size_t>(-1);
};

bool HoldsAddress(const TFindings& findings) {
  bool holds = false;
  ForEachFinding(findings, [&](const TFinding& finding) {
    holds = holds || std::holds_alternative<TAddress>(finding);
  });
  return holds;
}

}  // namespace

TPageFindings AnalysePage(const TPageContext& ctx, const std::string& pageUrl,
                          std::string_view bytes, bool extractEmail) {
  TPageFindings findings;
  if (ctx.FromSearchEngines) {
    ParseResultPage(ctx, bytes, findings.Items);
    return findings;
  }
  const TPageText page(bytes);
  TTagScan scan(ctx, pageUrl, page.Text, page.Redirects, extractEmail, findings.Items);
  scan.Run();
  if (scan.HasCopy()) {
    ScanScriptRedirects(ctx, scan.Copy(), scan.Folder(), scan.Parent(), findings.Items);
  }
  if (extractEmail) {
    findings.TextScanned = page.Length <= MaxEmailScanLength &&
                           ExtractEmails(ctx.Settings, page.Text, findings.Items);
  }
  if (HoldsAddress(findings.Items)) {
    findings.Title =
        base::Trim(DecodeTitle(page.Title(), DeclaredCharset(ctx.ContentType, page.Text)));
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
