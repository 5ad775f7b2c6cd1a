#pragma once
// A whole program without a display for one test: the main window and the new-extraction
// dialog (pure forms), the run commands on the real libcurl client, headless services with a
// frozen clock, a data root, a program folder and any number of fixture sites in a folder of
// their own.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/url_routines.h"
#include "app/main_form.h"
#include "app/run_commands.h"
#include "platform/curl_http_client.h"
#include "platform/headless_services.h"
#include "settings/new_session_form.h"
#include "support/test_server.h"

namespace quarvel::e2e {

namespace fs = std::filesystem;

// A site on a server of its own (another port is another site). Pages are written after the
// server runs, so that they can link to the other sites' addresses.
class TSite {
 public:
  explicit TSite(const fs::path& folder);
  // A site served over TLS with these files.
  TSite(const fs::path& folder, const testing::TTlsFiles& tls);
  std::string Root() const { return Server.Url("/"); }
  std::string Url(std::string_view path) const { return Server.Url(path); }
  // Writes a page under path ("index.html", "sub/page.html") with this body.
  void Page(const std::string& path, const std::string& body, const std::string& title = "T");
  // Writes any file.
  void File(const std::string& path, const std::string& content);

  fs::path Folder;
  testing::TestServer Server;
};

// Lines joined with CR LF after each: what the writer puts in a file.
std::string Lines(const std::vector<std::string>& lines);
// The whole file as bytes (empty when it cannot be read).
std::string ReadFile(const fs::path& file);

using TValues = std::vector<std::pair<std::string, std::string>>;

// A small tmpfs mounted at a folder for one test (a full disk, a read-only folder); it needs
// the right to mount, so tests skip where Mounted() is false.
class TTmpfs {
 public:
  TTmpfs(const fs::path& folder, const std::string& options);
  ~TTmpfs();
  TTmpfs(const TTmpfs&) = delete;
  TTmpfs& operator=(const TTmpfs&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TSite& AddSite(const std::string& name);
  TSite& AddTlsSite(const std::string& name, const testing::TTlsFiles& tls);
  // A run folder under the data root.
  std::string RunFolder(const std::string& name = "run") const;

  // Starts a run as a user would: "新建", the dialog's components set to these values in this
  // order, "确定"; a run from a URL file once the file is read.
  void Start(const TValues& values);
  // Processes events until the run has ended; fails after a generous limit.
  void WaitForEnd();
  // Processes events until done() holds; false after the limit.
  bool WaitUntil(const std::function<bool()>& done);
  void StartAndFinish(const TValues& values) {
    Start(values);
    WaitForEnd();
  }

  // Site-by-site defaults for a start site: no domain check (127.0.0.1 has no root domain),
  // addresses line by line, the given threads and folder.
  TValues SiteRun(const std::string& url, int threads, const std::string& folder) const;

  static bool Exists(const fs::path& file);
  std::string EmailFile() const { return ReadFile(State().DownloadSession.SaveInFolder + "EMail.txt"); }
  std::vector<std::string> UrlLog() const { return main->Memo1.Lines(); }
  std::vector<std::string> EmailColumn() const;
  state::CrawlState& State() const { return main->State; }
  // The root of the site the run crawled last ("http://host/").
  std::string SiteRootOfRun() const {
    return analysis::SiteFoldersOf(State().DownloadSession.MainURL).SiteRoot;
  }
  crawl::TCrawlEngine& Engine() const { return commands->Engine(); }

  fs::path temp;
  platform::HeadlessServices services;
  std::unique_ptr<app::TMainForm> main;
  settings::TNewSessionForm* form = nullptr;  // the main window's dialog
  std::unique_ptr<platform::CurlHttpClientFactory> factory;
  std::unique_ptr<app::TRunCommands> commands;
  std::vector<std::unique_ptr<TSite>> sites;
};


// Runs whose sites have real host names: a test server is the run's proxy and serves each host
// from a folder of its own (or from a page function, ServeHostPages).
class ProxiedRunTest : public RunTest {
 protected:
  // A page of a named host, served through the proxy.
  void HostPage(const std::string& host, const std::string& path, const std::string& body);
  // The dialog values that send the run through the proxy.
  TValues ThroughProxy() const;
  // A start-site run of url through the proxy, two downloads at once.
  TValues ThroughProxy(const std::string& url) const;
  // The Host header of every request the proxy got, in arrival order.
  std::vector<std::string> HostsRequested() const;

  testing::TestServer proxy;
};

}  // namespace quarvel::e2e
