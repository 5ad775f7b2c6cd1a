#include "crawl/downloads.h"

#include "base/string_sink.h"

namespace quarvel::crawl {

TDownloads::TDownloads(state::TClientList& clients, int& busySlots)
    : clients_(clients), busy_(busySlots) {}

state::THttpCli& TDownloads::Add(std::unique_ptr<state::THttpCli> client) {
  clients_.push_back(std::move(client));
  return *clients_.back();
}

void TDownloads::Release(state::THttpCli& client) {
  client.RcvdStream = nullptr;
  documents_.erase(&client);
  putBack_.erase(&client);
  robots_.erase(&client);
  for (auto it = clients_.begin(); it != clients_.end(); ++it) {
    if (it->get() != &client) continue;
    released_.push_back(std::move(*it));
    clients_.erase(it);
    return;
  }
}

void TDownloads::DetachAll() {
  for (const auto& client : clients_) {
    client->OnHeaderBegin = nullptr;
    client->OnHeaderData = nullptr;
    client->OnDocBegin = nullptr;
    client->OnDocData = nullptr;
    client->OnDocEnd = nullptr;
    client->OnRequestDone = nullptr;
    client->RcvdStream = nullptr;
  }
}

void TDownloads::BeginDocument(state::THttpCli& client, std::size_t reserve) {
  TDocument& document = documents_[&client];
  document.Body.clear();
  document.Body.reserve(reserve);
  document.Stream = std::make_unique<base::TStringSink>(document.Body);
  client.RcvdStream = document.Stream.get();
}

std::string* TDownloads::DocumentOf(const state::THttpCli& client) {
  const auto document = documents_.find(&client);
  return document == documents_.end() ? nullptr : &document->second.Body;
}

std::vector<std::string> TDownloads::PageUrls() const {
  std::vector<std::string> urls;
  for (const auto& client : clients_) {
    if (!robots_.contains(client.get())) urls.push_back(client->URL);
  }
  return urls;
}

}  // namespace quarvel::crawl
