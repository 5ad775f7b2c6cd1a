#pragma once
// A certificate authority of one test, made with Debian's openssl program in a folder of the
// test, and a server certificate it signs for 127.0.0.1 and localhost: a TLS TestServer speaks
// with it, and a client trusts it through the authority's own certificate file.

#include <filesystem>
#include <string>

#include "support/test_server.h"

namespace quarvel::testing {

class TTestAuthority {
 public:
  // Writes the authority and the server's certificate and key into folder (made if missing).
  // Throws when openssl fails.
  explicit TTestAuthority(const std::filesystem::path& folder);

  // The authority's certificate (PEM): what a client that trusts it names.
  std::string CertificateFile() const { return (folder_ / "authority.pem").string(); }
  TTlsFiles ServerFiles() const {
    return {(folder_ / "server.pem").string(), (folder_ / "server.key").string()};
  }
  // Certificates a client must refuse: one of this authority for other names ("DNS:x.test")
  // or valid for days (-1: expired), under name in the folder; one for 127.0.0.1 that signs
  // itself.
  TTlsFiles ServerFilesFor(const std::string& name, const std::string& altNames, int days) const;
  TTlsFiles SelfSignedFiles() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace quarvel::testing
