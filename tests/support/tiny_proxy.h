#pragma once
// A real HTTP proxy for the proxy tests: tinyproxy started on 127.0.0.1 on a free port with a
// config file of its own, stopped when the object ends.
//
//   quarvel::testing::TinyProxy proxy("puser", "ppass");   // basic authentication required
//   client.Proxy = proxy.Host(); client.ProxyPort = std::to_string(proxy.Port());

#include <string>

namespace quarvel::testing {

class TinyProxy {
 public:
  // Without a user name the proxy lets every local client through.
  explicit TinyProxy(std::string user = {}, std::string password = {});
  ~TinyProxy();
  TinyProxy(const TinyProxy&) = delete;
  TinyProxy& operator=(const TinyProxy&) = delete;

  std::string Host() const { return "127.0.0.1"; }
  int Port() const { return port_; }
  // The proxy's own log (for failure messages).
  std::string Log() const;

 private:
  bool Start(const std::string& user, const std::string& password);
  void Stop();
  std::string folder_;
  int port_ = 0;
  int pid_ = -1;
};

}  // namespace quarvel::testing
