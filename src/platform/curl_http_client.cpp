#include "platform/curl_http_client.h"

#include <cstdlib>
#include <ostream>

#include "base/text_compare.h"
#include "base/text_utils.h"
#include "platform/curl_multi.h"
#include "platform/handler_guard.h"

namespace quarvel::platform {
namespace {

// Body bytes held for the program before libcurl is told to pause the transfer: a slow
// handler must not make a fast server fill our memory.
constexpr std::size_t PauseAbove = 1 << 20;
constexpr std::size_t ResumeBelow = 256 << 10;
// A transfer slower than this over the whole time-out is taken for a server that holds the
// download without really sending.
constexpr long SlowTransferBytesPerSecond = 1024;

int StatusOf(const std::string& statusLine) {
  // "HTTP/1.1 200 OK"
  const auto space = statusLine.find(' ');
  return space == std::string::npos ? 0 : std::atoi(statusLine.c_str() + space + 1);
}

bool HasHeader(const std::deque<std::string>& head, std::string_view name) {
  for (const auto& line : head)
    if (line.size() > name.size() && line[name.size()] == ':' &&
        base::SameTextAnsi(std::string_view(line).substr(0, name.size()), name))
      return true;
  return false;
}

// The TLS connection was refused: the certificate did not verify or the handshake failed.
bool IsTlsFailure(CURLcode result) {
  switch (result) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return true;
    default:
      return false;
  }
}

std::string HeaderValue(const std::string& line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':' ||
      !base::SameTextAnsi(std::string_view(line).substr(0, name.size()), name))
    return {};
  const auto begin = line.find_first_not_of(" \t", name.size() + 1);
  return begin == std::string::npos ? std::string() : line.substr(begin);
}

}  // namespace

CurlHttpClient::CurlHttpClient(TCurlOptions options)
    : options_(std::move(options)), multi_(CurlMulti::Shared()) {}

CurlHttpClient::~CurlHttpClient() {
  *alive_ = false;
  multi_->Forget(this);
  if (inMulti_) multi_->Remove(easy_);
  if (easy_) multi_->ReturnEasy(easy_);
}

void CurlHttpClient::GetASync() {
  if (state_ == TState::Active || state_ == TState::Finishing) return;
  events_.clear();
  queuedBodyBytes_ = 0;
  head_.clear();
  headStatus_ = 0;
  headComplete_ = headReported_ = docBegun_ = paused_ = false;
  contentType_.clear();
  lastLine_.clear();
  statusCode_ = 0;
  rcvdCount_ = 0;
  effectiveUrl_.clear();
  tlsFailure_.clear();

  if (easy_)
    curl_easy_reset(easy_);
  else
    easy_ = multi_->TakeEasy();
  SetOptions();
  state_ = TState::Active;
  if (multi_->Add(easy_) == CURLM_OK) {
    inMulti_ = true;
    return;
  }
  state_ = TState::Finishing;
  Queue({TKind::RequestDone, {}, CURLE_FAILED_INIT});
}

// The URL of a TLS host's request is sent as https://; the program keeps its http:// form.
std::string CurlHttpClient::RequestUrl() const {
  if (Tls && base::StartsWithText(URL, "http://")) return "https://" + URL.substr(7);
  return URL;
}

