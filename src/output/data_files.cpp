#include "output/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/codepage.h"
#include "base/file_utils.h"

namespace quarvel::output {
namespace {

namespace fs = std::filesystem;

// The two-column form reaches the disk every this many lines.
constexpr std::size_t FlushEvery = 200;

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

std::string FolderOf(const std::string& fileName) {
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// The file a batch goes to: the given file, or a substitute for this write only when something
// holds the given file so that it cannot be opened for reading and writing.
std::string ChooseTarget(const std::string& fileName, const std::string& kind,
                         TDataFileSink& sink) {
  if (!Exists(fileName) || base::CanOpenFile(fileName)) return fileName;
  const std::string folder = FolderOf(fileName);
  std::string target = folder + kind + "_" + std::to_string(sink.TickCount()) + ".txt";
  if (Exists(target)) {
    std::string ticks;
    for (int i = 0; i < 3; ++i) ticks += std::to_string(sink.TickCount());
    target = folder + kind + "_" + ticks + ".txt";
  }
  return target;
}

class TSinkCursor {
 public:
  explicit TSinkCursor(TDataFileSink& sink) : sink_(sink) { sink_.PushWaitCursor(); }
  ~TSinkCursor() { sink_.PopWaitCursor(); }
  TSinkCursor(const TSinkCursor&) = delete;
  TSinkCursor& operator=(const TSinkCursor&) = delete;

 private:
  TDataFileSink& sink_;
};

// Appends lines to a file in the file code page with CR LF. Nothing of a batch that fails
// stays behind: Abandon cuts the file back to where the batch began.
class TBatchFile {
 public:
  explicit TBatchFile(const std::string& path)
      : converter_(base::ToFileCodePageConverter()) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      Fail();
      return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) Fail();
    startSize_ = info.st_size;
  }
  ~TBatchFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TBatchFile(const TBatchFile&) = delete;
  TBatchFile& operator=(const TBatchFile&) = delete;

  bool Ok() const { return error_ == 0; }
  const char* Reason() const { return std::strerror(error_); }

  void Line(const std::string& text) {
    buffer_ += converter_.Convert(text);
    buffer_ += "\r\n";
  }
  void Flush() {
    std::size_t done = 0;
    while (Ok() && done < buffer_.size()) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno != EINTR) {
        Fail();
      }
    }
    buffer_.clear();
  }
  // Flushes the rest to the disk itself and closes; false when any part of the batch failed.
  bool Finish() {
    Flush();
    if (fd_ >= 0 && Ok() && ::fsync(fd_) != 0) Fail();
    if (fd_ >= 0) {
      if (!Ok()) {
        // The batch stays pending either way; should the cut fail, its lines may appear twice.
        [[maybe_unused]] const int cut = ::ftruncate(fd_, startSize_);
      }
      if (::close(fd_) != 0 && Ok()) Fail();
      fd_ = -1;
    }
    return Ok();
  }

 private:
  void Fail() {
    if (Ok()) error_ = errno != 0 ? errno : EIO;
  }
  base::TCodePageConverter converter_;
  int fd_ = -1;
  int error_ = 0;
  off_t startSize_ = 0;
  std::string buffer_;
};

std::string TwoColumnLine(const std::string& source, const std::string& address) {
  return "\"" + source + "\",\"" + address + "\"";
}

// The entries of list from "from" on; closing a batch adds its empty line in the line forms.
void WriteBatch(const state::CrawlState& state, const state::TSitePending& pending,
                const std::string& mainUrl, const state::UrlList& list, std::size_t from,
                bool emailKind, bool closeBatch, TBatchFile& file) {
  const bool twoColumn = emailKind && state.Settings->SaveDataInCSV;
  const bool withSources = pending.PendingEmailSources.Count() == list.Count();
  if (twoColumn && (withSources || !state.Settings->ProcessOnlyFirstHTMLPage)) {
    for (std::size_t i = from; i < list.Count(); ++i) {
      file.Line(TwoColumnLine(withSources ? pending.PendingEmailSources[i] : mainUrl, list[i]));
      if (i % FlushEvery == 0) file.Flush();
    }
    return;
  }
  for (std::size_t i = from; i < list.Count(); ++i) file.Line(list[i]);
  if (closeBatch) file.Line("");
}

