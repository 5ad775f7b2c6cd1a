#include "run_fixture.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sys/mount.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ui/component_value.h"

namespace quarvel::e2e {

namespace {

// One application object for the whole test program (the window test needs widgets).
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static rather than locals of SetUp.
    static int argc = 1;
    static char name[] = "quarvel_e2e_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Registration happens during static initialisation, before the tests run. The framework owns the
// object from then on, so nothing here deletes it.
[[maybe_unused]] auto* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Real milliseconds, applied to each WaitUntil call separately; the frozen clock of the services
// has no part in it.
constexpr int LimitMs = 60000;

}  // namespace

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

TTmpfs::TTmpfs(const fs::path& folder, const std::string& options) : folder_(folder) {
  fs::create_directories(folder);
  // Without the right to mount, the call fails and mounted_ stays false; the destructor then
  // leaves the plain folder alone.
  mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TTmpfs::~TTmpfs() {
  // A lazy detach works even while a file on the mount is still open, where an ordinary unmount
  // would fail as busy.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

// The comma expression creates the folder and then yields its path. Folder is declared ahead of
// Server, so the directory exists by the time the server is built on it.
TSite::TSite(const fs::path& folder)
    : Folder((fs::create_directories(folder), folder)), Server(folder.string()) {}

TSite::TSite(const fs::path& folder, const testing::TTlsFiles& tls)
    : Folder((fs::create_directories(folder), folder)), Server(folder.string(), tls) {}

void TSite::Page(const std::string& path, const std::string& body, const std::string& title) {
  File(path, "<html><head><title>" + title + "</title></head><body>\n" + body +
                 "\n</body></html>\n");
}

void TSite::File(const std::string& path, const std::string& content) {
  const fs::path file = Folder / path;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

void RunTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and the test name keep test programs running side by side out of each other's
  // folders.
  temp = fs::temp_directory_path() /
         ("quarvel_e2e_" + std::to_string(::getpid()) + "_" + info->name());
  fs::remove_all(temp);
  fs::create_directories(temp / "program");
  ::setenv("QUARVEL_DATA_ROOT", (temp / "data").c_str(), 1);
  services.SetProgramFolder((temp / "program").string() + "/");
  // A frozen clock: downloads never look idle unless a test moves the clock on, and the
  // window's timers fire only when it does.
  services.SetTickCount(1000);
  services.UseManualTimers();
  main = std::make_unique<app::TMainForm>(services);
  main->FormCreate();
  // Only borrowed: the main window owns the dialog, so this pointer is dead once main is reset.
  form = main->NewSessionForm.get();
  ASSERT_NE(form, nullptr);
  factory = std::make_unique<platform::CurlHttpClientFactory>();
  commands = std::make_unique<app::TRunCommands>(*main, *form, *factory);
}

void RunTest::TearDown() {
  if (Engine().RunInProgress()) {
    Engine().StopRun();
    for (auto& site : sites) site->Server.Release();
    WaitUntil([&] { return main->ClientList.empty(); });
  }
  commands.reset();
  main.reset();
  // The client connections close with the last holder of the multi handle, so that the
  // servers need not wait for idle keep-alive connections when they stop.
  factory.reset();
  sites.clear();
  std::error_code ec;
  fs::remove_all(temp, ec);
}

TSite& RunTest::AddSite(const std::string& name) {
  // Each site lives behind its own pointer, so a reference returned earlier stays valid when a
  // later AddSite makes the vector grow.
  sites.push_back(std::make_unique<TSite>(temp / "sites" / name));
  return *sites.back();
}

TSite& RunTest::AddTlsSite(const std::string& name, const testing::TTlsFiles& tls) {
  sites.push_back(std::make_unique<TSite>(temp / "sites" / name, tls));
  return *sites.back();
}

std::string RunTest::RunFolder(const std::string& name) const {
  return (temp / "data" / name).string();
}

void RunTest::Start(const TValues& values) {
  services.QueueModal(form->Name(), [values](ui::Form& dialog) {
    for (const auto& [name, value] : values) {
      EXPECT_EQ(ui::SetComponentValue(dialog, name, value), "") << name;
    }
    static_cast<settings::TNewSessionForm&>(dialog).btnOK.Click();
    return ui::ModalResult::None;
  });
  main->btnNew.Click();
  // A URL file is read in steps posted to the event loop: only those run before the run starts
  // (each posts the next until the last).
  for (int step = 0; Engine().StartPending() && step < 100000; ++step) {
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
  }
  ASSERT_FALSE(Engine().StartPending()) << "the URL file's steps did not end";
}

bool RunTest::WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > LimitMs) return false;
    // Each pass is bounded to about 20 ms, so the condition and the limit are both looked at again
    // soon, even under a steady stream of events.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

void RunTest::WaitForEnd() {
  ASSERT_TRUE(WaitUntil([&] { return !Engine().RunInProgress(); })) << [&] {
    std::string why = "the run did not end; running " +
                      std::to_string(State().DownloadSession.RunningThreads) + ", queued " +
                      std::to_string(Engine().Frontier().Queue().Count()) + ", clients:";
    for (const auto& client : main->ClientList) why += " " + client->URL;
    return why;
  }();
  EXPECT_TRUE(main->ClientList.empty());
  EXPECT_EQ(State().DownloadSession.RunningThreads, 0);
  EXPECT_EQ(Engine().IgnoredErrors(), 0) << Engine().LastIgnoredError();
}

TValues RunTest::SiteRun(const std::string& url, int threads, const std::string& folder) const {
  return {{"optWebSiteOrDirs", "1"},
          {"cboMainUrl", url},
          {"cboSaveFolder", folder},
          {"chkDomainCheck", "0"},
          {"optSaveEMailsLineByLine", "1"},
          {"txtMaximumThreads", std::to_string(threads)}};
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool RunTest::Exists(const fs::path& file) {
  std::error_code ec;
  // With the error code overload a failed lookup counts as absent instead of throwing.
  return fs::exists(file, ec);
}

std::vector<std::string> RunTest::EmailColumn() const {
  std::vector<std::string> addresses;
  for (const auto& item : main->ListView_Email.Items()) addresses.push_back(item.Caption);
  return addresses;
}

void ProxiedRunTest::HostPage(const std::string& host, const std::string& path,
                              const std::string& body) {
  // Pages of one host share a folder, so repeated calls add to the same site.
  const fs::path folder = temp / "hosts" / host;
  fs::create_directories((folder / path).parent_path());
  std::ofstream(folder / path, std::ios::binary)
      << "<html><head><title>T</title></head><body>\n" << body << "\n</body></html>\n";
  proxy.ServeHost(host, folder.string());
}

TValues ProxiedRunTest::ThroughProxy() const {
  return {{"RProxyConnection", "1"},
          {"txtProxyAddress", "127.0.0.1"},
          {"txtProxyPort", std::to_string(proxy.Port())}};
}

TValues ProxiedRunTest::ThroughProxy(const std::string& url) const {
  TValues values = SiteRun(url, 2, RunFolder());
  const TValues proxied = ThroughProxy();
  values.insert(values.end(), proxied.begin(), proxied.end());
  return values;
}

std::vector<std::string> ProxiedRunTest::HostsRequested() const {
  std::vector<std::string> hosts;
  for (const auto& request : proxy.Requests()) hosts.push_back(request.Host);
  return hosts;
}

}  // namespace quarvel::e2e