void CurlHttpClient::SetOptions() {
  requestUrl_ = RequestUrl();
  curl_easy_setopt(easy_, CURLOPT_URL, requestUrl_.c_str());
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
  errorBuffer_[0] = '\0';
  // Certificates are always verified: against the system's store, or the file the user named.
  if (!CertificateFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, CertificateFile.c_str());
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, reinterpret_cast<char*>(this));
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlHttpClient::HeaderCallback);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlHttpClient::WriteCallback);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  // HTTP/1.1 keeps connections open between the pages of a site.
  curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // A crawled link must never make us read local files or speak other protocols.
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, options_.MaxRedirects);
  curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");  // every coding libcurl can decode
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, multi_->RequestHeaders());
  curl_easy_setopt(easy_, CURLOPT_USERAGENT,
                   Agent.empty() ? options_.DefaultAgent.c_str() : Agent.c_str());
  SetTimeOuts();

  if (!Username.empty()) {
    curl_easy_setopt(easy_, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(easy_, CURLOPT_USERNAME, Username.c_str());
    curl_easy_setopt(easy_, CURLOPT_PASSWORD, Password.c_str());
  }
  // Credentials stay with the host they were given for, also across redirects.
  curl_easy_setopt(easy_, CURLOPT_UNRESTRICTED_AUTH, 0L);

  // An empty proxy also keeps libcurl from taking one from the environment.
  curl_easy_setopt(easy_, CURLOPT_PROXY, Proxy.c_str());
  if (!Proxy.empty()) {
    const long port = std::atol(ProxyPort.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    curl_easy_setopt(easy_, CURLOPT_PROXYPORT, port > 0 && port < 65536 ? port : 80L);
    curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (!ProxyUsername.empty()) {
      curl_easy_setopt(easy_, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(easy_, CURLOPT_PROXYUSERNAME, ProxyUsername.c_str());
      curl_easy_setopt(easy_, CURLOPT_PROXYPASSWORD, ProxyPassword.c_str());
    }
  }
}

// The program's time-out bounds the connection phase and the slowest transfer it accepts; the
// options' idle limit, where set, still applies on its own.
void CurlHttpClient::SetTimeOuts() {
  long connectMs = options_.ConnectTimeoutMs;
  long lowSpeedBytes = 1;
  long lowSpeedSeconds = options_.IdleTimeoutSeconds;
  if (TimeOut > 0) {
    connectMs = TimeOut * 1000L;
    lowSpeedBytes = SlowTransferBytesPerSecond;
    lowSpeedSeconds = TimeOut;
  }
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  if (lowSpeedSeconds > 0) {
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytes);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds);
  }
}

void CurlHttpClient::Abort() {
  if (state_ == TState::Idle || state_ == TState::Done) return;
  if (inMulti_) {
    multi_->Remove(easy_);
    inMulti_ = false;
  }
  if (state_ == TState::Finishing) {
    // The transfer has ended but the program has not seen all of it: it wants no more data.
    const bool onlyDoneLeft = events_.size() == 1 && events_.front().Kind == TKind::RequestDone;
    if (events_.empty() || onlyDoneLeft) return;
  }
  state_ = TState::Finishing;
  events_.clear();
  queuedBodyBytes_ = 0;
  Queue({TKind::RequestDone, {}, CURLE_ABORTED_BY_CALLBACK});
}

// --- inside libcurl callbacks: record only ------------------------------------------------

size_t CurlHttpClient::HeaderCallback(char* data, size_t size, size_t count, void* self) {
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  static_cast<CurlHttpClient*>(self)->HeaderLine(std::move(line));
  return size * count;
}

void CurlHttpClient::HeaderLine(std::string line) {
  if (line.starts_with("HTTP/")) {
    // A new response: the one held before was a redirect libcurl follows.
    head_.clear();
    headComplete_ = false;
    headStatus_ = StatusOf(line);
    head_.push_back(std::move(line));
    return;
  }
  if (head_.empty()) return;
  if (!line.empty()) {
    head_.push_back(std::move(line));
    return;
  }
  EndOfHead();
}

void CurlHttpClient::EndOfHead() {
  headComplete_ = true;
  if (headStatus_ >= 100 && headStatus_ < 200) {
    head_.clear();
    return;
  }
  long followed = 0;
  curl_easy_getinfo(easy_, CURLINFO_REDIRECT_COUNT, &followed);
  const bool redirect = headStatus_ >= 300 && headStatus_ < 400 && headStatus_ != 304 &&
                        HasHeader(head_, "Location") && followed < options_.MaxRedirects;
  // A redirect that libcurl follows stays held; should it turn out final after all (a body or
  // the end arrives without a new response), it is reported then.
  if (!redirect) ReportHead();
}

void CurlHttpClient::ReportHead() {
  if (headReported_ || head_.empty()) return;
  headReported_ = true;
  Queue({TKind::HeaderBegin, {}, headStatus_});
  for (auto& line : head_) Queue({TKind::HeaderData, std::move(line), 0});
  head_.clear();
}

