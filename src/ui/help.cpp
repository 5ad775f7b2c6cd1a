#include "ui/help.h"

#include <filesystem>
#include <system_error>

#include "ui/shell_open.h"

namespace quarvel::ui {

std::string HelpPage(Services& services, const std::string& topic) {
  return services.ProgramFileToRead("help/" + topic);
}

void OpenManual(Services& services) { OpenHelpTopic(services, "index.htm"); }

// A page that is not there is reported with its full path; whether the browser then starts is
// not reported.
void OpenHelpTopic(Services& services, const std::string& topic) {
  const std::string page = HelpPage(services, topic);
  std::error_code error;
  if (!std::filesystem::is_regular_file(page, error)) {
    services.MessageBox("文件:“" + page + "”未找到!", MsgKind::Information, MsgButtons::OK);
    return;
  }
  OpenWithShell(services, page);
}

}  // namespace quarvel::ui
