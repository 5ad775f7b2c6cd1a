#include "output/save_results.h"

#include <filesystem>
#include <system_error>

#include "base/registry.h"
#include "base/text_file_writer.h"
#include "output/atomic_files.h"
#include "output/excel_save.h"
#include "output/html_report.h"
#include "output/text_save.h"

namespace quarvel::output {
namespace {

namespace fs = std::filesystem;
using base::TTextFileWriter;

// symlink_status does not follow links, so a link whose target is missing still counts as an
// existing file.
bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

void Warn(ui::Services& app, const std::string& text) {
  app.MessageBox(text, ui::MsgKind::Warning, ui::MsgButtons::OK);
}

bool ConfirmReplace(ui::Services& app, const std::string& fileName) {
  return app.MessageBox("文件:“" + fileName + "”已存在!" + "\r\r" + "替换已存在的文件吗?",
                        ui::MsgKind::Confirmation, ui::MsgButtons::YesNo) == ui::MsgAnswer::Yes;
}

// A workbook or report replaces an existing file only after the user agreed. The old file is
// not deleted first: ReplaceFile puts the new one in its place only once it is whole, so that a
// save that fails (a full disk) leaves the old file as it was.
bool MayReplace(ui::Services& app, const std::string& fileName) {
  return !Exists(fileName) || ConfirmReplace(app, fileName);
}

// Copies captions and rows out of the window, so the job no longer depends on the list view.
// Columns and Captions are filled in the same step and stay parallel, which the writers rely on to
// put each caption over its cells.
TSaveJob JobOf(const TSaveResultsForm& form, const ui::ListView& list) {
  TSaveJob job;
  job.Source = form.SourceIndex();
  for (std::size_t column : form.TickedColumns()) {
    // A ticked number beyond the list's columns is skipped, as reading its caption would run past
    // the end.
    if (column >= list.Columns().size()) continue;
    job.Columns.push_back(column);
    job.Captions.push_back(list.Columns()[column].Caption);
  }
  // "Selected rows only" counts only when something is selected; with no selection all rows are
  // saved instead of an empty file.
  const bool selectedOnly = form.SelectedRowsOnly() && list.SelCount() > 0;
  for (const ui::ListItem& item : list.Items()) {
    if (!selectedOnly || item.Selected) job.Rows.push_back(item);
  }
  return job;
}

// The progress bar, the status text and the hourglass while the write runs; the display is
// restored however the write ends.
void WithProgress(ui::Services& app, TSaveDisplay display, TSaveJob& job,
                  const std::function<void()>& write) {
  ui::ProgressBar& bar = display.ProgressBar1;
  // One step per row: with 3 rows the range is 0 to 3, and each RowWritten call moves the bar by
  // one.
  bar.SetRange(0, static_cast<std::int64_t>(job.Rows.size()));
  bar.SetPosition(0);
  bar.SetVisible(true);
  display.lblStatus.SetCaption("正在保存");
  display.lblStatus.SetVisible(true);
  app.PushWaitCursor();
  app.ProcessMessages();
  // Set on the caller's job, which the write function uses by reference; a copy made before this
  // call would not move the bar.
  job.RowWritten = [&bar] { bar.SetPosition(bar.Position() + 1); };
  const auto restore = [&] {
    app.PopWaitCursor();
    bar.SetVisible(false);
    bar.SetPosition(0);
    display.lblStatus.SetCaption("");
    display.lblStatus.SetVisible(false);
    app.ProcessMessages();
  };
  try {
    write();
  } catch (...) {
    restore();
    // Passed on after the display is restored, so the caller still learns that the save failed.
    throw;
  }
  restore();
}

// An empty setting, or one that is not a string, gives the built-in page, so the report's closing
// link has a target.
std::string ReportHomePage(const base::SettingsStore& store) {
  try {
    const std::string page = base::RegReadString(store, base::SettingsKey, "ReportHomePage");
    if (!page.empty()) return page;
  } catch (const base::ERegistryException&) {
    // A value of another type: the default page.
  }
  return DefaultReportHomePage;
}

bool SaveInactiveSites(const TSaveResultsForm& form, const std::string& fileName) {
  ui::WaitCursor wait(form.App());
  ReplaceFile(fileName, [&form](const std::string& name) {
    TTextFileWriter file(name, TTextFileWriter::TMode::Create);
    for (const std::string& site : form.InactiveSites().Items()) file.WriteLine(site);
    file.Close();
  });
  return true;
}

bool SaveListAsExcel(const TSaveResultsForm& form, const ui::ListView& list,
                     const std::string& fileName, TSaveDisplay display) {
  if (!MayReplace(form.App(), fileName)) return false;
  TSaveJob job = JobOf(form, list);
  WithProgress(form.App(), display, job, [&] {
    ReplaceFile(fileName, [&](const std::string& name) {
      const auto writer = MakeWorkbookWriter(fileName);
      WriteWorkbook(*writer, name, job);
    });
  });
  return true;
}

bool SaveListAsHTML(const TSaveResultsForm& form, const ui::ListView& list,
                    const std::string& fileName, TSaveDisplay display) {
  if (!MayReplace(form.App(), fileName)) return false;
  TSaveJob job = JobOf(form, list);
  const std::string homePage = ReportHomePage(form.App().Settings());
  WithProgress(form.App(), display, job, [&] {
    ReplaceFile(fileName, [&](const std::string& name) {
      TTextFileWriter file(name, TTextFileWriter::TMode::Create);
      WriteHtmlReport(file, job, homePage);
      file.Close();
    });
  });
  return true;
}

bool SaveListAsText(const TSaveResultsForm& form, const ui::ListView& list,
                    const std::string& fileName, TSaveDisplay display) {
  const bool exists = Exists(fileName);
  const bool append = form.chkAppendToFile.Checked();
  if (exists && !append && !ConfirmReplace(form.App(), fileName)) return false;
  const TDelimiterForm delimiter = DelimiterForm(form.RadioGroup1.ItemIndex(), form.txtOtherChar.Text());
  TSaveJob job = JobOf(form, list);
  const auto write = [&](const std::string& name, TTextFileWriter::TMode mode) {
    TTextFileWriter file(name, mode);
    WriteDelimitedText(file, job, delimiter);
    file.Close();
  };
  WithProgress(form.App(), display, job, [&] {
    if (append && exists) {
      // Rows added to the end leave what the file held before.
      write(fileName, TTextFileWriter::TMode::Append);
    } else {
      ReplaceFile(fileName, [&](const std::string& name) { write(name, TTextFileWriter::TMode::Create); });
    }
  });
  return true;
}

}  // namespace

bool SaveResults(const TSaveResultsForm& form, TSaveDisplay display) {
  ui::Services& app = form.App();
  const std::string fileName = form.txtFileName.Text();
  // The name is checked before the folder, so that an empty entry does not lead to a folder being
  // created.
  if (!HasFileNamePart(fileName)) {
    Warn(app, "未输入文件名称!");
    return false;
  }
  const std::string folder = FolderOf(fileName);
  if (!ForceFolder(folder)) {
    Warn(app, "无法创建文件夹:\r" + folder + "\r\r" + "保存文件到其他文件夹。");
    return false;
  }
  const ui::ListView* list = form.SourceList();
  // Without a source list view the inactive sites are meant, and the file's extension plays no
  // part.
  if (!list) return SaveInactiveSites(form, fileName);
  const std::string extension = LowerExtension(fileName);
  if (extension == ".xls" || extension == ".xlsx") {
    return SaveListAsExcel(form, *list, fileName, display);
  }
  if (extension == ".htm" || extension == ".html") {
    return SaveListAsHTML(form, *list, fileName, display);
  }
  // Any other extension, or none at all, gives delimited text.
  return SaveListAsText(form, *list, fileName, display);
}

}  // namespace quarvel::output
