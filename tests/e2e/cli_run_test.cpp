// quarvel-cli as a user runs it: a whole run, a dialog that refuses the settings, the stop
// signals, a run killed half-way and reopened from its checkpoint.

#include <QElapsedTimer>
#include <QProcess>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <future>
#include <fstream>
#include <set>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "base/codepage.h"
#include "run_fixture.h"
#include "support/python_reader.h"
#include "support/test_authority.h"

namespace quarvel::e2e {
namespace {

class CliRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp = fs::temp_directory_path() / ("quarvel_e2e_cli_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(temp);
    site = std::make_unique<TSite>(temp / "site");
    const char* home = std::getenv("QUARVEL_HOME");
    ASSERT_NE(home, nullptr);
    program = QString::fromStdString(std::string(home) + "/quarvel-cli");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUARVEL_DATA_ROOT", QString::fromStdString((temp / "data").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((temp / "config").string()));
    process.setProcessEnvironment(env);
  }
  void TearDown() override {
    site.reset();
    std::error_code ec;
    fs::remove_all(temp, ec);
  }
  void Run(const QStringList& arguments) { process.start(program, arguments); }
  int Finish() {
    EXPECT_TRUE(process.waitForFinished(60000));
    out += process.readAllStandardOutput().toStdString();
    err += process.readAllStandardError().toStdString();
    return process.exitCode();
  }
  std::string Folder() const { return (temp / "data" / "run").string(); }
  static std::string Address(int i) { return "a" + std::to_string(i) + "@cli.com"; }
  // Reads standard error until it holds text; false after a minute.
  // Reads the standard error until done() holds (at most a minute, or until the program ends).
  bool ReadErrorUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000 && process.state() != QProcess::NotRunning) {
      process.waitForReadyRead(100);
      err += process.readAllStandardError().toStdString();
    }
    return done();
  }
  bool ReadErrorUntil(const std::string& text) {
    return ReadErrorUntil([&] { return err.find(text) != std::string::npos; });
  }
  // The window program's settings file, as the user's editor would leave it.
  fs::path SettingsFile() const { return temp / "config" / "Morvane Software" / "QVL.conf"; }
  void StoreSettings(const std::string& text) const {
    fs::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile(), std::ios::binary) << text;
  }
  // How many lines of the standard error hold text.
  std::size_t ErrorLinesWith(const std::string& text) const {
    std::size_t lines = 0;
    std::size_t begin = 0;
    while (begin < err.size()) {
      const std::size_t end = std::min(err.find('\n', begin), err.size());
      if (err.substr(begin, end - begin).find(text) != std::string::npos) ++lines;
      begin = end + 1;
    }
    return lines;
  }
  QStringList SiteArguments() const {
    return {"--site", QString::fromStdString(site->Root()), "--folder", QString::fromStdString(Folder()),
            "--threads", "2", "--set", "chkDomainCheck=0", "--set", "optSaveEMailsLineByLine=1"};
  }

  fs::path temp;
  std::unique_ptr<TSite> site;
  QString program;
  QProcess process;
  std::string out, err;
};

TEST_F(CliRunTest, RunsOneExtractionAndEndsWithTheDoneLine) {
  site->Page("index.html", "<a href=\"next.html\">n</a> first@cli.com");
  site->Page("next.html", "second@cli.com");
  Run(SiteArguments());
  EXPECT_EQ(Finish(), 0) << err;

  EXPECT_EQ(ReadFile(Folder() + "/EMail.txt"), Lines({"first@cli.com", "second@cli.com", ""}));
  // The first 26 characters are exactly "done: 2 addresses, 2 pages". The figure before " s,
  // folder " differs from run to run, so the rest is searched for its fixed part only.
  const std::string last = out.substr(out.rfind("done: "));
  EXPECT_EQ(last.substr(0, 26), "done: 2 addresses, 2 pages");
  EXPECT_NE(last.find(" s, folder " + Folder() + "/\n"), std::string::npos) << last;
}

