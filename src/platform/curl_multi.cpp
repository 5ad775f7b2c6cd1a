#include "platform/curl_multi.h"

#include <QSocketNotifier>

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "platform/curl_http_client.h"
#include "state/http_cli.h"

namespace quarvel::platform {

struct CurlMulti::TSocketWatch {
  QSocketNotifier* Read = nullptr;
  QSocketNotifier* Write = nullptr;
};

std::shared_ptr<CurlMulti> CurlMulti::Shared() {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  static std::weak_ptr<CurlMulti> shared;
  std::shared_ptr<CurlMulti> multi = shared.lock();
  if (!multi) {
    multi = std::make_shared<CurlMulti>();
    shared = multi;
  }
  return multi;
}

CurlMulti::CurlMulti() : multi_(curl_multi_init()) {
  headers_ = curl_slist_append(nullptr, "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlMulti::SocketCallback);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlMulti::TimerCallback);
  curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
  // Every download of a run may go to the same host; keep idle connections of a full set of
  // downloads for reuse.
  curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 0L);
  curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, 0L);
  curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(2 * state::MaxThreadsLimit));
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, &context_,
                   [this] { SocketAction(CURL_SOCKET_TIMEOUT, 0); });
}

CurlMulti::~CurlMulti() {
  timer_.stop();
  // Clients hold this object while they have a transfer, so no easy handle is left here.
  for (CURL* easy : spareEasy_) curl_easy_cleanup(easy);
  curl_multi_cleanup(multi_);
  curl_slist_free_all(headers_);
  for (TSocketWatch* watch : watches_) delete watch;  // their notifiers go with context_
}

CURLMcode CurlMulti::Add(CURL* easy) { return curl_multi_add_handle(multi_, easy); }

void CurlMulti::Remove(CURL* easy) { curl_multi_remove_handle(multi_, easy); }

CURL* CurlMulti::TakeEasy() {
  if (spareEasy_.empty()) return curl_easy_init();
  CURL* const easy = spareEasy_.back();
  spareEasy_.pop_back();
  return easy;
}

void CurlMulti::ReturnEasy(CURL* easy) {
  // Nothing of the last request (URL, credentials, proxy, callbacks) stays with the handle.
  curl_easy_reset(easy);
  if (spareEasy_.size() < static_cast<std::size_t>(2 * state::MaxThreadsLimit)) {
    spareEasy_.push_back(easy);
  } else {
    curl_easy_cleanup(easy);
  }
}

int CurlMulti::SocketCallback(CURL*, curl_socket_t s, int what, void* self, void* socketp) {
  auto* multi = static_cast<CurlMulti*>(self);
  auto* watch = static_cast<TSocketWatch*>(socketp);
  if (what == CURL_POLL_REMOVE)
    multi->Unwatch(s, watch);
  else
    multi->Watch(s, what, watch);
  return 0;
}

int CurlMulti::TimerCallback(CURLM*, long timeoutMs, void* self) {
  auto* multi = static_cast<CurlMulti*>(self);
  // One timer: a new value replaces the old one; 0 fires from the loop, never from here.
  if (timeoutMs < 0)
    multi->timer_.stop();
  else
    multi->timer_.start(static_cast<int>(std::min<long>(timeoutMs, 24L * 3600 * 1000)));
  return 0;
}

void CurlMulti::Watch(curl_socket_t s, int what, TSocketWatch* watch) {
  if (!watch) {
    watch = new TSocketWatch;
    curl_multi_assign(multi_, s, watch);
    watches_.insert(watch);
  }
  const bool wantRead = what & CURL_POLL_IN;
  const bool wantWrite = what & CURL_POLL_OUT;
  if (wantRead && !watch->Read) {
    watch->Read = new QSocketNotifier(s, QSocketNotifier::Read, &context_);
    QObject::connect(watch->Read, &QSocketNotifier::activated, &context_,
                     [this, s] { SocketAction(s, CURL_CSELECT_IN); });
  }
  if (wantWrite && !watch->Write) {
    watch->Write = new QSocketNotifier(s, QSocketNotifier::Write, &context_);
    QObject::connect(watch->Write, &QSocketNotifier::activated, &context_,
                     [this, s] { SocketAction(s, CURL_CSELECT_OUT); });
  }
  if (watch->Read) watch->Read->setEnabled(wantRead);
  if (watch->Write) watch->Write->setEnabled(wantWrite);
}

void CurlMulti::Unwatch(curl_socket_t s, TSocketWatch* watch) {
  if (!watch) return;
  // The removal may arrive inside the notifier's own activation: disable now, delete later.
  for (QSocketNotifier* notifier : {watch->Read, watch->Write}) {
    if (!notifier) continue;
    notifier->setEnabled(false);
    notifier->deleteLater();
  }
  watches_.erase(watch);
  delete watch;
  curl_multi_assign(multi_, s, nullptr);
}

void CurlMulti::SocketAction(curl_socket_t s, int eventMask) {
  int running = 0;
  curl_multi_socket_action(multi_, s, eventMask, &running);
  // Also after a time-out action: it may have finished the last transfer.
  FinishDoneTransfers();
}

void CurlMulti::FinishDoneTransfers() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // The message is invalid once its handle is removed: copy it first.
    CURL* const easy = msg->easy_handle;
    const CURLcode result = msg->data.result;
    char* client = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &client);
    curl_multi_remove_handle(multi_, easy);
    if (client) reinterpret_cast<CurlHttpClient*>(client)->TransferDone(result);
  }
}

void CurlMulti::ScheduleDelivery(CurlHttpClient* client) {
  if (std::find(ready_.begin(), ready_.end(), client) == ready_.end()) ready_.push_back(client);
  if (deliveryPosted_) return;
  deliveryPosted_ = true;
  QMetaObject::invokeMethod(&context_, [this] { Deliver(); }, Qt::QueuedConnection);
}

void CurlMulti::Forget(CurlHttpClient* client) {
  ready_.erase(std::remove(ready_.begin(), ready_.end(), client), ready_.end());
}

void CurlMulti::Deliver() {
  deliveryPosted_ = false;
  // A handler may release the last client, and with it this object.
  const std::shared_ptr<CurlMulti> keep = shared_from_this();
  while (true) {
    // A client whose handler is still running (it processes messages) gets its further events
    // when that handler returns, never nested inside it.
    const auto next = std::find_if(ready_.begin(), ready_.end(),
                                   [](CurlHttpClient* c) { return !c->InHandler(); });
    if (next == ready_.end()) return;
    CurlHttpClient* client = *next;
    ready_.erase(next);
    client->DeliverEvents();
  }
}

}  // namespace quarvel::platform
