#include "analysis/fragment_variants.h"

#include <algorithm>

#include "analysis/local_name.h"

namespace quarvel::analysis {
namespace {

// Links that differ only in a fragment of letters, digits, '-' and '_' get one verdict of the
// link rules: no marker the rules look for can stand in such a fragment or begin in it (each holds
// a ':', '.', '/', '\\', '@', '<', '>' or '('), the links cut at their '#' are the same, and
// neither link equals a site root that holds no '#'.
bool IsPlainFragment(std::string_view fragment) {
  return std::all_of(fragment.begin(), fragment.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

}  // namespace

TFragmentVariants::TFragmentVariants(const TSiteContext& ctx, TNameTexts& names)
    : ctx_(ctx), names_(names), stemsShared_(ctx.Site().SiteRoot.find('#') == std::string::npos) {}

TQueuedLink TFragmentVariants::Queue(const std::string& resolved, TFindings& out) {
  const std::string_view stem = StemOf(resolved);
  if (stem.empty()) return QueueResolvedLink(ctx_, names_, resolved, false, out);
  if (stem != stem_.Text) {
    stem_ = TStem{};
    stem_.Text = stem;
    stem_.Verdict = LinkVerdictOf(ctx_, resolved, false);
  }
  std::string localName = VariantName(resolved, out);
  return QueueJudgedLink(ctx_, resolved, stem_.Verdict, std::move(localName), out);
}

// The resolved link up to and including its '#' when a plain fragment follows and the site root
// holds no '#': the stem that its fragment variants share. Empty otherwise.
std::string_view TFragmentVariants::StemOf(std::string_view resolved) const {
  const std::size_t hash = resolved.find('#');
  if (!stemsShared_ || hash == std::string_view::npos ||
      !IsPlainFragment(resolved.substr(hash + 1))) {
    return {};
  }
  return resolved.substr(0, hash + 1);
}

// The local name of a fragment variant of stem_. When the part of the link that its name text
// is made of is short enough for the text to stay whole (see TNameText), the text ends in the
// link's fragment as the link writes it, after a part that a plain fragment has no say in (it
// holds none of the characters that the flattening drops, moves or looks for): the name texts
// of the variants differ only in their fragments.
std::string TFragmentVariants::VariantName(const std::string& resolved, TFindings& out) {
  constexpr std::size_t MostFlattenedWhole = 64;
  const std::string_view fragment = std::string_view(resolved).substr(stem_.Text.size());
  if (ctx_.Settings().ProcessOnlyFirstHTMLPage || fragment.empty()) {
    return LocalNameOf(ctx_, names_, resolved, out);
  }
  if (stem_.Named && stem_.FlattenedBeforeFragment + fragment.size() <= MostFlattenedWhole) {
    std::string text = stem_.NameText;
    text += fragment;
    return HashedName(text, names_);
  }
  const TNameText name = NameTextOf(ctx_, resolved, out);
  if (name.Flat && name.Flattened <= MostFlattenedWhole && name.Text.ends_with(fragment)) {
    stem_.Named = true;
    stem_.NameText = name.Text.substr(0, name.Text.size() - fragment.size());
    stem_.FlattenedBeforeFragment = name.Flattened - fragment.size();
  }
  return HashedName(name.Text, names_);
}

}  // namespace quarvel::analysis
