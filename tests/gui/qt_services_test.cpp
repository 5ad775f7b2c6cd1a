// The windowed services: modal showing of a pure form through its registered view.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "base/memory_settings_store.h"
#include "gui/binder.h"
#include "gui_fixture.h"
#include "platform/qt_services.h"
#include "ui/controls.h"

namespace quarvel::gui::testing {
namespace {

// A dialog view: one button, bound by name.
class DialogView : public QDialog {
 public:
  // The binder is made last because it looks for widgets by object name, so btnOK must already be
  // named and a child of the dialog.
  explicit DialogView(ui::Form& form) {
    auto* layout = new QVBoxLayout(this);
    auto* ok = new QPushButton(this);
    ok->setObjectName("btnOK");
    layout->addWidget(ok);
    binder_ = std::make_unique<Binder>(form, *this);
  }
  // The binder goes while the button still exists; the child widgets are deleted later, by the
  // base class destructor.
  ~DialogView() override { binder_.reset(); }

 private:
  std::unique_ptr<Binder> binder_;
};

class QtServicesTest : public ::testing::Test {
 protected:
  QtServicesTest() {
    // The factory is filed under the same name the form below is constructed with; that name is
    // the link between the two.
    services.RegisterView("TAskForm", [](ui::Form& form) -> std::unique_ptr<QWidget> {
      return std::make_unique<DialogView>(form);
    });
    // Caption and handler are set before any view exists, so the view has to take them over when
    // it is built.
    ok.SetCaption("确定");
    ok.OnClick = [this] { form.SetModalResult(ui::ModalResult::OK); };
  }
  // The views are released in the destructor's body, before the members form and ok are destroyed.
  ~QtServicesTest() override { services.ReleaseViews(); }

  // Plays the user once the dialog is up.
  void WhenShown(std::function<void(QWidget& view)> act) {
    // Call this before ShowModal, which blocks: the zero timer waits for an event loop and so
    // fires inside the modal one. act is captured by value because the call has returned by then.
    QTimer::singleShot(0, [this, act] {
      QWidget* view = services.ViewOf(form);
      ASSERT_NE(view, nullptr);
      ASSERT_TRUE(view->isVisible());
      act(*view);
    });
  }

  ApplicationFirst application;
  base::MemorySettingsStore store;
  platform::QtServices services{store};
  ui::Form form{services, "TAskForm"};
  ui::Button ok{&form, "btnOK"};
};

TEST_F(QtServicesTest, ModalFormAnswersWhatItsButtonSets) {
  WhenShown([](QWidget& view) {
    QTest::mouseClick(view.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  EXPECT_EQ(form.ShowModal(), ui::ModalResult::OK);
  // The view is only hidden after the answer, so it can still be looked up and read.
  EXPECT_FALSE(services.ViewOf(form)->isVisible());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(services.ViewOf(form)->findChild<QPushButton*>("btnOK")->text(),
            QString::fromUtf8("确定"));
}

TEST_F(QtServicesTest, EscapeCancelsAndTheViewIsReused) {
  WhenShown([](QWidget& view) { QTest::keyClick(&view, Qt::Key_Escape); });
  EXPECT_EQ(form.ShowModal(), ui::ModalResult::Cancel);
  QWidget* first = services.ViewOf(form);
  // Closing the window is the second way out without a button, and it has to answer Cancel just as
  // Escape does.
  WhenShown([](QWidget& view) { view.close(); });
  EXPECT_EQ(form.ShowModal(), ui::ModalResult::Cancel);
  EXPECT_EQ(services.ViewOf(form), first);
}

TEST(QtServicesFilters, VclFiltersBecomeQtNameFilters) {
  // Labels and patterns alternate between the bars. A label that already ends in its pattern is
  // kept as it is, and ";;" joins the entries.
  EXPECT_EQ(platform::QtServices::QtNameFilters("搜集日志文件 (*.log)|*.log|所有文件 (*.*)|*.*"),
            QString::fromUtf8("搜集日志文件 (*.log);;所有文件 (*.*)"));
  // Here the brackets in the first label hold no pattern, so "(*.txt *.csv)" is added after it,
  // with the semicolon turned into the space Qt expects.
  EXPECT_EQ(platform::QtServices::QtNameFilters("文本文件 (CSV 格式)|*.txt;*.csv|所有文件|*.*"),
            QString::fromUtf8("文本文件 (CSV 格式) (*.txt *.csv);;所有文件 (*.*)"));
}

}  // namespace
}  // namespace quarvel::gui::testing
