#pragma once
// The settings of one extraction run, as captured from the new-extraction dialog: the one
// snapshot the engine and the page analysis read. Field names follow the extraction-log keys and
// the stored value names. The member initialisers are the values before capture: strings empty,
// flags off, counts 0, every list empty, except the few fields the engine resets to a working
// value (Agent, ProxyPort, MaxThreads).
//
// A run holds its snapshot as a shared, immutable object. The values that change from site to
// site (the page-count mode, the depth, the start-folder rule, base URLs only, the intelligent
// mode, and in URL-file runs whether external sites are followed) are captured into a new
// snapshot when the run moves on; a page being analysed keeps the snapshot it began with.

#include <memory>
#include <string>
#include <vector>

#include "state/url_list.h"

namespace quarvel::state {

enum class SourceKind { SearchEngines, WebSite, URLFile };

// The page-size limit in KB: the download cap and the kept-page test.
inline constexpr int DefaultMaxPageSize = 150;
inline constexpr int MaxPageSizeLimit = 10240;

struct ExtractionSettings {
  // Source, start and output (page "常规").
  state::SourceKind SourceKind = state::SourceKind::SearchEngines;
  std::vector<std::string> Search_Keyword;
  std::string MainURL;
  std::string URLFileName;
  int Search_CountryIndex = 0;
  std::string SaveInFolder;
  bool SaveDataInCSV = false;
  int Depth = 0;
  bool StayWithinFullURL = false;
  int ProcessMaxPageVisit = 0;
  bool ProcessOnlyFirstHTMLPage = false;
  bool ExtractEmail = false;
  bool ExtractExternalURL = false;
  bool ExtractExternalURL_BaseURL = false;

  // External sites (page "外部网站").
  bool FollowExternalURL = false;
  int ExternalURL_SpideringMode = 0;
  bool SpiderExternalURLUnlimited = false;
  int ExternalURL_Depth = 0;
  bool ExternalURL_ProcessOnlyFirstHTMLPage = false;
  int ExternalURL_ProcessMaxPageVisit = 0;
  bool ExternalURL_StayWithinFullURL = false;
  bool ExternalURL_StopSiteOnFirstEMailFound = false;
  bool ExternalURL_StopSiteOnFirstEMailFound_ModeStopSessionNow = false;
  bool ExternalURL_GetBaseURLOnly = false;
  bool ExternalURL_IgnoreCaseOfURLs = false;
  // Off at capture; the move to an external site decides it.
  bool InteliSpidering = false;

  // Filters (pages "Email 过滤" and "域").
  std::vector<std::string> Filter_Data_Email_Include;
  std::vector<std::string> Filter_Data_Email_Exclude;
  bool Filter_Text_ON = false;
  std::vector<std::string> Filter_Text;
  // 0: a page passes when any line occurs in it; 1: when all lines occur.
  int Filter_Text_Mode = 0;
  // The do-not-extract sites as one comma text.
  std::string Filter_mem_DonotExtractSites;
  bool DomainCheck = false;
  UrlList DomainList;
  std::vector<std::string> Filter_URL_Include;
  std::vector<std::string> Filter_URL_Exclude;

  // Connection, limits and other (pages "其他" and "连接").
  int MaxThreads = 10;
  bool CheckRequestTimeOut = false;
  int RequestTimeOut = 0;
  bool StopBigBlackHoleSites = false;
  int PageReadCountOfStopBigBlackHoleSites = 0;
  // Empty leaves the HTTP client's own user agent.
  std::string Agent = "Mozilla/3.0 (compatible)";
  std::string BinaryFilesExtList;
  bool ForceBackSlash = false;
  bool ShowAllErrorSites = false;
  // The search service of the intelligent mode's contact queries ("http://host/"); empty: no
  // contact queries.
  std::string ContactSearchAddress;
  std::string UserName;
  std::string Password;
  bool ConnectViaProxy = false;
  std::string ProxyAddress;
  std::string ProxyPort = "80";
  std::string ProxyUserName;
  std::string ProxyPassword;

  // Today's web (pages "连接", "Email 过滤" and "其他"): https:// links crawled like http://
  // ones, certificates checked against CertificateFile when it is set; addresses decoded from
  // their encoded and written-out forms; addresses without a registrable domain refused;
  // robots.txt obeyed with HostDelay milliseconds between two requests to one host; pages up to
  // MaxPageSize KB read.
  bool HttpsReach = false;
  std::string CertificateFile;
  bool FullDecoding = false;
  bool RefuseJunkAddresses = false;
  bool PoliteCrawling = false;
  int HostDelay = 0;
  int MaxPageSize = DefaultMaxPageSize;

  bool operator==(const ExtractionSettings&) const = default;
};

// The file types a run never analyses, one pattern per ";", with a final ";".
inline constexpr const char* DefaultBinaryFilesExtList =
    "*.zip;*.exe;*.swf;*.pdf;*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.tiff;*.tif;*.xbm;*.mpg;*.avi;*.ani;"
    "*.mpeg;*.mov;*.wav;*.riff;*.mp3;*.mid;*.mp2;*.arc;*.gz;*.z;*.arj;*.lha;*.bh;*.tar;*.jar;"
    "*.cab;*.rar;*.tar;*.ace;*.class;*.cla;*.js;*.css;*.ico;*.rmi;*.doc;*.scr;";

// A search service whose query form ("search?q=...") answers the contact queries.
inline constexpr const char* DefaultContactSearchAddress = "http://www.bing.com/";

using TSettingsSnapshot = std::shared_ptr<const ExtractionSettings>;

}  // namespace quarvel::state
