#pragma once
// The help: HTML pages in the "help" folder of the program files, opened in the default
// browser. "index.htm" is the manual; each dialog with a "帮助" button has a page of its own
// ("url_generator.htm" ...).

#include <string>

#include "ui/services.h"

namespace quarvel::ui {

// The file of a help page ("url_generator.htm").
std::string HelpPage(Services& services, const std::string& topic);

// Opens the manual (the help's index page).
void OpenManual(Services& services);
// Opens the page of a topic ("extraction_settings.htm").
void OpenHelpTopic(Services& services, const std::string& topic);

}  // namespace quarvel::ui
