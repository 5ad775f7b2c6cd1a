#include "analysis/tls_links.h"

#include "analysis/url_model.h"
#include "base/text_compare.h"

namespace quarvel::analysis {

bool IsHttpsUrl(std::string_view url) {
  return url.size() > 8 && base::SameTextAnsi(url.substr(0, 8), "https://");
}

std::string PlainFormOf(std::string_view httpsUrl) {
  return "http://" + std::string(httpsUrl.substr(8));
}

std::string TlsFormOf(std::string_view plainUrl) {
  return "https://" + std::string(plainUrl.substr(7));
}

std::string TlsHostKey(std::string_view url) {
  const TServerAddress server = ServerAddressOf(url);
  return server.Port.empty() ? server.Host : server.Host + ":" + server.Port;
}

std::string TlsLinkIntake(const TSiteContext& ctx, std::string value, TFindings& out) {
  if (!ctx.Settings().HttpsReach || !IsHttpsUrl(value)) return value;
  std::string plain = PlainFormOf(value);
  if (std::string host = TlsHostKey(plain); !host.empty()) out.push_back(TTlsHost{std::move(host)});
  return plain;
}

}  // namespace quarvel::analysis
