#include "settings/extraction_log.h"

#include <array>
#include <optional>

#include "base/comma_text.h"
#include "settings/capture_text.h"
#include "settings/new_session_form.h"
#include "settings/stored_settings.h"

namespace quarvel::settings {
namespace {

// The key of each line of "Extraction.log"; the first three lines are the list files' names.
constexpr std::array<const char*, 35> Keys = {
    "", "", "",
    "[MainURL]=",
    "[SaveInFolder]=",
    "[SaveDataInCSV]=",
    "[Depth]=",
    "[StayWithinFullURL]=",
    "[ProcessOnlyFirstHTMLPage]=",
    "[ProcessMaxPageVisit]=",
    "[ExtractEmail]=",
    "[ExtractExternalURL]=",
    "[ExtractExternalURL_BaseURL]=",
    "[FollowExternalURL]=",
    "[SpiderExternalURLUnlimited]=",
    "[ExternalURL_Depth]=",
    "[ExternalURL_StayWithinFullURL]=",
    "[ExternalURL_ProcessOnlyFirstHTMLPage]=",
    "[ExternalURL_ProcessMaxPageVisit]=",
    "[ExternalURL_SpideringMode]=",
    "[ExternalURL_GetBaseURLOnly]=",
    "[ExternalURL_IgnoreCaseOfURLs]=",
    "[ExternalURL_SpiderUnlimited]=",
    "[ExternalURL_StopSiteOnFirstEMailFound]=",
    "[ExternalURL_StopSiteOnFirstEMailFound_ModeStopSessionNow]=",
    "[Filter_URL_Include]=",
    "[Filter_URL_Exclude]=",
    "[Filter_Text_ON]=",
    "[Filter_Text_Mode]=",
    "[Filter_Text]=",
    "[Filter_Data_Email_Include]=",
    "[Filter_Data_Email_Exclude]=",
    "[Search_Keyword]=",
    "[Search_CountryIndex]=",
    "[InteliSpidering]=",
};

// The reader searches for exactly these words after "=", so changing them would make existing logs
// read differently.
std::string Flag(bool value) { return value ? "TRUE" : "FALSE"; }

// The lines of a log as its reader takes them: a line counts only when the log has it and it
// holds its key; its value is what follows its first "=".
class TLogLines {
 public:
  // Only a reference is kept, so the lines must outlive this object; a temporary vector would
  // leave it dangling.
  explicit TLogLines(const std::vector<std::string>& lines) : lines_(lines) {}

  std::optional<std::string> Value(std::size_t line) const {
    if (!Present(line)) return std::nullopt;
    const std::string& text = lines_[line];
    // Only the first "=" separates key from value, so "[Filter_URL_Include]=a=b" yields "a=b".
    return text.substr(text.find('=') + 1);
  }
  // Empty both when the line is missing and when its value is no whole number; callers that must
  // tell these apart ask Value first.
  std::optional<int> Number(std::size_t line) const {
    const auto value = Value(line);
    return value ? WholeNumber(*value) : std::nullopt;
  }
  // Three outcomes: a missing line gives nothing, so the caller can leave its control alone, while
  // a present line is true only with "=TRUE" and false with any other value.
  std::optional<bool> Flag(std::size_t line) const {
    if (!Present(line)) return std::nullopt;
    return Holds(line, "=TRUE");
  }
  // The line is present and holds text (a boolean's "=TRUE" or "=FALSE").
  bool Holds(std::size_t line, const char* text) const {
    return Present(line) && lines_[line].find(text) != std::string::npos;
  }

