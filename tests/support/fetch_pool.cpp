/*
 * Keeps a fixed number of downloads running until the URLs are used up. Run fills the free slots
 * through StartNext; when a client reports that it is done, its handler stores the result,
 * releases the client and calls Run again. After the first call the loop is therefore driven by
 * the clients' own events.
 */
#include "support/fetch_pool.h"

#include <algorithm>
#include <sstream>

namespace quarvel::testing {

TFetchPool::TFetchPool(state::THttpCliFactory& factory, std::vector<std::string> urls,
                       std::size_t slotCount)
    : factory_(factory), urls_(std::move(urls)), slots_(slotCount) {}

void TFetchPool::Run() {
  while (active_.size() < slots_ && next_ < urls_.size()) StartNext();
}

std::string TFetchPool::Report() const {
  std::string text = std::to_string(finished_) + " of " + std::to_string(urls_.size()) +
                     " finished; running:";
  for (const auto& c : active_) text += " " + c->URL + " (" + std::to_string(c->RcvdCount()) + ")";
  return text;
}

void TFetchPool::StartNext() {
  // The position in urls_ is also the key in results_, so results can be matched to URLs whatever
  // order they finish in.
  const std::size_t id = next_++;
  std::unique_ptr<state::THttpCli> client = factory_.Create();
  client->URL = urls_[id];
  // Shared by the handlers, so the buffer outlives this function.
  auto body = std::make_shared<std::ostringstream>();
  client->OnDocBegin = [body](state::THttpCli& c) { c.RcvdStream = body.get(); };
  client->OnDocEnd = [](state::THttpCli& c) { c.RcvdStream = nullptr; };
  client->OnRequestDone = [this, id, body](state::THttpCli& c, int, int code) {
    // Status, count and body are copied before Release, which destroys c.
    TResult& r = results_[id];
    ++r.Done;
    r.Code = code;
    r.Status = c.StatusCode();
    r.Bytes = c.RcvdCount();
    r.Body = body->str();
    Release(c);
    ++finished_;
    Run();
  };
  // Taken before the move empties client. The client has to be in active_ before GetASync, so that
  // Release finds it however soon it finishes.
  state::THttpCli* raw = client.get();
  active_.push_back(std::move(client));
  maxActive_ = std::max(maxActive_, active_.size());
  raw->GetASync();
}

void TFetchPool::Release(state::THttpCli& client) {
  const auto it = std::find_if(active_.begin(), active_.end(),
                               [&](const auto& c) { return c.get() == &client; });
  if (it != active_.end()) active_.erase(it);  // frees the client inside its own handler
}

}  // namespace quarvel::testing