// A second run into the folder of a run that goes on is refused before it writes anything.
TEST_F(CliRunTest, ASecondRunIntoTheFolderOfARunThatGoesOnIsRefusedByName) {
  auto gate = std::make_shared<std::promise<void>>();
  std::shared_future<void> opened = gate->get_future().share();
  site->Page("index.html", "<a href=\"wait.html\">w</a> first@cli.com");
  site->Page("wait.html", "later@cli.com");
  site->Server.OnRequest("/wait.html", [opened] { opened.wait_for(std::chrono::seconds(30)); });
  Run(SiteArguments());
  ASSERT_TRUE(ReadErrorUntil("addresses 1")) << err;
  ASSERT_FALSE(site->Server.RequestsTo("/wait.html").empty());
  const std::size_t requests = site->Server.Requests().size();
  const auto entries = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(Folder())) {
      names.insert(entry.path().string());
    }
    return names;
  };
  const std::set<std::string> before = entries();

  QProcess second;
  second.setProcessEnvironment(process.processEnvironment());
  second.start(program, SiteArguments());
  EXPECT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 1);
  const std::string secondErr = second.readAllStandardError().toStdString();
  EXPECT_NE(secondErr.find("此文件夹正被另一个搜集使用:\n" + Folder() + "/"), std::string::npos)
      << secondErr;
  EXPECT_EQ(site->Server.Requests().size(), requests);
  EXPECT_EQ(entries(), before) << "nothing written, nothing set aside";

  gate->set_value();
  EXPECT_EQ(Finish(), 0) << err;
  EXPECT_EQ(ReadFile(Folder() + "/EMail.txt"), Lines({"first@cli.com", "later@cli.com", ""}));
}

// The engines of a file, in the engine files' line format, answer the keywords; the results
// are only collected, so that no site behind them is visited.
TEST_F(CliRunTest, KeywordsGoToTheEnginesOfAFileAndTheRunEndsWithTheDoneLine) {
  site->File("search", "<html><body><p>www.found-a.com/ - 网页快照</p>"
                       "<p>www.found-b.com/ - 网页快照</p></body></html>");
  const std::string engines = (temp / "engines.txt").string();
  // One name in quotes, one bare, and a last field that switches the engine on or off; the third
  // engine must never be asked.
  std::ofstream(engines, std::ios::binary)
      << "\"Local One\"," << site->Url("/search?q={SEARCH_KEYWORD}") << ",1\r\n"
      << "Local-Two," << site->Url("/search?k={SEARCH_KEYWORD}&two=1") << ",1\r\n"
      << "Off," << site->Url("/off?q={SEARCH_KEYWORD}") << ",0\r\n";
  // The program receives a backslash and an n, not a line break, and splits the text into two
  // keywords there. Two keywords on two enabled engines make the four queries expected below.
  Run({"--keywords", "a\\nb", "--engines", QString::fromStdString(engines), "--folder",
       QString::fromStdString(Folder()), "--set", "chkSaveExternalURLList=1", "--set",
       "chkExtractEmail=0", "--set", "memDomainList=.com"});
  EXPECT_EQ(Finish(), 0) << err;

  // The order of the requests isn't part of the check, but their number is: a multiset shows a
  // query sent twice, and also any request beyond the four.
  std::multiset<std::string> queries;
  for (const auto& request : site->Server.Requests()) queries.insert(request.Target);
  EXPECT_EQ(queries, (std::multiset<std::string>{"/search?q=a", "/search?k=a&two=1",
                                                 "/search?q=b", "/search?k=b&two=1"}));
  // All four result pages name the same two sites, and each site is listed once.
  EXPECT_EQ(ReadFile(Folder() + "/URL.txt"),
            Lines({"http://www.found-a.com/", "http://www.found-b.com/", ""}));
  EXPECT_NE(out.find("done: 0 addresses, 4 pages"), std::string::npos) << out;
  // The file's engines were used, not saved: the installed lists are as they were.
  EXPECT_EQ(ReadFile(std::string(std::getenv("QUARVEL_HOME")) + "/engine/usa.txt")
                .find("Local"),
            std::string::npos);
}

TEST_F(CliRunTest, EngineOptionsAreChecked) {
  Run({"--keywords", "a", "--engines", QString::fromStdString((temp / "none.txt").string())});
  EXPECT_EQ(Finish(), 2);
  EXPECT_NE(err.find("--engines"), std::string::npos) << err;
  // 44 is one above the highest number accepted. err still holds the first run's message, so the
  // check looks for the full text of the new one.
  Run({"--keywords", "a", "--country", "44"});
  EXPECT_EQ(Finish(), 2);
  EXPECT_NE(err.find("--country takes a country number from 0 to 43"), std::string::npos) << err;
}

