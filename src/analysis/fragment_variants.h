#pragma once
// The link rules for the resolved links of one page's scan, shared by the fragment variants of a
// link. A page's table of contents links the sections of one page in a row ("page.html#a",
// "page.html#b"...): the variants of the last stem take its verdict and build their local names
// from the name text of the first one named, where the rules give them exactly that.

#include <string>
#include <string_view>

#include "analysis/findings.h"
#include "analysis/link_rules.h"
#include "analysis/site_context.h"

namespace quarvel::analysis {

class TFragmentVariants {
 public:
  TFragmentVariants(const TSiteContext& ctx, TNameTexts& names);
  // QueueResolvedLink(ctx, names, resolved, false, out), with the work its variants share done
  // once.
  TQueuedLink Queue(const std::string& resolved, TFindings& out);

 private:
  std::string_view StemOf(std::string_view resolved) const;
  std::string VariantName(const std::string& resolved, TFindings& out);

  const TSiteContext& ctx_;
  TNameTexts& names_;
  // The site root holds no '#': fragment variants share a stem.
  bool stemsShared_ = false;
  // What the fragment variants of the last stem share: the verdict of the link rules and, once a
  // variant was named, the part of its name text before the fragment and the length of the part
  // of the link flattened into it.
  struct TStem {
    std::string Text;
    TLinkVerdict Verdict;
    bool Named = false;
    std::string NameText;
    std::size_t FlattenedBeforeFragment = 0;
  };
  TStem stem_;
};

}  // namespace quarvel::analysis