 private:
  bool Present(std::size_t line) const {
    // The line number also indexes Keys, so callers must stay below its 35 entries even if the log
    // is longer. The first three keys are empty and match any text.
    return line < lines_.size() && lines_[line].find(Keys[line]) != std::string::npos;
  }
  const std::vector<std::string>& lines_;
};

// A depth text and its spinner: a text that is no whole number, or one below -1, becomes "0";
// the spinner takes the number within its range. Returns the spinner's position.
int ApplyDepth(ui::Edit& edit, ui::UpDown& spinner, const std::string& value) {
  const auto number = WholeNumber(value);
  // -1 is the lowest depth accepted: "-1" is kept, while "-2" and "abc" both become "0".
  const bool usable = number && *number >= -1;
  edit.SetText(usable ? value : "0");
  spinner.SetPosition(usable ? *number : 0);
  // Read back from the spinner because it may have limited the number to its range.
  return spinner.Position();
}

// A page count: the number, or 1 when the text is none.
std::string PageCountText(const std::string& value) {
  const auto number = WholeNumber(value);
  // Converting back from the number normalizes the text, so "007" becomes "7"; zero and negative
  // numbers pass through unchanged.
  return number ? std::to_string(*number) : "1";
}

// The page-count choice through its radio buttons, which drive the hidden check box.
void ChoosePageCount(ui::RadioButton& pageCount, ui::RadioButton& depth, ui::CheckBox& check,
                     bool on) {
  (on ? pageCount : depth).SetChecked(true);
  // Set explicitly so that the check box agrees with the choice whatever the radio buttons'
  // handlers did.
  check.SetChecked(on);
}

void SelectSearchEngineSource(TNewSessionForm& form) {
  // An option that is already on has no change to make, so its click handler is run directly.
  if (form.optSearchEngines.Checked()) {
    form.SourceOptionClick();
  } else {
    form.optSearchEngines.SetChecked(true);
  }
}

// The controls reopening locks (the keyword memo is emptied besides).
std::vector<ui::Component*> ReopenLocked(TNewSessionForm& f) {
  // Entering and leaving reopen mode both walk this list, so a control added here is locked and
  // unlocked alike. The pointers refer to the form's own members and are valid only as long as the
  // form.
  return {&f.memKeywords, &f.lblKeywords, &f.lblSaveFolder, &f.cboSaveFolder,
          &f.btnBrowseFolder, &f.optSearchEngines, &f.optWebSiteOrDirs, &f.optURLsFromFile,
          &f.btnSelectSearchEngines};
}

}  // namespace

TLoggedDialog CaptureLoggedDialog(const TNewSessionForm& form) {
  TLoggedDialog d;
  d.GeneralProcessFirstPageOnly = form.chkGeneralProcessFirstPageOnly.Checked();
  d.ProcessMaxPageVisit = form.txtProcessMaxPageVisit.Text();
  d.ExtractEmail = form.chkExtractEmail.Checked();
  d.SaveExternalURLList = form.chkSaveExternalURLList.Checked();
  d.FollowExternalURL = form.chkFollowExternalURL.Checked();
  d.SpiderExternalURLUnlimited = form.cboSpiderExternalURLLoop.ItemIndex() == 1;
  d.ExternalDepth = form.txtSearchDepth_ExternalURL.Text();
  d.ExternalStayWithinFullUrl = form.chkStayWithinFullUrl_ExternalSite.Checked();
  d.ExternalProcessFirstPageOnly = form.chkProcessFirstPageOnly_ExternalSite.Checked();
  d.ExternalProcessMaxPageVisit = form.txtProcessMaxPageVisit_External.Text();
  d.ExternalSpideringMode = form.cboSpideringMode_ExternalSite.ItemIndex();
  d.SpiderBaseURLOnly = form.chkSpiderBaseURLOnly.Checked();
  d.IgnoreCaseOfURLs = form.chkIgnoreCaseOfURLs.Checked();
  d.StopSiteOnFirstEMailFound = form.chkStopSiteOnFirstEMailFound.Checked();
  d.StopSiteOnFirstEMailFoundNow = form.cboStopSiteOnFirstEmaiFound.ItemIndex() == 0;
  d.IncludeFilter = base::CommaText(form.memIncludeFilter.Lines());
  d.ExcludeFilter = base::CommaText(form.memExcludeFilter.Lines());
  d.FileMustContain = form.chkFileMustContain.Checked();
  d.TextFilterCondition = form.RadioGroup_TextFilter_Condition.ItemIndex();
  d.ContainingText = base::CommaText(form.memContainingText.Lines());
  d.EmailIncludeFilter = base::CommaText(form.memEmailIncludeFilter.Lines());
  d.EmailExcludeFilter = base::CommaText(form.memEmailExcludeFilter.Lines());
  d.Keywords = base::CommaText(form.memKeywords.Lines());
  d.CountryIndex = form.CountryChoice().CountryIndex();
  return d;
}

std::vector<std::string> ExtractionLogLines(const TLoggedDialog& d,
                                            const state::CrawlState& state,
                                            const std::string& logFolder) {
  const state::ExtractionSettings& run = *state.Settings;
  const std::array<std::string, 35> values = {
      logFolder + AllUrlListName,
      logFolder + QueueListName,
      logFolder + ExternalSiteListName,
      state.DownloadSession.MainURL,
      state.DownloadSession.SaveInFolder,
      Flag(run.SaveDataInCSV),
      std::to_string(run.Depth),
      Flag(run.StayWithinFullURL),
      Flag(run.ProcessOnlyFirstHTMLPage || d.GeneralProcessFirstPageOnly),
      d.ProcessMaxPageVisit,
      Flag(d.ExtractEmail),
      Flag(d.SaveExternalURLList),
      Flag(run.ExtractExternalURL_BaseURL),
      Flag(d.FollowExternalURL && state.OnStartSource),
      Flag(d.SpiderExternalURLUnlimited),
      d.ExternalDepth,
      Flag(d.ExternalStayWithinFullUrl),
      Flag(d.ExternalProcessFirstPageOnly),
      d.ExternalProcessMaxPageVisit,
      std::to_string(d.ExternalSpideringMode),
      Flag(d.SpiderBaseURLOnly),
      Flag(d.IgnoreCaseOfURLs),
      Flag(d.SpiderExternalURLUnlimited),
      Flag(d.StopSiteOnFirstEMailFound),
      Flag(d.StopSiteOnFirstEMailFoundNow),
      d.IncludeFilter,
      d.ExcludeFilter,
      Flag(d.FileMustContain),
      std::to_string(d.TextFilterCondition),
      d.ContainingText,
      d.EmailIncludeFilter,
      d.EmailExcludeFilter,
      d.Keywords,
      std::to_string(d.CountryIndex),
      Flag(run.InteliSpidering),
  };
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < values.size(); ++i) lines.push_back(Keys[i] + values[i]);
  return lines;
}