TEST_F(CliRunTest, DialogThatWouldNotCloseRefusesWithItsMessage) {
  Run({"--site", "http://abcde", "--folder", QString::fromStdString(Folder())});
  EXPECT_EQ(Finish(), 2);
  EXPECT_NE(err.find("无效的起始地址!"), std::string::npos) << err;
  EXPECT_EQ(out.find("done: "), std::string::npos);
  // The refusal comes before anything is created on disk, the output folder included.
  EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(CliRunTest, UnknownComponentIsRefused) {
  Run({"--set", "noSuchBox=1"});
  EXPECT_EQ(Finish(), 2);
  EXPECT_NE(err.find("noSuchBox"), std::string::npos) << err;
}

TEST_F(CliRunTest, BadNumbersAndFoldersAsUrlFilesAreRefusedByName) {
  struct Case {
    QStringList args;
    const char* message;
  };
  const std::string folder = temp.string();
  // Zero is a valid depth and page count but not a valid thread count, hence the two different
  // wordings.
  for (const Case& c : {Case{{"--depth", "-3"}, "--depth takes a whole number of 0 or more"},
                        Case{{"--pages", "-1"}, "--pages takes a whole number of 0 or more"},
                        Case{{"--threads", "0"}, "--threads takes a whole number of 1 or more"},
                        Case{{"--threads", "-1"}, "--threads takes a whole number of 1 or more"},
                        Case{{"--threads", "many"}, "--threads takes a whole number of 1 or more"},
                        Case{{"--url-file", QString::fromStdString(folder)}, "is a folder, not a file"},
                        Case{{"--url-file", "/dev/null"}, "is not a regular file"}}) {
    // The three thread cases share one message, so text left over from one would let the next pass
    // without printing anything.
    out.clear();
    err.clear();
    Run(c.args);
    EXPECT_EQ(Finish(), 2) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_TRUE(site->Server.Requests().empty());
  }
}

TEST_F(CliRunTest, DataFilesThatCannotBeWrittenEndWithStatusOneAndTheMissingCount) {
  // The page fits; its addresses, each written with the page's address, do not.
  TTmpfs disk(Folder(), "size=48k");
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
  std::string body;
  // The 1,500 lines come to 27,390 bytes, under the 49,152 of the disk. Another 15 bytes in each
  // row are enough to go past it, and the page's address brings them.
  for (int a = 0; a < 1500; ++a) body += "person" + std::to_string(a) + "@cli.com\n";
  site->Page("index.html", body);
  Run(SiteArguments() << "--set" << "optSaveEMailsCSV=1");
  // Status 1 and not 2: the settings were accepted and the site was read, but the result could not
  // be stored.
  EXPECT_EQ(Finish(), 1) << err;

  // None of the addresses counts as written, even though part of the file might have fitted.
  EXPECT_NE(out.find("done: 1,500 addresses (1,500 not written), 1 pages"), std::string::npos)
      << out;
  // The message has to carry the system's own reason, so the expected text is built from the error
  // number and not spelled out.
  EXPECT_NE(err.find("EMail.txt (" + std::string(std::strerror(ENOSPC)) + ")"), std::string::npos)
      << err;
  EXPECT_NE(err.find("1,500 addresses and 0 URLs could not be written"), std::string::npos) << err;
}

TEST_F(CliRunTest, SignalsStopTheWholeRunKeepWhatWasFoundAndLeaveTheLog) {
  struct Case {
    int signal;
    const char* option;  // nullptr: the default, the log is left
    int status;
  };
  // A closed terminal or a dropped ssh connection (SIGHUP) stops the run as SIGTERM does.
  for (const Case& c : {Case{SIGINT, nullptr, 130}, Case{SIGTERM, nullptr, 143},
                        Case{SIGTERM, "--no-log", 143}, Case{SIGHUP, nullptr, 129}}) {
    SCOPED_TRACE(std::to_string(c.signal) + (c.option ? c.option : ""));
    fs::remove_all(Folder());
    out.clear();
    err.clear();
    // A server of its own: the hanging pages of the last one are still held.
    site = std::make_unique<TSite>(temp / ("site" + std::to_string(c.signal) + (c.option ? "n" : "")));
    site->Page("index.html", "<a href=\"/hang?x=1\">h</a> <a href=\"next.html\">n</a> kept@cli.com");
    site->Page("next.html", "<a href=\"/hang?x=2\">h</a>");
    QStringList arguments = SiteArguments();
    if (c.option) arguments << c.option;
    Run(arguments);
    // The address is in once the progress line counts it; the hanging pages keep the run going.
    ASSERT_TRUE(ReadErrorUntil("addresses 1")) << err;
    ::kill(static_cast<pid_t>(process.processId()), c.signal);
    EXPECT_EQ(Finish(), c.status) << err;

    EXPECT_EQ(ReadFile(Folder() + "/EMail.txt"), Lines({"kept@cli.com", ""}));
    EXPECT_NE(out.find("done: 1 addresses, 2 pages"), std::string::npos) << out;
    const std::string log = Folder() + "/Extraction_log/Extraction.log";
    if (c.option) {
      EXPECT_FALSE(fs::exists(log));
      EXPECT_EQ(out.find("extraction log: "), std::string::npos) << out;
    } else {
      EXPECT_NE(out.find("extraction log: " + log + "\n"), std::string::npos) << out;
      // The pages still hanging wait in the log to be read when the run is reopened.
      const std::string queue = ReadFile(Folder() + "/Extraction_log/URLsNotDownloaded.txt");
      EXPECT_NE(queue.find(site->Url("/hang?x=1")), std::string::npos) << queue;
      EXPECT_NE(queue.find(site->Url("/hang?x=2")), std::string::npos) << queue;
    }
  }
}

// A start site whose TLS fails reached no server, as a refused one: status 1, the reason on
// standard error. A certificate file that cannot be read is refused before the run.
TEST_F(CliRunTest, AStartSiteWhoseTlsFailsEndsWithStatusOneAndItsReason) {
  const testing::TTestAuthority authority(temp / "authority");
  const testing::TTestAuthority other(temp / "other");
  const std::string garbage = (temp / "garbage.pem").string();
  std::ofstream(garbage) << "-----BEGIN CERTIFICATE-----\nnot base64 at all\n";
  struct Case {
    const char* what;
    testing::TTlsFiles server;
    std::string certificateFile;
    int status;
  };
  const Case cases[] = {
      {"another authority", other.ServerFiles(), authority.CertificateFile(), 1},
      {"self-signed", authority.SelfSignedFiles(), authority.CertificateFile(), 1},
      {"expired", authority.ServerFilesFor("expired", "IP:127.0.0.1", -1), authority.CertificateFile(), 1},
      {"another name", authority.ServerFilesFor("elsewhere", "DNS:elsewhere.test", 2),
       authority.CertificateFile(), 1},
      {"garbage file", authority.ServerFiles(), garbage, 1},
      {"missing file", authority.ServerFiles(), (temp / "none.pem").string(), 2},
      {"folder", authority.ServerFiles(), temp.string(), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    out.clear();
    err.clear();
    TSite secure(temp / (std::string("secure ") + c.what), c.server);
    secure.Page("index.html", "home@secure.com");
    Run({"--site", QString::fromStdString(secure.Root()), "--folder", QString::fromStdString(Folder()),
         "--set", "chkDomainCheck=0", "--set", "chkHttpsReach=1", "--set",
         QString::fromStdString("txtCertificateFile=" + c.certificateFile)});
    EXPECT_EQ(Finish(), c.status) << err;
    EXPECT_EQ(out.find("done: "), std::string::npos) << out;
    if (c.status == 2) {
      EXPECT_NE(err.find("无法读取证书文件!\n" + c.certificateFile + "\n"), std::string::npos) << err;
      EXPECT_TRUE(secure.Server.Requests().empty());
    } else {
      EXPECT_NE(err.find("HTTPS 连接失败: " + secure.Root() + " ("), std::string::npos) << err;
      EXPECT_NE(err.find("连接网站时出现错误: "), std::string::npos) << err;
    }
  }
}

// A URL waiting for its host's delay (the host delay, or a robots.txt Crawl-delay of 28 hours)
// holds up no stop: the signal ends the run at once, the URL kept in the log's queue.
TEST_F(CliRunTest, ASignalEndsTheRunAtOnceWhileAPageWaitsForItsHostDelay) {
  struct Case {
    int signal;
    const char* hostDelay;
    const char* robots;
  };
  for (const Case& c : {Case{SIGINT, "600000", ""}, Case{SIGTERM, "0", "User-agent: *\nCrawl-delay: 100000\n"}}) {
    SCOPED_TRACE(c.signal);
    fs::remove_all(Folder());
    out.clear();
    err.clear();
    site = std::make_unique<TSite>(temp / ("site" + std::to_string(c.signal)));
    site->Page("index.html", "waiting@cli.com");
    if (*c.robots != '\0') site->File("robots.txt", c.robots);
    Run(SiteArguments() << "--set" << "chkPoliteCrawling=1" << "--set"
                        << QString("txtHostDelay=") + c.hostDelay);
    // robots.txt has been answered and two progress lines have come since: the start page now
    // waits for its host.
    ASSERT_TRUE(ReadErrorUntil([&] { return !site->Server.RequestsTo("/robots.txt").empty(); }));
    const std::size_t from = err.size();
    ASSERT_TRUE(ReadErrorUntil([&] {
      const std::size_t first = err.find("queued ", from);
      return first != std::string::npos && err.find("queued ", first + 1) != std::string::npos;
    })) << err;
    ::kill(static_cast<pid_t>(process.processId()), c.signal);
    EXPECT_EQ(Finish(), 128 + c.signal) << err;
    EXPECT_TRUE(site->Server.RequestsTo("/").empty());
    EXPECT_NE(out.find("extraction log: "), std::string::npos) << out;
    EXPECT_EQ(ReadFile(Folder() + "/Extraction_log/URLsNotDownloaded.txt"), Lines({site->Root()}));
  }
}

// A run killed half-way loses nothing its last checkpoint counted, and reopening the checkpoint
// finishes the site. The site stops at a page that waits for the test, so the run stands still
// half-way while its checkpoints go on.
TEST_F(CliRunTest, ARunKilledHalfWayKeepsWhatItsCheckpointCountedAndGoesOnFromIt) {
  const int pages = 200;
  const int gated = 101;
  std::string links;
  for (int i = 1; i <= pages; ++i) {
    site->Page("p" + std::to_string(i) + ".html", Address(i));
    links += "<a href=\"p" + std::to_string(i) + ".html\">p</a> ";
  }
  site->Page("index.html", links);
  // The handler holds its own copy of the shared future, and every request for the page waits on
  // the same gate. The wait is limited to 30 seconds, so a test that fails before opening it
  // doesn't hold the server for good.
  auto gate = std::make_shared<std::promise<void>>();
  std::shared_future<void> opened = gate->get_future().share();
  site->Server.OnRequest("/p" + std::to_string(gated) + ".html",
                         [opened] { opened.wait_for(std::chrono::seconds(30)); });
  QProcessEnvironment env = process.processEnvironment();
  // One checkpoint a second, so that one falls within the wait below.
  env.insert("QUARVEL_CHECKPOINT_SECONDS", "1");
  process.setProcessEnvironment(env);
  // Kept apart because the reopened run is given the same settings again.
  const QStringList settings{"--set", "chkDomainCheck=0", "--set", "optSaveEMailsLineByLine=1"};
  // A single thread reads the pages strictly one after another, so exactly 100 addresses are in
  // when p101 blocks.
  Run(QStringList{"--site", QString::fromStdString(site->Root()), "--folder",
                  QString::fromStdString(Folder()), "--threads", "1"} + settings);

  // The run reads p1 to p100 and waits at p101, while its checkpoints go on: one of them counts
  // all hundred addresses.
  const std::string counted = ", addresses " + std::to_string(gated - 1) + "\n";
  // Looks for the count first, then goes back to the start of that line and accepts it only if it
  // begins with "checkpoint ", since other lines may carry the same count. The line break at the
  // end of counted keeps 100 from matching 1000 and keeps out a line that has only partly arrived.
  const auto checkpointLine = [&] {
    for (std::size_t at = err.find(counted); at != std::string::npos; at = err.find(counted, at + 1)) {
      const std::size_t newline = err.rfind('\n', at);
      const std::size_t begin = newline == std::string::npos ? 0 : newline + 1;
      if (err.compare(begin, 11, "checkpoint ") == 0) return begin;
    }
    return std::string::npos;
  };
  ASSERT_TRUE(ReadErrorUntil([&] { return checkpointLine() != std::string::npos; })) << err;
  const std::size_t line = checkpointLine();
  // Cuts out the path between the 11 characters of "checkpoint " and the next ", addresses".
  const std::string log = err.substr(line + 11, err.find(", addresses", line) - line - 11);
  EXPECT_EQ(log, Folder() + "/Extraction_checkpoint/Extraction.log");
  ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
  EXPECT_TRUE(process.waitForFinished(60000));
  // SIGKILL can't be handled, so the program had no chance to save anything on its way out; what
  // the loop below finds was on disk before.
  EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
  for (int i = 1; i < gated; ++i) {
    EXPECT_NE(ReadFile(Folder() + "/EMail.txt").find(Address(i) + "\r\n"), std::string::npos) << i;
  }

  // Opened before the second start, because p101 was in flight at the kill and is requested again.
  gate->set_value();
  out.clear();
  err.clear();
  // Neither site nor folder is given: both have to come from the checkpoint's log.
  Run(QStringList{"--reopen", QString::fromStdString(log)} + settings);
  EXPECT_EQ(Finish(), 0) << err;
  const std::string found = ReadFile(Folder() + "/EMail.txt");
  // Checks that each address is present, not that it occurs only once.
  for (int i = 1; i <= pages; ++i) EXPECT_NE(found.find(Address(i) + "\r\n"), std::string::npos) << i;
  EXPECT_FALSE(fs::exists(Folder() + "/Extraction_checkpoint")) << "the finished run took it away";
}

TEST_F(CliRunTest, SavesTheEmailListInTheFormatsOfTheExtensions) {
  // The list has the page titles of addresses in mailto links.
  site->Page("index.html", "<a href=\"next.html\">n</a> <a href=\"mailto:first@cli.com\">m</a>",
             "Say \"hi\", friend");
  // A title that looks like a number shows how the formats differ: the CSV keeps 0755 as text,
  // while the workbook holds the number 755.
  site->Page("next.html", "<a href=\"mailto:second@cli.com\">m</a>", "0755");
  // The test never creates the out folder, so saving has to.
  const std::string csv = (temp / "out" / "list.csv").string();
  const std::string xls = (temp / "out" / "list.xls").string();
  const std::string html = (temp / "out" / "list.html").string();
  QStringList arguments = SiteArguments();
  for (const std::string& file : {csv, xls, html}) arguments << "--save" << QString::fromStdString(file);
  arguments << "--save-columns" << "email,标题";
  Run(arguments);
  EXPECT_EQ(Finish(), 0) << err;
  // The files are reported in the order of their --save options.
  EXPECT_NE(out.find("saved " + csv + "\nsaved " + xls + "\nsaved " + html + "\n"), std::string::npos)
      << out;

  // Read back with a real CSV parser, so the quotes and the comma in the first title test the
  // quoting itself and not one particular spelling of it.
  EXPECT_EQ(testing::RunPython(R"(
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    for row in csv.reader(f):
        print("|".join(row))
)", csv), "Email|标题\nfirst@cli.com|Say \"hi\", friend\nsecond@cli.com|0755\n");
  EXPECT_EQ(testing::RunPython(R"(
import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
for r in range(sheet.nrows):
    print(sheet.row_values(r))
)", xls), "['Email', '标题']\n['first@cli.com', 'Say \"hi\", friend']\n['second@cli.com', 755.0]\n");
  EXPECT_NE(ReadFile(html).find(">Say &quot;hi&quot;, friend</a>"), std::string::npos);
}

// Every row has its page's title, read in the page's charset: a GB2312 page declared by its
// header, a GBK page declared by <meta> and a UTF-8 page that declares nothing.
TEST_F(CliRunTest, TitlesAreReadInTheCharsetOfTheirPage) {
  const std::string title = "中文标题";
  // GBK contains GB2312 with the same codes, and these four characters are in both, so the one
  // converted string serves the two pages.
  const std::string gbk = base::TCodePageConverter("UTF-8", "GBK").Convert(title);
  std::string escaped;
  // Escapes every byte, so the page passes through the query string unchanged: the byte D6 becomes
  // %D6. The loop variable is unsigned because a negative char would print as eight hex digits and
  // not fit the buffer.
  for (const unsigned char c : "<html><head><title>" + gbk + "</title></head><body>gb2312@cli.com</body></html>") {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", c);
    escaped += hex;
  }
  site->Page("index.html",
             "utf8@cli.com <a href=\"gbk.html\">g</a> <a href=\"/type?ct=text/html%3B%20charset%3Dgb2312&body=" +
                 escaped + "\">h</a>",
             title);
  site->File("gbk.html", "<html><head><meta charset=\"gbk\"><title>" + gbk +
                             "</title></head><body>gbk@cli.com</body></html>");
  const std::string csv = (temp / "out" / "list.csv").string();
  QStringList arguments = SiteArguments();
  arguments << "--save" << QString::fromStdString(csv);
  Run(arguments);
  EXPECT_EQ(Finish(), 0) << err;
  // Two threads may finish the pages in any order, so the rows are sorted; the header stays first
  // because capitals sort before small letters.
  EXPECT_EQ(testing::RunPython(R"(
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    for row in sorted(csv.reader(f)):
        print(row[0], row[2])
)", csv), "Email 标题\ngb2312@cli.com 中文标题\ngbk@cli.com 中文标题\nutf8@cli.com 中文标题\n");
}

TEST_F(CliRunTest, SaveOverAnExistingFileNeedsYes) {
  site->Page("index.html", "<a href=\"mailto:only@cli.com\">m</a>");
  const std::string file = (temp / "existing.txt").string();
  fs::create_directories(temp);
  std::ofstream(file) << "old";
  // The question is answered no without anyone being asked, and status 3 sets this apart from
  // refused settings.
  Run(SiteArguments() << "--save" << QString::fromStdString(file));
  EXPECT_EQ(Finish(), 3) << err;
  EXPECT_NE(err.find("替换已存在的文件吗? -> no"), std::string::npos) << err;
  EXPECT_EQ(ReadFile(file), "old");

  Run(SiteArguments() << "--save" << QString::fromStdString(file) << "--yes");
  EXPECT_EQ(Finish(), 0) << err;
  // The text format puts each column on a line of its own: address, page, title.
  EXPECT_EQ(ReadFile(file), Lines({"only@cli.com", site->Root(), "T", ""}));
}

// A save that cannot be written whole - every file of the program may grow to 16 KB only, as
// on a disk that fills up, while the run's own files stay smaller - exits with 3 and leaves
// the files it was to replace as they were.
TEST_F(CliRunTest, SaveThatCannotBeWrittenWholeKeepsTheOldFile) {
  std::string mailto;
  for (int i = 0; i < 40; ++i) mailto += "<a href=\"mailto:" + Address(i) + "\">m</a>\n";
  std::string title;
  for (int i = 0; i < 2000; ++i) title += static_cast<char>('a' + (i * 7919) % 26);
  site->Page("index.html", mailto, title);
  fs::create_directories(temp / "out");
  const std::vector<std::string> files = {(temp / "out" / "list.txt").string(),
                                          (temp / "out" / "list.htm").string()};
  QStringList arguments = SiteArguments() << "--yes";
  for (const std::string& file : files) {
    std::ofstream(file, std::ios::binary) << "the previous save\r\n";
    arguments << "--save" << QString::fromStdString(file);
  }
  process.setChildProcessModifier([] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16 * 1024, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  Run(arguments);
  EXPECT_EQ(Finish(), 3) << err;
  for (const std::string& file : files) {
    EXPECT_NE(err.find(file), std::string::npos) << err;
    const std::string now = ReadFile(file);
    EXPECT_TRUE(now == "the previous save\r\n") << file << " holds " << now.size() << " bytes now";
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(temp / "out"), fs::directory_iterator()), 2);
  EXPECT_NE(ReadFile(Folder() + "/EMail.txt").find(Address(39)), std::string::npos);
}

TEST_F(CliRunTest, UnknownSaveColumnIsRefusedBeforeTheRun) {
  // Email is a known column, so the message has to single out the other one.
  Run({"--site", QString::fromStdString(site->Root()), "--save", "x.csv", "--save-columns", "Email,Phone"});
  EXPECT_EQ(Finish(), 2);
  EXPECT_NE(err.find("no column 'Phone'"), std::string::npos) << err;
  EXPECT_EQ(out.find("done: "), std::string::npos);
}

// A signal that comes before the server has answered anything stops the run as any other
// does: the start page, still unanswered, waits in the log.
TEST_F(CliRunTest, ASignalBeforeTheFirstAnswerStopsTheRunAndLeavesTheLog) {
  Run({"--site", QString::fromStdString(site->Url("/hang?start=1")), "--folder",
       QString::fromStdString(Folder()), "--threads", "2", "--set", "chkDomainCheck=0"});
  QElapsedTimer clock;
  clock.start();
  while (site->Server.RequestsTo("/hang").empty() && clock.elapsed() < 60000 &&
         process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(50);
  }
  ASSERT_EQ(site->Server.RequestsTo("/hang").size(), 1u) << err;
  ::kill(static_cast<pid_t>(process.processId()), SIGINT);
  EXPECT_EQ(Finish(), 130) << err;

  const std::string log = Folder() + "/Extraction_log/Extraction.log";
  EXPECT_NE(out.find("done: 0 addresses, 0 pages"), std::string::npos) << out;
  EXPECT_NE(out.find("extraction log: " + log + "\n"), std::string::npos) << out;
  EXPECT_NE(ReadFile(Folder() + "/Extraction_log/URLsNotDownloaded.txt").find(site->Url("/hang?start=1")),
            std::string::npos);
}

// A run from a URL file starts once the file is read, in the program's event loop: it goes to
// its end, and a file that yields no URL ends the program with the URL log's reason.
TEST_F(CliRunTest, AUrlFileRunWaitsForTheFileAndAFileWithoutAUrlEndsTheProgram) {
  site->Page("index.html", "listed@cli.com");
  struct Case {
    std::string Text;
    int Status;
    const char* Said;
  };
  for (const Case& c : {Case{site->Root() + "\n", 0, "done: 1 addresses, 1 pages"},
                        Case{"ftp://127.0.0.1/\nno url\n", 1, "未在文件中找到 URL:"}}) {
    out.clear();
    err.clear();
    fs::remove_all(Folder());
    const fs::path file = temp / "urls.txt";
    std::ofstream(file, std::ios::binary) << c.Text;
    Run({"--url-file", QString::fromStdString(file.string()), "--depth", "0", "--folder",
         QString::fromStdString(Folder()), "--set", "chkDomainCheck=0"});
    EXPECT_EQ(Finish(), c.Status) << err;
    EXPECT_NE((out + err).find(c.Said), std::string::npos) << out << err;
  }
}

// A headless run starts from the window program's stored settings and leaves them as they were,
// whatever its options set.
TEST_F(CliRunTest, AHeadlessRunReadsTheStoredSettingsAndNeverWritesThem) {
  site->Page("index.html", "kept@cli.com");
  const std::string stored = "[2.1]\nAgent=\"Stored-Agent/1\"\nMaxThreads=dword:3\n";
  StoreSettings(stored);
  Run(SiteArguments() << "--set" << "memExcludeFilter=zzz" << "--set" << "txtRequestTimeOutPeriod=33");
  EXPECT_EQ(Finish(), 0) << err;
  ASSERT_FALSE(site->Server.Requests().empty());
  EXPECT_EQ(site->Server.Requests().front().Header("User-Agent"), "Stored-Agent/1");
  EXPECT_EQ(ReadFile(SettingsFile()), stored);

  fs::remove(SettingsFile());
  Run(SiteArguments());
  EXPECT_EQ(Finish(), 0) << err;
  EXPECT_FALSE(fs::exists(SettingsFile()));
}

// A stored value of the wrong type (a text where a number belongs, or the other way round)
// takes its default with one warning line, and the run goes on.
TEST_F(CliRunTest, AStoredValueOfTheWrongTypeTakesItsDefaultWithOneWarning) {
  site->Page("index.html", "kept@cli.com");
  StoreSettings("[2.1]\nAgent=dword:5\nMaxThreads=\"text\"\nCount_SiteAddress=\"many\"\n");
  Run(SiteArguments());
  EXPECT_EQ(Finish(), 0) << err;
  EXPECT_NE(out.find("done: 1 addresses, 1 pages"), std::string::npos) << out;
  for (const char* name : {"Agent", "MaxThreads", "Count_SiteAddress"}) {
    EXPECT_EQ(ErrorLinesWith(std::string("warning: 存储的设置 ") + name + " 无法读取，已使用默认值。"), 1u)
        << name << "\n" << err;
  }
}

// The numbers a run cannot do with are refused with the dialog's message whichever way they
// come: typed into an option, given with --set, or stored.
TEST_F(CliRunTest, NumbersARunCannotDoWithAreRefusedOnEveryRoute) {
  struct Case {
    QStringList args;
    const char* stored;  // the settings file, or nullptr
    const char* message;
  };
  const char* threads = "并发线程数量必须至少为 1!";
  const char* timeOut = "超时时间必须至少为 1 秒!";
  for (const Case& c :
       {Case{{"--set", "txtMaximumThreads=0"}, nullptr, threads},
        Case{{"--set", "txtMaximumThreads=-4"}, nullptr, threads},
        Case{{}, "[2.1]\nMaxThreads=dword:0\n", threads},
        Case{{"--set", "txtRequestTimeOutPeriod=0"}, nullptr, timeOut},
        Case{{}, "[2.1]\nRequestTimeOut=dword:0\n", timeOut},
        Case{{"--set", "txtSearchDepth=-3"}, nullptr, "搜集深度不能为负数!"},
        Case{{"--set", "optGeneralProcessFirstPageOnly=1", "--set", "txtProcessMaxPageVisit=-1"},
             nullptr, "要处理的页面数量不能为负数!"}}) {
    SCOPED_TRACE(c.args.join(' ').toStdString() + (c.stored ? c.stored : ""));
    fs::remove(SettingsFile());
    if (c.stored) StoreSettings(c.stored);
    out.clear();
    err.clear();
    QStringList arguments{"--site", QString::fromStdString(site->Root()), "--folder",
                          QString::fromStdString(Folder()), "--set", "chkDomainCheck=0"};
    Run(arguments + c.args);
    EXPECT_EQ(Finish(), 2) << err;
    EXPECT_NE(err.find(std::string("warning: ") + c.message), std::string::npos) << err;
    EXPECT_EQ(out.find("done: "), std::string::npos) << out;
    EXPECT_TRUE(site->Server.Requests().empty());
  }
}

}  // namespace
}  // namespace quarvel::e2e
