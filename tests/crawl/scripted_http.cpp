/*
 * Plays back canned answers in place of a network. GetASync queues the events of a whole answer as
 * closures, and DeliverOne runs the first one of the earliest created client that has any, so
 * callbacks run only inside the pumping calls. Clients and owner point at each other: a client
 * joins the list when constructed and leaves it when destroyed, and an owner that goes first
 * clears the back pointers.
 */
#include "scripted_http.h"

#include <algorithm>
#include <functional>
#include <ostream>

namespace quarvel::crawl::testing {

class TScriptedHttp::TClient final : public state::THttpCli {
 public:
  explicit TClient(TScriptedHttp& owner) : owner_(&owner) { owner.clients_.push_back(this); }
  ~TClient() override {
    if (owner_ != nullptr) std::erase(owner_->clients_, this);
  }
  void Forget() { owner_ = nullptr; }

  void GetASync() override {
    owner_->requested_.push_back(URL);
    if (Tls) owner_->overTls_.push_back(URL);
    events_.clear();
    rcvd_ = 0;
    const auto it = owner_->answers_.find(URL);
    if (it == owner_->answers_.end()) {
      events_.push_back([this] { Done(7); });  // no answer: a refused connection
      return;
    }
    const TAnswer answer = it->second;
    contentType_ = answer.ContentType;
    events_.push_back([this] { Fire(OnHeaderBegin); });
    events_.push_back([this] {
      line_ = "HTTP/1.1 200 OK";
      Fire(OnHeaderData);
    });
    events_.push_back([this] {
      line_ = "Content-Type: " + contentType_;
      Fire(OnHeaderData);
    });
    events_.push_back([this] { Fire(OnDocBegin); });
    // The body is copied into the closure, so serving the URL anew doesn't change an answer under
    // way.
    events_.push_back([this, body = answer.Body] {
      if (RcvdStream != nullptr) RcvdStream->write(body.data(), static_cast<long>(body.size()));
      rcvd_ += static_cast<std::int64_t>(body.size());
      if (OnDocData) OnDocData(*this, body.data(), body.size());
    });
    events_.push_back([this] { Fire(OnDocEnd); });
    events_.push_back([this] { Done(0); });
  }

  void Abort() override {
    // With nothing queued there is no request to end, and a second Done would be counted and
    // reported. Otherwise the rest of the answer gives way to a single Done, which still has to be
    // pumped.
    if (events_.empty()) return;
    events_.clear();
    events_.push_back([this] { Done(9); });
  }

  std::string ContentType() const override { return contentType_; }
  std::int64_t RcvdCount() const override { return rcvd_; }
  std::string LastResponseLine() const override { return line_; }
  int StatusCode() const override { return contentType_.empty() ? 0 : 200; }

  bool HasEvent() const { return !events_.empty(); }
  void DeliverNext() {
    // Taken out of the queue before it runs, because a callback may call GetASync or Abort, and
    // their clear() would destroy the closure while it executes.
    auto event = std::move(events_.front());
    events_.pop_front();
    event();
  }

 private:
  void Fire(const state::THttpEvent& event) {
    if (event) event(*this);
  }
  void Done(int error) {
    // Failed and aborted requests count as well.
    ++owner_->done_;
    if (OnRequestDone) OnRequestDone(*this, 0, error);
  }

  TScriptedHttp* owner_;
  std::deque<std::function<void()>> events_;
  std::string contentType_;
  std::string line_;
  std::int64_t rcvd_ = 0;
};

TScriptedHttp::TScriptedHttp() = default;

TScriptedHttp::~TScriptedHttp() {
  for (TClient* client : clients_) client->Forget();
}

void TScriptedHttp::Serve(const std::string& url, std::string body, std::string contentType) {
  answers_[url] = TAnswer{std::move(body), std::move(contentType)};
}

std::unique_ptr<state::THttpCli> TScriptedHttp::Create() { return std::make_unique<TClient>(*this); }

bool TScriptedHttp::DeliverOne() {
  const auto it = std::find_if(clients_.begin(), clients_.end(),
                               [](const TClient* c) { return c->HasEvent(); });
  if (it == clients_.end()) return false;
  (*it)->DeliverNext();
  return true;
}

void TScriptedHttp::RunUntilIdle(std::size_t limit) {
  for (std::size_t i = 0; i < limit && DeliverOne(); ++i) {
  }
}

void TScriptedHttp::FinishRequests(std::size_t count) {
  // Relative to all requests done so far: after 3, a count of 2 stops at 5, or earlier when no
  // events are left.
  const std::size_t target = done_ + count;
  while (done_ < target && DeliverOne()) {
  }
}

std::size_t TScriptedHttp::Active() const {
  return static_cast<std::size_t>(
      std::count_if(clients_.begin(), clients_.end(), [](const TClient* c) { return c->HasEvent(); }));
}

}  // namespace quarvel::crawl::testing