TResumeValues ApplyExtractionLog(TNewSessionForm& form, const std::vector<std::string>& lines) {
  const TLogLines log(lines);
  TResumeValues resume;
  if (const auto folder = log.Value(4)) form.cboSaveFolder.SetText(*folder);
  if (const auto csv = log.Flag(5)) {
    form.optSaveEMailsCSV.SetChecked(*csv);
    // Switching one radio button off selects no other, so the line-by-line format is chosen
    // explicitly.
    if (!form.optSaveEMailsCSV.Checked()) form.optSaveEMailsLineByLine.SetChecked(true);
  }
  if (const auto depth = log.Value(6)) {
    // The resumed run gets the spinner's position, so its depth is the limited one even if the log
    // holds a larger number.
    resume.Depth = ApplyDepth(form.txtSearchDepth, form.UpDown_SearchDepth, *depth);
  }
  if (const auto stay = log.Flag(7)) {
    form.chkStayWithinFullUrl.SetChecked(*stay);
    resume.StayWithinFullURL = *stay;
  }
  if (const auto pageCount = log.Flag(8)) {
    ChoosePageCount(form.optGeneralProcessFirstPageOnly, form.optProcessMaxPageVisit,
                    form.chkGeneralProcessFirstPageOnly, *pageCount);
    resume.ProcessOnlyFirstHTMLPage = *pageCount;
  }
  if (const auto pages = log.Value(9)) form.txtProcessMaxPageVisit.SetText(PageCountText(*pages));
  // The page-count line also stands for a page limit: a run that was limited to more than one
  // page a site goes on so, not one page a site.
  if (const auto limit = WholeNumber(form.txtProcessMaxPageVisit.Text()); limit && *limit > 1) {
    resume.ProcessOnlyFirstHTMLPage = false;
  }

  // Plain on/off settings, each paired with its position in Keys; the gaps in the numbers are
  // lines that need their own handling.
  const std::pair<std::size_t, ui::CheckBox*> checks[] = {
      {10, &form.chkExtractEmail},
      {11, &form.chkSaveExternalURLList},
      {13, &form.chkFollowExternalURL},
      {16, &form.chkStayWithinFullUrl_ExternalSite},
      {20, &form.chkSpiderBaseURLOnly},
      {21, &form.chkIgnoreCaseOfURLs},
      {23, &form.chkStopSiteOnFirstEMailFound},
      {27, &form.chkFileMustContain},
  };
  for (const auto& [line, check] : checks) {
    if (const auto on = log.Flag(line)) check->SetChecked(*on);
  }
  if (const auto pageCount = log.Flag(17)) {
    // The external site's choice goes to the controls only and has no part in the returned values.
    ChoosePageCount(form.optProcessFirstPageOnly_ExternalSite, form.optSearchDepth_ExternalURL,
                    form.chkProcessFirstPageOnly_ExternalSite, *pageCount);
  }
  if (log.Holds(12, "=FALSE")) form.cboSaveExternalURLListType.SetItemIndex(1);
  // Either line is enough, since the writer gives both the same value.
  if (log.Holds(14, "=TRUE") || log.Holds(22, "=TRUE")) form.cboSpiderExternalURLLoop.SetItemIndex(1);
  if (const auto depth = log.Value(15)) {
    ApplyDepth(form.txtSearchDepth_ExternalURL, form.UpDown_SearchDepth_ExternalURL, *depth);
  }
  if (const auto pages = log.Value(18)) {
    form.txtProcessMaxPageVisit_External.SetText(PageCountText(*pages));
  }
  // A present line without a usable number selects item 0, while a missing line keeps the current
  // item. The text-filter condition and the country below follow the same rule.
  if (log.Value(19)) form.cboSpideringMode_ExternalSite.SetItemIndex(log.Number(19).value_or(0));
  if (log.Holds(24, "=FALSE")) form.cboStopSiteOnFirstEmaiFound.SetItemIndex(1);

  const std::pair<std::size_t, ui::Memo*> memos[] = {
      {25, &form.memIncludeFilter},      {26, &form.memExcludeFilter},
      {29, &form.memContainingText},     {30, &form.memEmailIncludeFilter},
      {31, &form.memEmailExcludeFilter}, {32, &form.memKeywords},
  };
  for (const auto& [line, memo] : memos) {
    // Undoes the CommaText of the writer. A present line replaces the memo's whole content, even
    // when its value is empty.
    if (const auto text = log.Value(line)) memo->SetLines(base::CommaTextFields(*text));
  }
  if (log.Value(28)) form.RadioGroup_TextFilter_Condition.SetItemIndex(log.Number(28).value_or(0));
  if (log.Value(33)) form.CountryChoice().SelectCountry(log.Number(33).value_or(0));
  // No control is set for this one; the value reaches the run only through the result.
  if (const auto intelligent = log.Flag(34)) resume.InteliSpidering = *intelligent;
  return resume;
}

// Must run before ApplyExtractionLog, because loading the stored settings afterwards would
// overwrite the log's values.
void EnterReopenMode(TNewSessionForm& form) {
  // The dialog shows the stored settings first, as at every showing, so that the connection
  // settings are there and the log's values win over the rest.
  LoadStoredSettings(form, form.App().Settings());
  SelectSearchEngineSource(form);
  // Comes after the stored settings are loaded, so no earlier keywords remain if the log has no
  // keyword line.
  form.memKeywords.SetText("");
  // Locking comes last, so nothing the source selection does to these controls can undo it.
  for (ui::Component* control : ReopenLocked(form)) control->SetEnabled(false);
}

void ShowReopenCaption(TNewSessionForm& form) { form.SetCaption("重新打开搜集 - 设置/确认设置"); }

// Selects the source first and then enables the whole list. Keywords and other values stay as
// reopening left them, as only the locks and the caption are reset.
void LeaveReopenMode(TNewSessionForm& form) {
  SelectSearchEngineSource(form);
  for (ui::Component* control : ReopenLocked(form)) control->SetEnabled(true);
  form.SetCaption("新建搜集设置");
}

}  // namespace quarvel::settings
