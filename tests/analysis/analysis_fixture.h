#pragma once
// The settings and site of a start-site run of http://www.example.com/ as the page analysis sees
// them, and readers of its findings, shared by the link-rule, tag-scan, e-mail and result-page
// tests. The analysis is a pure function: these tests need no run state.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "analysis/analysis_caches.h"
#include "analysis/findings.h"
#include "analysis/site_context.h"
#include "analysis/url_routines.h"
#include "base/text_compare.h"

namespace quarvel::analysis::testing {

class AnalysisTest : public ::testing::Test {
 protected:
  AnalysisTest() {
    settings.ExtractEmail = true;
    settings.BinaryFilesExtList = base::LowerAscii(state::DefaultBinaryFilesExtList);
    StartSite("http://www.example.com/");
  }

  void StartSite(const std::string& mainUrl) { site = SiteFoldersOf(mainUrl); }

  TSiteContext Context() const {
    TSiteContext context(std::make_shared<const state::ExtractionSettings>(settings), site);
    context.OnStartSource = onStartSource;
    context.FromSearchEngines = fromSearchEngines;
    context.FromURLFile = fromURLFile;
    context.SearchEngineDomains = searchEngineDomains;
    context.ImageExtensions = ".bmp.gif.jpg.jpeg.jpe.emf.wmf.ico.png";
    return context;
  }

  // The name hash as the test's thread works it out.
  std::string NameHash(std::string_view text) { return analysis::NameHash(text, caches.NameTexts); }

  // The site links to queue, in order.
  static std::vector<std::string> Queued(const TFindings& findings) {
    std::vector<std::string> urls;
    ForEachFinding(findings, [&](const TFinding& f) {
      if (const auto* link = std::get_if<TSiteLink>(&f); link && !link->Url.empty()) {
        urls.push_back(link->Url);
      }
    });
    return urls;
  }
  // The external URLs recorded, as sites to follow or as collected URLs.
  static std::vector<TExternalUrl> Externals(const TFindings& findings) {
    std::vector<TExternalUrl> found;
    ForEachFinding(findings, [&](const TFinding& f) {
      if (const auto* external = std::get_if<TExternalUrl>(&f)) found.push_back(*external);
      if (const auto* link = std::get_if<TSiteLink>(&f);
          link && !(link->External.SavedUrl.empty() && link->External.SiteUrl.empty())) {
        found.push_back(link->External);
      }
    });
    return found;
  }
  static std::vector<std::string> Sites(const TFindings& findings) {
    std::vector<std::string> urls;
    for (const TExternalUrl& e : Externals(findings)) {
      if (!e.SiteUrl.empty()) urls.push_back(e.SiteUrl);
    }
    return urls;
  }
  static std::vector<std::string> Saved(const TFindings& findings) {
    std::vector<std::string> urls;
    for (const TExternalUrl& e : Externals(findings)) {
      if (!e.SavedUrl.empty()) urls.push_back(e.SavedUrl);
    }
    return urls;
  }
  static std::vector<std::string> Addresses(const TFindings& findings) {
    std::vector<std::string> found;
    ForEachFinding(findings, [&](const TFinding& f) {
      if (const auto* address = std::get_if<TAddress>(&f)) found.push_back(address->Address);
    });
    return found;
  }

  state::ExtractionSettings settings;
  state::TSiteFolders site;
  bool onStartSource = true;
  bool fromSearchEngines = false;
  bool fromURLFile = false;
  state::UrlList searchEngineDomains;
  // The test's thread analyses with these, as a worker of the run does with its own.
  TAnalysisCaches caches;
};

}  // namespace quarvel::analysis::testing
