#include "crawl/downloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarvel::crawl {
namespace {

// A client that only says when it is destroyed: the bookkeeping never starts a request.
class TIdleClient final : public state::THttpCli {
 public:
  TIdleClient(std::string url, int& destroyed) : destroyed_(destroyed) { URL = std::move(url); }
  ~TIdleClient() override { destroyed_ += 1; }
  void GetASync() override {}
  void Abort() override {}
  std::string ContentType() const override { return {}; }
  std::int64_t RcvdCount() const override { return 0; }
  std::string LastResponseLine() const override { return {}; }
  int StatusCode() const override { return 200; }

 private:
  int& destroyed_;
};

class DownloadsTest : public ::testing::Test {
 protected:
  state::THttpCli& Add(const std::string& url) {
    return downloads.Add(std::make_unique<TIdleClient>(url, destroyed));
  }
  static void Receive(state::THttpCli& client, const std::string& bytes) {
    ASSERT_NE(client.RcvdStream, nullptr);
    client.RcvdStream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  state::TClientList clients;
  int busy = 0;
  int destroyed = 0;
  TDownloads downloads{clients, busy};
};

TEST_F(DownloadsTest, TheSlotsAreTheRecordsCountAndAreTakenApartFromTheClients) {
  EXPECT_TRUE(downloads.HasFree(1));
  downloads.TakeSlot();
  downloads.TakeSlot();
  EXPECT_EQ(busy, 2);
  EXPECT_EQ(downloads.Busy(), 2);
  EXPECT_TRUE(downloads.Empty());
  EXPECT_FALSE(downloads.HasFree(2));
  EXPECT_TRUE(downloads.HasFree(3));
  downloads.FreeSlot();
  EXPECT_EQ(busy, 1);
  EXPECT_TRUE(downloads.HasFree(2));
  // No slots at all: nothing is ever free.
  EXPECT_FALSE(downloads.HasFree(0));
}

TEST_F(DownloadsTest, AReleasedClientLeavesTheListAtOnceAndLivesUntilTheNextEvent) {
  state::THttpCli& first = Add("http://a.test/1");
  Add("http://a.test/2");
  state::THttpCli& third = Add("http://b.test/3");
  ASSERT_EQ(clients.size(), 3u);
  EXPECT_EQ(clients.front().get(), &first);

  downloads.Release(first);
  EXPECT_EQ(downloads.PageUrls(), (std::vector<std::string>{"http://a.test/2", "http://b.test/3"}));
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(first.URL, "http://a.test/1");
  downloads.Release(third);
  EXPECT_EQ(destroyed, 0);
  downloads.FreeReleased();
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(clients.size(), 1u);
}

TEST_F(DownloadsTest, EachClientWritesItsOwnDocumentWhichGoesWithIt) {
  state::THttpCli& a = Add("http://a.test/");
  state::THttpCli& b = Add("http://b.test/");
  EXPECT_EQ(downloads.DocumentOf(a), nullptr);
  downloads.BeginDocument(a, 64 * 1024);
  downloads.BeginDocument(b, 0);
  Receive(a, "<html>");
  Receive(b, "User-agent: *");
  Receive(a, "</html>");
  ASSERT_NE(downloads.DocumentOf(a), nullptr);
  EXPECT_EQ(*downloads.DocumentOf(a), "<html></html>");
  EXPECT_GE(downloads.DocumentOf(a)->capacity(), 64u * 1024);
  EXPECT_EQ(*downloads.DocumentOf(b), "User-agent: *");

  // A document that begins again starts empty.
  downloads.BeginDocument(a, 0);
  Receive(a, "again");
  EXPECT_EQ(*downloads.DocumentOf(a), "again");

  downloads.Release(a);
  EXPECT_EQ(a.RcvdStream, nullptr);
  EXPECT_EQ(downloads.DocumentOf(a), nullptr);
  EXPECT_EQ(*downloads.DocumentOf(b), "User-agent: *");
}

TEST_F(DownloadsTest, TheMarksOfADownloadGoWhenItIsReleased) {
  state::THttpCli& robots = Add("http://a.test/robots.txt");
  state::THttpCli& page = Add("http://a.test/1.htm");
  state::THttpCli& other = Add("http://b.test/2.htm");
  downloads.MarkRobots(robots);
  downloads.MarkPutBack(page);
  EXPECT_TRUE(downloads.IsRobots(robots));
  EXPECT_FALSE(downloads.IsRobots(page));
  EXPECT_TRUE(downloads.IsPutBack(page));
  EXPECT_FALSE(downloads.IsPutBack(other));
  // robots.txt requests are the hosts', not pages of the run.
  EXPECT_EQ(downloads.PageUrls(),
            (std::vector<std::string>{"http://a.test/1.htm", "http://b.test/2.htm"}));

  downloads.Release(robots);
  downloads.Release(page);
  EXPECT_FALSE(downloads.IsRobots(robots));
  EXPECT_FALSE(downloads.IsPutBack(page));
}

TEST_F(DownloadsTest, DetachedClientsCallNobodyBack) {
  state::THttpCli& client = Add("http://a.test/");
  client.OnDocBegin = [](state::THttpCli&) {};
  client.OnDocData = [](state::THttpCli&, const char*, std::size_t) {};
  client.OnRequestDone = [](state::THttpCli&, int, int) {};
  downloads.BeginDocument(client, 0);
  downloads.DetachAll();
  EXPECT_FALSE(client.OnDocBegin);
  EXPECT_FALSE(client.OnDocData);
  EXPECT_FALSE(client.OnRequestDone);
  EXPECT_EQ(client.RcvdStream, nullptr);
}

}  // namespace
}  // namespace quarvel::crawl
