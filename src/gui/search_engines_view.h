#pragma once
// The search engine dialog's view: the Designer layout bound to the pure TSearchEnginesForm.

#include <QDialog>
#include <memory>

#include "gui/binder.h"

namespace Ui {
class SearchEnginesView;
}

namespace quarvel::settings {
class TSearchEnginesForm;
}

namespace quarvel::gui {

class SearchEnginesView : public QDialog {
 public:
  explicit SearchEnginesView(settings::TSearchEnginesForm& form);
  ~SearchEnginesView() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  settings::TSearchEnginesForm& form_;
  std::unique_ptr<Ui::SearchEnginesView> ui_;
  std::unique_ptr<Binder> binder_;
};

}  // namespace quarvel::gui
