// The search engine dialog on real widgets under the offscreen platform, with the engine files
// of the build's program folder (nothing is saved).
#include "gui/search_engines_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "base/memory_settings_store.h"
#include "gui/views.h"
#include "gui_fixture.h"
#include "platform/qt_services.h"
#include "settings/engine_files.h"
#include "settings/search_engines_form.h"

namespace quarvel::gui {
namespace {

// Checks the country choice and the engine table against the form and against the same engine
// files the program reads.
class SearchEnginesViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterViews(services);
    services.ShowForm(form);
    view = services.ViewOf(form);
    ASSERT_NE(view, nullptr);
    // The table is looked up once and kept as a plain pointer; it belongs to view and is gone
    // after ReleaseViews.
    list = testing::ChildWidget<QTableView>(*view, "ListView_Engines");
    ASSERT_NE(list, nullptr);
  }
  void TearDown() override {
    form.SetModalResult(ui::ModalResult::Cancel);
    services.ReleaseViews();
  }
  // Reads a country's file afresh and counts its engines, so the expected numbers follow the files
  // when engines are added or removed.
  std::size_t Rows(int country) {
    return settings::LoadEngineFile(services.ProgramFileToRead(settings::CountryFileName(country)))
        .size();
  }

  testing::ApplicationFirst application;
  base::MemorySettingsStore store;
  platform::QtServices services{store};
  // Built after services, which it uses, and destroyed before it; its view is already released in
  // TearDown.
  settings::TSearchEnginesForm form{services};
  QWidget* view = nullptr;
  QTableView* list = nullptr;
};

TEST_F(SearchEnginesViewTest, CountriesInTwoColumnsAndTheEnginesWithTheirCheckBoxes) {
  auto* countries = testing::ChildWidget<QGroupBox>(*view, "RadioGroup_Country");
  ASSERT_NE(countries, nullptr);
  // The 44 countries fill two columns of 22 rows, which the grid's counts below confirm.
  EXPECT_EQ(countries->findChildren<QRadioButton*>().size(), 44);
  auto* grid = qobject_cast<QGridLayout*>(countries->layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->columnCount(), 2);
  EXPECT_EQ(grid->rowCount(), 22);

  QAbstractItemModel* model = list->model();
  // The cast is needed because Qt counts rows as int and Rows gives a size_t.
  ASSERT_EQ(static_cast<std::size_t>(model->rowCount()), Rows(0));
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "引擎");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "URL");
  EXPECT_EQ(list->horizontalHeader()->sectionSize(0), 150);
  EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);
  EXPECT_EQ(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(view->windowTitle().toStdString(), form.Caption());
}

TEST_F(SearchEnginesViewTest, ATickedBoxAndAChosenCountryReachTheForm) {
  QAbstractItemModel* model = list->model();
  // Writing the check state through the model is what a click on the box does; the form's own
  // engine entry must change with it.
  model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_FALSE(form.Engines()[0].Enabled);
  // The title counts the enabled engines. All of country 0 start enabled, so one unticked box
  // gives one less than the number of rows: of 12 engines it would name 11.
  EXPECT_NE(view->windowTitle().toStdString().find("已启用: " + std::to_string(Rows(0) - 1)),
            std::string::npos);
  // Ticking a box is not counted as an edit of the engine list.
  EXPECT_FALSE(form.Modified());

  // ClearAndSelect drops any earlier selection and Rows widens it to the whole line, so exactly
  // the second engine is chosen and its name fills the edit.
  list->selectionModel()->select(model->index(1, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_EQ(testing::ChildWidget<QLineEdit>(*view, "txtEngineName")->text().toStdString(),
            form.Engines()[1].Name);

  auto* countries = testing::ChildWidget<QGroupBox>(*view, "RadioGroup_Country");
  // The buttons are found in the order of the countries, so position 9 is also the CountryIndex
  // expected below.
  QRadioButton* china = countries->findChildren<QRadioButton*>()[9];
  EXPECT_EQ(china->text(), "中国");
  china->click();
  EXPECT_EQ(form.CountryIndex(), 9);
  // The table is refilled through the event loop, so the new row count is waited for before its
  // first cell is read.
  EXPECT_TRUE(testing::ProcessUntil(
      [&] { return static_cast<std::size_t>(model->rowCount()) == Rows(9); }));
  EXPECT_EQ(model->data(model->index(0, 0)).toString(), "Baidu");
}

}  // namespace
}  // namespace quarvel::gui
