#pragma once
// The download slots of a run and the bookkeeping of its request cycle: which slots are busy,
// the active clients, the document of each in memory, the clients released from inside their
// own event, and the marks of downloads put back in the queue or fetching a host's robots.txt.
// The slots are the run's, not a site's: whoever starts a download takes one, and the slot
// count is the only limit they share.

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "state/crawl_state.h"
#include "state/http_cli.h"

namespace quarvel::crawl {

class TDownloads {
 public:
  // clients is the list of active downloads the window shows, busySlots the record's count of
  // running downloads; both are kept here and only read elsewhere.
  TDownloads(state::TClientList& clients, int& busySlots);
  TDownloads(const TDownloads&) = delete;
  TDownloads& operator=(const TDownloads&) = delete;

  // --- Slots ----------------------------------------------------------------------------
  // A slot is taken before its download exists and given up once its response is done with
  // (a page keeps it until its findings are applied), so Busy() may exceed Clients().size().
  int Busy() const { return busy_; }
  bool HasFree(int slotCount) const { return busy_ < slotCount; }
  void TakeSlot() { busy_ += 1; }
  void FreeSlot() { busy_ -= 1; }

  // --- Clients --------------------------------------------------------------------------
  const state::TClientList& Clients() const { return clients_; }
  bool Empty() const { return clients_.empty(); }
  // The client joins the active downloads, at the end.
  state::THttpCli& Add(std::unique_ptr<state::THttpCli> client);
  // The client leaves the active downloads with its document and marks. Its own event is
  // still on the stack: it is destroyed by the next FreeReleased().
  void Release(state::THttpCli& client);
  // Destroys the clients released so far; called when another client's event begins.
  void FreeReleased() { released_.clear(); }
  // Every active client stops calling back (whoever set its events is going).
  void DetachAll();

  // --- Documents ------------------------------------------------------------------------
  // The client's document starts empty with room for reserve bytes; the client writes it
  // through RcvdStream.
  void BeginDocument(state::THttpCli& client, std::size_t reserve);
  // The document the client has received, or null when none began.
  std::string* DocumentOf(const state::THttpCli& client);

  // --- Marks ----------------------------------------------------------------------------
  // A download whose URL went back to the queue: what it still delivers is discarded.
  void MarkPutBack(const state::THttpCli& client) { putBack_.insert(&client); }
  bool IsPutBack(const state::THttpCli& client) const { return putBack_.contains(&client); }
  // A robots.txt request: the host's, not a page of the run.
  void MarkRobots(const state::THttpCli& client) { robots_.insert(&client); }
  bool IsRobots(const state::THttpCli& client) const { return robots_.contains(&client); }
  // The URLs of the active downloads of pages, in start order.
  std::vector<std::string> PageUrls() const;

 private:
  struct TDocument {
    std::string Body;
    std::unique_ptr<std::ostream> Stream;
  };

  state::TClientList& clients_;
  int& busy_;
  // The document of each download whose document has begun, in memory (the size cap bounds
  // it). Only a page the run keeps becomes a file, once it has been read.
  std::unordered_map<const state::THttpCli*, TDocument> documents_;
  std::vector<std::unique_ptr<state::THttpCli>> released_;
  std::unordered_set<const state::THttpCli*> putBack_;
  std::unordered_set<const state::THttpCli*> robots_;
};

}  // namespace quarvel::crawl
