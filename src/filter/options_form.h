#pragma once
// TFrmOptions ("Email 过滤选项"): the dialog in which the filter rules are set. Each rule's
// check box enables the list it works with; the mail-service and preference rules only mean
// something with one address per domain, so they are enabled with it.

#include "filter/options.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace quarvel::filter {

class TFrmOptions : public ui::Form {
 public:
  explicit TFrmOptions(ui::Services& services);

  // Shows a dialog on the options modally. OK copies the controls into the options and gives
  // true; Cancel leaves them as they were.
  static bool Execute(ui::Services& services, TOptions& options);

  void ApplyControlRule();

  // Left column: duplicates, domains, mail services.
  ui::CheckBox CbxRemoveDuplicates{this, "CbxRemoveDuplicates"};
  ui::CheckBox CbxNoDuplicateDomains{this, "CbxNoDuplicateDomains"};
  ui::CheckBox CbxExceptMailServices{this, "CbxExceptMailServices"};
  ui::Memo EdtMailServices{this, "EdtMailServices"};
  ui::CheckBox CbxPreferences{this, "CbxPreferences"};
  ui::Memo EdtPreferences{this, "EdtPreferences"};
  ui::CheckBox CbxRemoveDomains{this, "CbxRemoveDomains"};
  ui::Memo EdtRemoveDomains{this, "EdtRemoveDomains"};
  // Right column: page hosts and words.
  ui::CheckBox CbxNoDuplicateURLDomains{this, "CbxNoDuplicateURLDomains"};
  ui::CheckBox CbxMatchEmailAndDomain{this, "CbxMatchEmailAndDomain"};
  ui::CheckBox CbxRemoveWords{this, "CbxRemoveWords"};
  ui::Memo EdtRemoveWords{this, "EdtRemoveWords"};
  ui::CheckBox CbxIncludeWords{this, "CbxIncludeWords"};
  ui::Memo EdtIncludeWords{this, "EdtIncludeWords"};
  ui::CheckBox CbxTitleIncludeWords{this, "CbxTitleIncludeWords"};
  ui::Memo EdtTitleIncludeWords{this, "EdtTitleIncludeWords"};

  ui::Button BitBtn1{this, "BitBtn1"};
  ui::Button BitBtn2{this, "BitBtn2"};
  ui::Button BitBtn3{this, "BitBtn3"};

 private:
  void ShowOptions(const TOptions& options);
  void TakeOptions(TOptions& options) const;
};

}  // namespace quarvel::filter
