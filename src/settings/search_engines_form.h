#pragma once
// TSearchEnginesForm: the dialog in which the user picks the country whose search engines a
// search run asks, and enables, adds or deletes engines. Created once at program start and kept
// for the program's life; a run uses the list as it stands in the dialog when the run starts
// (Engines()), saved or not. "确定" saves the list into the country's file and into
// "EngineList.txt"; closing otherwise saves it only when an engine was added or deleted.

#include <string>
#include <vector>

#include "settings/engine_files.h"
#include "settings/search_country.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/services.h"
#include "ui/signal.h"

namespace quarvel::settings {

// The dialog holds at most this many engines.
inline constexpr std::size_t MaxEngines = 2000;

class TSearchEnginesForm : public ui::Form, public TSearchCountryChoice {
 public:
  explicit TSearchEnginesForm(ui::Services& services);

  ui::Label lblHeading{this, "lblHeading"};
  ui::RadioGroup RadioGroup_Country{this, "RadioGroup_Country"};
  ui::ListView ListView_Engines{this, "ListView_Engines"};
  ui::Label lblCheckHint{this, "lblCheckHint"};
  ui::Label lblEngineName{this, "lblEngineName"};
  ui::Edit txtEngineName{this, "txtEngineName"};
  ui::Label lblEngineURL{this, "lblEngineURL"};
  ui::Edit txtEngineURL{this, "txtEngineURL"};
  ui::Button btnAddEngine{this, "btnAddEngine"};
  ui::Button btnDeleteEngine{this, "btnDeleteEngine"};
  ui::Button btnSelectAll{this, "btnSelectAll"};
  ui::Button btnDeselectAll{this, "btnDeselectAll"};
  ui::Button btnOK{this, "btnOK"};
  ui::Button btnCancel{this, "btnCancel"};

  // Clears the list and appends the accepted rows of the country's file in file order.
  void LoadCountryEngines(int countryIndex);
  // Writes the list to "EngineList.txt" and to the country's file, and closes the dialog (a
  // write that fails is reported and keeps it open).
  void SaveEngines();
  void UpdateCaption();

  // The showing steps; runs as OnShow.
  void FormShow();
  void RadioGroup_CountryClick();
  void ListView_EnginesSelectItem();
  void btnAddEngineClick();
  void btnDeleteEngineClick();
  void btnSelectAllClick();
  void btnDeselectAllClick();

  // An engine was added or deleted since the dialog was shown or the list was saved.
  bool Modified() const { return modified_; }
  // The list in its current order.
  std::vector<TSearchEngine> Engines() const;
  // Puts these rows in place of the list (a run's list given from outside the dialog); the
  // files stay as they are.
  void UseEngines(const std::vector<TSearchEngine>& engines);

  // TSearchCountryChoice: the chosen country of the radio group.
  int CountryIndex() const override { return RadioGroup_Country.ItemIndex(); }
  void SelectCountry(int index) override { RadioGroup_Country.SetItemIndex(index); }
  std::string CountryName() const override;

  // The list was saved ("选定的国家: " goes into the engine button's hint).
  ui::Signal<> EnginesSaved;

 private:
  void CreateComponents();
  void AppendEngine(const TSearchEngine& engine);
  bool WriteEngineFiles();
  void SetAllChecked(bool checked);
  bool modified_ = false;
};

}  // namespace quarvel::settings