size_t CurlHttpClient::WriteCallback(char* data, size_t size, size_t count, void* self) {
  auto* client = static_cast<CurlHttpClient*>(self);
  const size_t length = size * count;
  if (client->queuedBodyBytes_ >= PauseAbove) {
    client->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  client->ReportHead();
  if (!client->docBegun_) {
    client->docBegun_ = true;
    client->Queue({TKind::DocBegin, {}, 0});
  }
  client->queuedBodyBytes_ += length;
  client->Queue({TKind::DocData, std::string(data, length), 0});
  return length;
}

// --- from the driver, outside callbacks ----------------------------------------------------

void CurlHttpClient::TransferDone(CURLcode result) {
  inMulti_ = false;
  if (state_ != TState::Active) return;
  state_ = TState::Finishing;
  char* effective = nullptr;
  if (curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
    effectiveUrl_ = effective;
  }
  if (IsTlsFailure(result)) {
    tlsFailure_ = errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(result);
  }
  ReportHead();
  if (result == CURLE_OK && headReported_ && !docBegun_) {
    docBegun_ = true;
    Queue({TKind::DocBegin, {}, 0});
  }
  if (docBegun_) Queue({TKind::DocEnd, {}, 0});
  Queue({TKind::RequestDone, {}, static_cast<int>(result)});
}

void CurlHttpClient::Queue(TEvent event) {
  events_.push_back(std::move(event));
  multi_->ScheduleDelivery(this);
}

void CurlHttpClient::DeliverEvents() {
  const std::shared_ptr<bool> alive = alive_;
  while (!events_.empty() && !inHandler_) {
    TEvent event = std::move(events_.front());
    events_.pop_front();
    if (event.Kind == TKind::DocData) queuedBodyBytes_ -= event.Data.size();
    inHandler_ = true;
    Fire(event);
    if (!*alive) return;  // the handler released this client
    inHandler_ = false;
  }
  ResumeWhenDrained();
}

void CurlHttpClient::ResumeWhenDrained() {
  if (!paused_ || !inMulti_ || queuedBodyBytes_ > ResumeBelow) return;
  paused_ = false;
  curl_easy_pause(easy_, CURLPAUSE_CONT);
}

void CurlHttpClient::Fire(const TEvent& event) {
  // Handlers are copied before the call: one may destroy this client, and with it the original.
  // An exception cannot cross the event loop; it ends in the program's one handler guard.
  RunGuarded([this, &event] {
    switch (event.Kind) {
      case TKind::HeaderBegin:
        statusCode_ = event.Code;
        if (auto handler = OnHeaderBegin) handler(*this);
        break;
      case TKind::HeaderData:
        lastLine_ = event.Data;
        if (auto type = HeaderValue(lastLine_, "Content-Type"); !type.empty()) contentType_ = type;
        if (auto handler = OnHeaderData) handler(*this);
        break;
      case TKind::DocBegin:
        if (auto handler = OnDocBegin) handler(*this);
        break;
      case TKind::DocData:
        if (RcvdStream) RcvdStream->write(event.Data.data(), static_cast<std::streamsize>(event.Data.size()));
        rcvdCount_ += static_cast<std::int64_t>(event.Data.size());
        if (auto handler = OnDocData) handler(*this, event.Data.data(), event.Data.size());
        break;
      case TKind::DocEnd:
        if (auto handler = OnDocEnd) handler(*this);
        break;
      case TKind::RequestDone:
        state_ = TState::Done;
        if (auto handler = OnRequestDone) handler(*this, 0, event.Code);
        break;
    }
  });
}

CurlHttpClientFactory::CurlHttpClientFactory(TCurlOptions options)
    : options_(std::move(options)), multi_(CurlMulti::Shared()) {}

CurlHttpClientFactory::~CurlHttpClientFactory() = default;

std::unique_ptr<state::THttpCli> CurlHttpClientFactory::Create() {
  return std::make_unique<CurlHttpClient>(options_);
}

}  // namespace quarvel::platform
