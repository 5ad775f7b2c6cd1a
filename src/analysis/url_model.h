#pragma once
// TURL takes one URL apart into scheme, authority parts, folder, document, query and fragment.
// It never fails: a part that is not there stays empty. Positions in the comments count from 1.

#include <cstddef>
#include <string>
#include <string_view>

namespace quarvel::analysis {

class TURL {
 public:
  TURL() = default;
  // Calls SetUrl when url is not empty.
  explicit TURL(const std::string& url);
  virtual ~TURL() = default;

  // Replaces every field by the parts of url; each call clears every field first.
  void SetUrl(const std::string& url);

  // Field order as the class has always declared it.
  std::string Doc;           // after the last '/' of the path, before the query
  std::string Scheme;        // before "://"
  std::string Url;           // the URL passed in, every '\' turned into '/'
  std::string Port;          // after the first ':' of the host part
  std::string Dir;           // the path up to and including its last '/'
  std::string Host;
  std::string Fragment;      // after '#'
  std::string AuthUser;      // of a "user:password@" part
  std::string AuthPassword;
  std::string Query;         // from its '?' (or the '=' that ends the path), fragment removed
};

// The server a client connects to for an absolute URL, read as libcurl reads it: the authority
// ends at the first '/', '?' or '#' after "://", and user information up to its last '@' names
// no host. Host is lowered (A to Z); Port is as written, empty when there is none.
struct TServerAddress {
  std::string Scheme;
  std::string Host;
  std::string Port;
};
TServerAddress ServerAddressOf(std::string_view url);
// Both URLs reach one server: the same host, or its twin with or without one leading "www.",
// on the same port (an empty port is the scheme's default).
bool IsSameServer(std::string_view a, std::string_view b);

// url without the user information of its authority ("http://u:p@host/" gives
// "http://host/"); a URL without user information comes back unchanged.
std::string WithoutUserInfo(std::string_view url);
// The same, and user and password receive the user information, percent-escapes decoded.
std::string SplitUserInfo(std::string_view url, std::string& user, std::string& password);
// The length of the user information of url's authority with its '@' (0 when there is none).
std::size_t UserInfoLength(std::string_view url);

// Every "%XX" of two hexadecimal digits as its byte; other '%' stay.
std::string PercentDecoded(std::string_view s);

// Turns every '\' of s into '/'. Bytes of 128 or more are never '\', so multi-byte characters
// of UTF-8 and GB18030 (whose trail bytes may be 0x5C) pass through whole when s is UTF-8.
void NormalizeSlashes(std::string& s);
// Returns the text before the first delimiter and leaves s holding the text after it; without
// the delimiter returns all of s and leaves s empty.
std::string SplitAt(std::string& s, std::string_view delimiter);

}  // namespace quarvel::analysis
