#include "app/run_requests.h"

#include <filesystem>

#include "base/file_utils.h"
#include "base/string_file_stream.h"
#include "base/text_compare.h"
#include "base/text_utils.h"
#include "settings/capture_settings.h"
#include "settings/extraction_log.h"
#include "settings/new_session_form.h"

namespace quarvel::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* InvalidLog = "提取日志文件无效!";
constexpr const char* MissingFiles =
    "缺少文件!\r下列的所有文件都必须存在:\r\r“AllURLList.txt”、“URLsNotDownloaded.txt”、“ExternalSiteList.txt”";

// Lines 0 to 2 name the three list files, by full path, and each of them is there.
bool ListFilesPresent(const std::vector<std::string>& lines) {
  const char* names[] = {settings::AllUrlListName, settings::QueueListName,
                         settings::ExternalSiteListName};
  for (std::size_t i = 0; i < 3; ++i) {
    std::error_code ec;
    if (!base::EndsWithText(lines[i], names[i]) || !fs::is_regular_file(lines[i], ec)) return false;
  }
  return true;
}

// The start URL of line 3, or empty when it is no web address.
std::string LoggedStartUrl(const std::string& line) {
  const std::size_t equals = line.find('=');
  const std::string url = equals == std::string::npos ? line : line.substr(equals + 1);
  const std::string lower = base::LowerAscii(url);
  const bool web = lower.find("http://") != std::string::npos ||
                   lower.find("https://") != std::string::npos;
  return web ? url : std::string();
}

void Say(ui::Services& services, const std::string& text, ui::MsgKind kind) {
  services.MessageBox(text, kind, ui::MsgButtons::OK);
}

// The dialog shown; what it confirmed as a request, the messages it let in processed.
std::optional<settings::TRunRequest> ShownRequest(
    ui::Services& services, settings::TNewSessionForm& form,
    std::optional<settings::TReopenedLog> reopened) {
  services.ProcessMessages();
  if (!reopened) form.ResetForNewRun();
  if (form.ShowModal() != ui::ModalResult::OK) return std::nullopt;
  services.ProcessMessages();
  settings::TRunRequest request = settings::CaptureRunRequest(form);
  request.Reopened = std::move(reopened);
  return request;
}

}  // namespace

std::optional<settings::TRunRequest> AskNewRun(ui::Services& services,
                                               settings::TNewSessionForm& form) {
  return ShownRequest(services, form, std::nullopt);
}

bool NewRun(crawl::TCrawlEngine& engine, ui::Services& services,
            settings::TNewSessionForm& form) {
  std::optional<settings::TRunRequest> request = AskNewRun(services, form);
  return request && engine.StartRun(std::move(*request));
}

bool ReopenRun(crawl::TCrawlEngine& engine, ui::Services& services, state::CrawlState& state,
               settings::TNewSessionForm& form, const std::string& logFile) {
  std::optional<settings::TReopenedLog> log = EnterReopen(services, state, form, logFile);
  if (!log) return false;
  std::optional<settings::TRunRequest> request = ShownRequest(services, form, std::move(log));
  const bool started = request && engine.StartRun(std::move(*request));
  LeaveReopen(state, form);
  return started;
}

std::optional<settings::TReopenedLog> EnterReopen(ui::Services& services,
                                                  state::CrawlState& state,
                                                  settings::TNewSessionForm& form,
                                                  const std::string& logFile) {
  settings::TReopenedLog log{logFile, {}, {}, {}};
  try {
    log.Lines = base::LoadTextLines(logFile);
  } catch (const base::ELineTooLong& error) {
    Say(services, error.what(), ui::MsgKind::Error);
    return std::nullopt;
  } catch (const base::EFileError&) {
    // A log that cannot be read is no log: the message below says so.
  }
  if (log.Lines.size() < 7) {
    Say(services, InvalidLog, ui::MsgKind::Warning);
    return std::nullopt;
  }
  if (!ListFilesPresent(log.Lines)) {
    Say(services, MissingFiles, ui::MsgKind::Warning);
    return std::nullopt;
  }
  state.Reopening = true;
  settings::EnterReopenMode(form);
  log.Resume = settings::ApplyExtractionLog(form, log.Lines);
  settings::ShowReopenCaption(form);
  log.MainURL = LoggedStartUrl(log.Lines[3]);
  if (log.MainURL.empty()) {
    Say(services, InvalidLog, ui::MsgKind::Error);
    LeaveReopen(state, form);
    return std::nullopt;
  }
  return log;
}

void LeaveReopen(state::CrawlState& state, settings::TNewSessionForm& form) {
  state.Reopening = false;
  settings::LeaveReopenMode(form);
}

void PrepareDialog(settings::TNewSessionForm& form, bool reopening) {
  if (!reopening) form.ResetForNewRun();
  form.DoShow();
}

std::optional<settings::TRunRequest> ConfirmDialog(
    settings::TNewSessionForm& form, std::optional<settings::TReopenedLog> reopened) {
  const bool confirmed = form.Confirm();
  form.SetVisible(false);
  if (!confirmed) return std::nullopt;
  settings::TRunRequest request = settings::CaptureRunRequest(form);
  request.Reopened = std::move(reopened);
  return request;
}

void ShowRunNotices(crawl::TRunEvents& events, ui::Services& services) {
  const auto show = [&services](const crawl::TRunNotice& notice) {
    Say(services, notice.Text, notice.Kind);
  };
  events.RunRefused.Connect(show);
  events.Notice.Connect(show);
}

}  // namespace quarvel::app
