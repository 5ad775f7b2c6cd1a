#include "platform/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

#include "platform/event_loop.h"
#include "platform/system_info.h"

namespace quarvel::platform {

namespace {

QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

// The program's texts break lines with CR, CR LF or LF; a message box wants LF.
QString DisplayText(const std::string& text) {
  QString shown = ToQt(text);
  shown.replace("\r\n", "\n");
  shown.replace('\r', '\n');
  return shown;
}

// A folder browser's prompt ("选择用于保存数据的文件夹:") as its window title.
QString DialogTitle(const std::string& prompt) {
  QString title = ToQt(prompt).trimmed();
  while (title.endsWith(':') || title.endsWith(QChar(0xFF1A))) title.chop(1);
  return title.trimmed();
}

// Qt's own dialog (where the desktop offers none) opens with columns that cut the dates off.
// Once it is on screen, the date column gets the width of a date in the locale's short form,
// the name column what the view has left, and the dialog grows where that is too little.
void FitColumnsWhenShown(QFileDialog& dialog) {
  QTimer::singleShot(0, &dialog, [&dialog] {
    auto* view = dialog.findChild<QTreeView*>();
    if (!view || !view->model() || view->model()->columnCount() < 4) return;
    constexpr int NameColumn = 0, SizeColumn = 1, TypeColumn = 2, DateColumn = 3;
    constexpr int MinNameWidth = 240;
    QHeaderView* header = view->header();
    const QFontMetrics metrics(view->font());
    const QString sampleDate = QLocale::system().toString(
        QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
    const int dateWidth = metrics.horizontalAdvance(sampleDate) + 3 * metrics.averageCharWidth();
    int nameWidth = view->viewport()->width() - header->sectionSize(SizeColumn) -
                    header->sectionSize(TypeColumn) - dateWidth;
    if (nameWidth < MinNameWidth) {
      dialog.resize(dialog.width() + MinNameWidth - nameWidth, dialog.height());
      nameWidth = MinNameWidth;
    }
    header->resizeSection(NameColumn, nameWidth);
    header->resizeSection(DateColumn, dateWidth);
  });
}

}  // namespace

QtServices::QtServices(base::SettingsStore& settings) : settings_(settings) {}

QtServices::~QtServices() { ReleaseViews(); }

void QtServices::RegisterView(const std::string& formName, ViewFactory factory) {
  factories_[formName] = std::move(factory);
}

QWidget* QtServices::ViewOf(const ui::Form& form) const {
  const auto it = views_.find(&form);
  return it == views_.end() ? nullptr : it->second.Widget.get();
}

void QtServices::ReleaseViews() {
  // Dialogs are parented to nothing; destroy the later ones first.
  while (!views_.empty()) {
    const auto last = std::prev(views_.end());
    last->second.Form->Destroying.Disconnect(last->second.FormDestroyingId);
    views_.erase(last);
  }
}

QWidget* QtServices::EnsureView(ui::Form& form) {
  if (QWidget* view = ViewOf(form)) return view;
  const auto factory = factories_.find(form.Name());
  if (factory == factories_.end()) {
    qWarning("quarvel: no view registered for form %s", form.Name().c_str());
    return nullptr;
  }
  auto view = factory->second(form);
  QWidget* raw = view.get();
  // A form freed while the program runs (a dialog made for one showing, a closed tool window)
  // takes its view with it. The binder has let go of the form's components by then.
  const std::size_t destroyingId =
      form.Destroying.Connect([this, &form] { views_.erase(&form); });
  views_[&form] = {std::move(view), &form, destroyingId};
  return raw;
}

void QtServices::ShowView(ui::Form& form, QWidget& view) {
  // OnShow runs before the window appears, so that what it sets is painted at once.
  form.DoShow();
  switch (form.GetWindowState()) {
    case ui::WindowState::Maximized: view.showMaximized(); break;
    case ui::WindowState::Minimized: view.showMinimized(); break;
    case ui::WindowState::Normal: view.show(); break;
  }
  view.raise();
  view.activateWindow();
}

void QtServices::ShowForm(ui::Form& form) {
  QWidget* view = EnsureView(form);
  if (!view) {
    form.DoShow();
    return;
  }
  ShowView(form, *view);
}

ui::ModalResult QtServices::ShowModal(ui::Form& form) {
  QWidget* view = EnsureView(form);
  if (!view) return ui::ModalResult::Cancel;
  QEventLoop loop;
  const auto closedId = form.Closed.Connect([&loop] { loop.quit(); });
  view->setWindowModality(Qt::ApplicationModal);
  ShowView(form, *view);
  if (form.GetModalResult() == ui::ModalResult::None && form.Visible()) loop.exec();
  form.Closed.Disconnect(closedId);
  view->hide();
  form.SetVisible(false);
  return form.GetModalResult();
}

unsigned QtServices::WorkerThreads() { return MachineThreads(); }

void QtServices::Post(std::function<void()> task) { PostToEventLoop(std::move(task)); }

void QtServices::ProcessMessages() { QCoreApplication::processEvents(); }

ui::MsgAnswer QtServices::MessageBox(const std::string& text, ui::MsgKind kind,
                                     ui::MsgButtons buttons) {
  QMessageBox::Icon icon = QMessageBox::Information;
  switch (kind) {
    case ui::MsgKind::Warning: icon = QMessageBox::Warning; break;
    case ui::MsgKind::Error: icon = QMessageBox::Critical; break;
    case ui::MsgKind::Information: icon = QMessageBox::Information; break;
    case ui::MsgKind::Confirmation: icon = QMessageBox::Question; break;
  }
  const auto qtButtons = buttons == ui::MsgButtons::YesNo
                             ? QMessageBox::Yes | QMessageBox::No
                             : QMessageBox::StandardButtons(QMessageBox::Ok);
  QMessageBox box(icon, QGuiApplication::applicationDisplayName(), DisplayText(text), qtButtons,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  const int answer = box.exec();
  if (buttons == ui::MsgButtons::OK) return ui::MsgAnswer::OK;
  return answer == QMessageBox::Yes ? ui::MsgAnswer::Yes : ui::MsgAnswer::No;
}

void QtServices::PushWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
void QtServices::PopWaitCursor() { QGuiApplication::restoreOverrideCursor(); }

void QtServices::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQt(text));
}

std::string QtServices::ClipboardText() { return FromQt(QGuiApplication::clipboard()->text()); }

bool QtServices::ShellOpen(const std::string& target) {
  const QString text = ToQt(target);
  // A local path opens in the file manager or its document's program; anything else is an
  // address for the browser. The target is passed as one URL, never as a command line.
  const QUrl url = QFileInfo::exists(text) ? QUrl::fromLocalFile(text) : QUrl::fromUserInput(text);
  return QDesktopServices::openUrl(url);
}

std::optional<std::string> QtServices::BrowseForFolder(const std::string& caption,
                                                       const std::string& startFolder) {
  QFileDialog dialog(QApplication::activeWindow(), DialogTitle(caption), ToQt(startFolder));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  FitColumnsWhenShown(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FromQt(dialog.selectedFiles().front());
}

QString QtServices::QtNameFilters(const std::string& filter) {
  const QStringList parts = ToQt(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // Qt reads the patterns from the last parentheses of the entry; a description that shows
    // them already is left as it is.
    const QString shown = " (" + patterns + ")";
    filters << (parts[i].endsWith(shown) ? parts[i] : parts[i] + shown);
  }
  return filters.join(";;");
}

std::optional<std::string> QtServices::RunFileDialog(ui::FileDialogRequest& request, bool save) {
  QFileDialog dialog(QApplication::activeWindow(), ToQt(request.Title), ToQt(request.InitialDir));
  const QStringList filters = QtNameFilters(request.Filter).split(";;", Qt::SkipEmptyParts);
  dialog.setNameFilters(filters);
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size()) {
    dialog.selectNameFilter(filters[request.FilterIndex - 1]);
  }
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save || !request.MustExist ? QFileDialog::AnyFile
                                                : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
  if (!request.DefaultExt.empty()) dialog.setDefaultSuffix(ToQt(request.DefaultExt));
  if (!request.FileName.empty()) dialog.selectFile(ToQt(request.FileName));
  FitColumnsWhenShown(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  request.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return FromQt(dialog.selectedFiles().front());
}

std::optional<std::string> QtServices::OpenFileName(const ui::FileDialogRequest& request) {
  ui::FileDialogRequest copy = request;
  return RunFileDialog(copy, false);
}

std::optional<std::string> QtServices::SaveFileName(ui::FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

std::uint32_t QtServices::TickCount() { return BootTickCount(); }
std::chrono::steady_clock::time_point QtServices::Now() { return std::chrono::steady_clock::now(); }
std::chrono::system_clock::time_point QtServices::WallClock() {
  return std::chrono::system_clock::now();
}
std::string QtServices::ProgramFolder() { return platform::ProgramFolders().Program; }
std::string QtServices::UserProgramFolder() { return platform::ProgramFolders().User; }

ui::FontInfo QtServices::SystemFont() {
  const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  return {FromQt(font.family()), font.pointSize() > 0 ? font.pointSize() : 9};
}

bool QtServices::FontInstalled(const std::string& name) {
  return QFontDatabase::hasFamily(ToQt(name));
}

ui::ScreenArea QtServices::WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect area = screen->availableGeometry();
  return {area.left(), area.top(), area.width(), area.height()};
}

}  // namespace quarvel::platform