// Writes the unwritten part of a pending list; see SavePendingList and SavePendingPart.
TWriteResult WritePending(const state::CrawlState& state, state::TSitePending& pending,
                          const std::string& mainUrl, const std::string& fileName,
                          const std::string& kind, TDataFileSink& sink, bool closeBatch) {
  const bool emailKind = kind != UrlsKind;
  state::UrlList& list = emailKind ? pending.PendingEmails : pending.PendingURLs;
  std::size_t& written = emailKind ? pending.PendingEmailsWritten : pending.PendingURLsWritten;
  if (!closeBatch && written >= list.Count()) return {};
  const std::string target = ChooseTarget(fileName, kind, sink);
  TSinkCursor cursor(sink);
  // The end-of-pass write: the last download of the site has been released.
  if (closeBatch && state.DownloadSession.RunningThreads == 0) {
    sink.AddUrlLogLine("|------保存到一个文件 " + kind + " -------|");
  }

  TBatchFile file(target);
  if (file.Ok()) {
    WriteBatch(state, pending, mainUrl, list, std::min(written, list.Count()), emailKind,
               closeBatch, file);
  }
  if (!file.Finish()) {
    const TWriteResult failed{false, target, file.Reason()};
    sink.AddUrlLogLine(WriteFailureLine(failed) + "，这批数据将在下次保存时写入 -------|");
    return failed;
  }
  if (closeBatch) {
    list.Clear();
    if (emailKind) pending.PendingEmailSources.Clear();
    written = 0;
  } else {
    written = list.Count();
  }
  return {};
}

}  // namespace

void RotateDataFiles(const state::CrawlState& state, TDataFileSink& sink) {
  const std::string& folder = state.DownloadSession.SaveInFolder;
  const auto setAside = [&](const std::string& name, const std::string& oldStem) {
    const std::string current = folder + name;
    if (!Exists(current)) return;
    std::error_code ignored;  // a failed rename leaves the old file to be appended to
    fs::rename(current, folder + oldStem + std::to_string(sink.TickCount()) + ".txt", ignored);
  };
  if (state.Settings->ExtractEmail) setAside(EmailFileName, "EMail_old_");
  if (state.Settings->ExtractExternalURL) setAside(UrlFileName, "URL_old_");
}

TWriteResult SavePendingList(const state::CrawlState& state, state::TSitePending& pending,
                             const std::string& mainUrl, const std::string& fileName,
                             const std::string& kind, TDataFileSink& sink) {
  return WritePending(state, pending, mainUrl, fileName, kind, sink, true);
}

TWriteResult SavePendingPart(const state::CrawlState& state, state::TSitePending& pending,
                             const std::string& mainUrl, const std::string& fileName,
                             const std::string& kind, TDataFileSink& sink) {
  return WritePending(state, pending, mainUrl, fileName, kind, sink, false);
}

std::vector<TWrittenAddress> ReadEmailFile(const std::string& fileName) {
  std::vector<TWrittenAddress> addresses;
  if (!Exists(fileName)) return addresses;
  for (const std::string& line : base::LoadTextLines(fileName)) {
    // "page","address": the address is the last field, and has no double quote in it.
    const std::size_t comma = line.rfind("\",\"");
    if (line.size() >= 5 && line.front() == '"' && line.back() == '"' && comma != 0 &&
        comma != std::string::npos) {
      addresses.push_back({line.substr(comma + 3, line.size() - comma - 4), line.substr(1, comma - 1)});
    } else if (!line.empty()) {
      addresses.push_back({line, {}});
    }
  }
  return addresses;
}

}  // namespace quarvel::output
