// The filter window's long operations on its lists: import from the main window, load and save
// of list files, the filter run and the copy back. Each shows its progress, can be cancelled
// after any row, and repaints its lists once, at its end.
#include <initializer_list>
#include <vector>

#include "base/comma_text.h"
#include "base/finally.h"
#include "base/string_file_stream.h"
#include "filter/email_filter.h"
#include "filter/email_filter_main.h"
#include "filter/list_file.h"

namespace quarvel::filter {
namespace {

// Holds back the repainting of lists for the time of an operation.
class TListsUpdating {
 public:
  explicit TListsUpdating(std::initializer_list<ui::ListView*> lists) : lists_(lists) {
    for (ui::ListView* list : lists_) list->BeginUpdate();
  }
  ~TListsUpdating() {
    for (ui::ListView* list : lists_) list->EndUpdate();
  }
  TListsUpdating(const TListsUpdating&) = delete;
  TListsUpdating& operator=(const TListsUpdating&) = delete;

 private:
  std::vector<ui::ListView*> lists_;
};

TListRow RowOf(const ui::ListItem& item) { return {item.Caption, item.Column(1), item.Column(2)}; }

void AddRow(ui::ListView& list, const ui::ListItem& item) {
  list.Add(item.Caption, {item.Column(1), item.Column(2)});
}

}  // namespace

void TFrmEmailFilterMain::ImportMainList() {
  App().ProcessMessages();
  LvwInput.Clear();
  const ui::WaitCursor wait(App());
  // The main list may lose rows while messages are processed (its own commands still work).
  const std::size_t rows = main_.List.Count();
  BeginProgress(static_cast<std::int64_t>(rows));
  const base::TFinally end([this] { EndOperation(); });
  const TListsUpdating updating{&LvwInput};
  for (std::size_t i = 0; i < rows && i < main_.List.Count(); ++i) {
    AddRow(LvwInput, main_.List.Item(i));
    SetProgress(static_cast<std::int64_t>(i));
    CheckCancel();
  }
}

void TFrmEmailFilterMain::LoadListFile(const std::string& fileName) {
  BeginProgress(100);
  const base::TFinally end([this] {
    PgcList.SetActivePage(&TbsInput);
    EndOperation();
  });
  LvwInput.Clear();
  const TListsUpdating updating{&LvwInput};
  ReadListFile(fileName, [this](std::optional<TListRow> row, int percentDone) {
    if (row) LvwInput.Add(std::move(row->Address), {std::move(row->URL), std::move(row->Title)});
    SetProgress(percentDone);
    CheckCancel();
  });
}

void TFrmEmailFilterMain::RunFilter() {
  BeginProgress(static_cast<std::int64_t>(LvwInput.Count()));
  const base::TFinally end([this] { EndOperation(); });
  LvwFiltered.Clear();
  LvwSkipped.Clear();
  TEmailFilter filter(Options, LvwInput.Count());
  // However the run ends, the rows sorted so far are in the two lists.
  const base::TFinally publish([this, &filter] {
    run_ = nullptr;
    const TListsUpdating updating{&LvwFiltered, &LvwSkipped};
    for (TListRow& row : filter.TakeKept()) {
      LvwFiltered.Add(std::move(row.Address), {std::move(row.URL), std::move(row.Title)});
    }
    for (TSkippedRow& skipped : filter.TakeSkipped()) {
      TListRow& row = skipped.Row;
      LvwSkipped.Add(std::move(row.Address),
                     {std::move(row.URL), std::move(row.Title), std::move(skipped.Reason)});
    }
  });
  run_ = &filter;
  for (std::size_t i = 0; i < LvwInput.Count(); ++i) {
    filter.Filter(RowOf(LvwInput.Item(i)));
    SetProgress(static_cast<std::int64_t>(i));
    CheckCancel();
  }
}

void TFrmEmailFilterMain::CopyBackToMain() {
  if (main_.List.Count() > 0 &&
      App().MessageBox("该操作将会删除主窗口中现有的 Email - Email 列表。\r\n你想要继续吗?",
                       ui::MsgKind::Confirmation, ui::MsgButtons::YesNo) != ui::MsgAnswer::Yes) {
    return;
  }
  main_.List.Clear();
  main_.CountChanged();
  {
    BeginProgress(static_cast<std::int64_t>(LvwFiltered.Count()));
    // The main window's count shows what arrived, also after a cancel.
    const base::TFinally end([this] {
      EndOperation();
      main_.CountChanged();
    });
    const TListsUpdating updating{&main_.List};
    for (std::size_t i = 0; i < LvwFiltered.Count(); ++i) {
      AddRow(main_.List, LvwFiltered.Item(i));
      SetProgress(static_cast<std::int64_t>(i));
      CheckCancel();
    }
  }
  SetWindowState(ui::WindowState::Minimized);
}

void TFrmEmailFilterMain::SaveListFile(const std::string& fileName, const ui::ListView& list) {
  const ui::WaitCursor wait(App());
  base::TStringFileStream file(fileName, base::TFileMode::Create);
  std::vector<std::string> fields(list.Columns().size());
  for (const ui::ListItem& item : list.Items()) {
    for (std::size_t column = 0; column < fields.size(); ++column) {
      fields[column] = item.Column(column);
    }
    file.WriteLine(base::CommaText(fields));
  }
  file.Flush();
}

}  // namespace quarvel::filter
