#include "analysis/site_context.h"

#include <algorithm>

#include "analysis/url_routines.h"
#include "base/text_compare.h"

namespace quarvel::analysis {

TSiteContext::TSiteContext(state::TSettingsSnapshot settings, state::TSiteFolders site)
    : settings_(std::move(settings)), site_(std::move(site)) {
  ownHost_ = StripHttpWww(site_.SiteRootLower);
  if (!ownHost_.empty() && ownHost_.back() == '/') ownHost_.pop_back();
  for (const char c : settings_->BinaryFilesExtList) {
    binaryListBytes_.set(static_cast<unsigned char>(c));
  }
}

bool TSiteContext::HoldsOnlyBinaryListBytes(std::string_view text) const {
  return std::all_of(text.begin(), text.end(), [&](char c) {
    return binaryListBytes_.test(static_cast<unsigned char>(base::LowerAsciiChar(c)));
  });
}

bool TSiteContext::operator==(const TSiteContext& other) const {
  return OnStartSource == other.OnStartSource && FromSearchEngines == other.FromSearchEngines &&
         FromURLFile == other.FromURLFile && ForceDomainCheck == other.ForceDomainCheck &&
         ImageExtensions == other.ImageExtensions && site_ == other.site_ &&
         SearchEngineDomains == other.SearchEngineDomains &&
         (settings_ == other.settings_ || *settings_ == *other.settings_);
}

}  // namespace quarvel::analysis
