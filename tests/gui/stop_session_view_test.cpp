// The stop question on real widgets under the offscreen platform.
#include "gui/stop_session_view.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/stop_session_form.h"
#include "base/memory_settings_store.h"
#include "gui/views.h"
#include "gui_fixture.h"
#include "platform/qt_services.h"

namespace quarvel::gui {
namespace {

// Uses local objects in place of a fixture, so their order matters: the application comes first,
// and the form is declared after the services it is built from.
TEST(StopSessionViewTest, ShowsTheTwoChoicesOnTopAndAClickChoosesOne) {
  testing::Application();
  base::MemorySettingsStore store;
  platform::QtServices services{store};
  RegisterViews(services);
  app::TStopSessionForm form{services};
  services.ShowForm(form);
  QWidget* view = services.ViewOf(form);
  ASSERT_NE(view, nullptr);

  EXPECT_EQ(view->windowTitle(), "停止搜集选项");
  EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(view->minimumSize(), view->maximumSize());
  auto* stop = testing::ChildWidget<QRadioButton>(*view, "optStopSession");
  auto* save = testing::ChildWidget<QRadioButton>(*view, "optStopAndSaveSession");
  EXPECT_EQ(stop->text(), "停止搜集");
  EXPECT_EQ(stop->toolTip(), "停止搜集，不保存搜集日志");
  // Stopping with saving is the choice preset, so the click below has to change something.
  EXPECT_TRUE(save->isChecked());
  // The click aims at the round mark at the left edge. The middle of a wide radio button can lie
  // beyond its label, where a click has no effect.
  QTest::mouseClick(stop, Qt::LeftButton, {}, QPoint(6, stop->height() / 2));
  EXPECT_TRUE(stop->isChecked());
  QTest::mouseClick(testing::ChildWidget<QPushButton>(*view, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(form.Choice, app::TStopChoice::Stop);
  EXPECT_EQ(form.GetModalResult(), ui::ModalResult::OK);
  // Released by hand while the form is still alive, since the form is destroyed before services.
  services.ReleaseViews();
}

}  // namespace
}  // namespace quarvel::gui
