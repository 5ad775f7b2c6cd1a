#pragma once
// The one libcurl multi handle of the program, driven by the Qt event loop: socket notifiers
// for the sockets libcurl asks to watch and one single-shot timer for its time-outs. Nothing
// here runs a program handler inside a libcurl callback; clients queue what libcurl reports and
// this driver delivers their events from the event loop.

#include <curl/curl.h>

#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

namespace quarvel::platform {

class CurlHttpClient;

class CurlMulti : public std::enable_shared_from_this<CurlMulti> {
 public:
  // The multi handle all clients share while any of them (or a factory) holds it.
  static std::shared_ptr<CurlMulti> Shared();

  CurlMulti();
  ~CurlMulti();
  CurlMulti(const CurlMulti&) = delete;
  CurlMulti& operator=(const CurlMulti&) = delete;

  // The request headers every request sends (the Accept line).
  curl_slist* RequestHeaders() const { return headers_; }

  // Both only outside libcurl callbacks.
  CURLMcode Add(CURL* easy);
  void Remove(CURL* easy);

  // Easy handles outlive their clients: a crawl makes one client per download, and a handle
  // taken back costs a reset instead of a new handle.
  CURL* TakeEasy();
  void ReturnEasy(CURL* easy);

  // The client has events waiting: deliver them from the event loop.
  void ScheduleDelivery(CurlHttpClient* client);
  // The client is going away: never touch it again.
  void Forget(CurlHttpClient* client);

  // libcurl's own state as we hold it (for the tests of the driving contract).
  bool TimerPending() const { return timer_.isActive(); }
  // Sockets libcurl currently has us watch.
  int WatchedSockets() const { return static_cast<int>(watches_.size()); }

 private:
  struct TSocketWatch;
  static int SocketCallback(CURL* easy, curl_socket_t s, int what, void* self, void* socketp);
  static int TimerCallback(CURLM* multi, long timeoutMs, void* self);
  void Watch(curl_socket_t s, int what, TSocketWatch* watch);
  void Unwatch(curl_socket_t s, TSocketWatch* watch);
  void SocketAction(curl_socket_t s, int eventMask);
  void FinishDoneTransfers();
  void Deliver();

  CURLM* multi_ = nullptr;
  curl_slist* headers_ = nullptr;
  QObject context_;  // receiver of the queued delivery calls
  QTimer timer_;
  std::deque<CurlHttpClient*> ready_;
  bool deliveryPosted_ = false;
  std::unordered_set<TSocketWatch*> watches_;
  std::vector<CURL*> spareEasy_;
};

}  // namespace quarvel::platform
