#pragma once
// The HTML report of a result list: a head line, one paragraph line per row (a link to the
// page, its title, the address or number, the page's keywords or the number's source) and a
// closing line naming the program with a link to its home page. Every cell text is written
// with '&', '<', '>' and '"' as character references, so that a harvested title or address
// cannot change the report's markup. The head's charset names the file code page.

#include <string>
#include <string_view>

#include "base/text_file_writer.h"
#include "output/save_job.h"

namespace quarvel::output {

// The home page the closing line links to unless the setting "ReportHomePage" names another.
inline constexpr const char* DefaultReportHomePage = "https://quarvel.morvane.example/";

std::string HtmlEscape(std::string_view text);

// Throws EFileError.
void WriteHtmlReport(base::TTextFileWriter& file, const TSaveJob& job, const std::string& homePage);

}  // namespace quarvel::output
