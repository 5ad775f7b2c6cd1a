/*
 * Lets the user edit the filter options in a modal dialog. The options are copied into the
 * controls before the dialog shows and copied back only after OK, so the caller's object stays
 * untouched while the user is editing. Two tables pair options with controls, and the copying in
 * both directions runs through them. The enabling of controls is worked out again from the ticks
 * when the dialog shows and after a click on a box that governs others.
 */
#include "filter/options_form.h"

#include <memory>
#include <utility>

#include "ui/help.h"
#include "ui/services.h"

namespace quarvel::filter {
namespace {

// Each option beside the control that shows it.
const std::pair<ui::CheckBox TFrmOptions::*, bool TOptions::*> FlagControls[] = {
    {&TFrmOptions::CbxRemoveDuplicates, &TOptions::RemoveDuplicates},
    {&TFrmOptions::CbxNoDuplicateDomains, &TOptions::NoDuplicateDomains},
    {&TFrmOptions::CbxExceptMailServices, &TOptions::ExceptMailServices},
    {&TFrmOptions::CbxPreferences, &TOptions::Preference},
    {&TFrmOptions::CbxRemoveDomains, &TOptions::RemoveDomains},
    {&TFrmOptions::CbxNoDuplicateURLDomains, &TOptions::NoDuplicateURLDomains},
    {&TFrmOptions::CbxMatchEmailAndDomain, &TOptions::MatchEmailAndDomain},
    {&TFrmOptions::CbxRemoveWords, &TOptions::RemoveWords},
    {&TFrmOptions::CbxIncludeWords, &TOptions::IncludeWords},
    {&TFrmOptions::CbxTitleIncludeWords, &TOptions::TitleIncludeWords},
};

// Each list, the multi-line text that shows it, and the check box that enables the text.
struct TListControl {
  // These are member pointers, not addresses of controls, so one constant table serves whichever
  // dialog and options object they are applied to.
  ui::Memo TFrmOptions::*Text;
  std::vector<std::string> TOptions::*List;
  ui::CheckBox TFrmOptions::*Enabler;
};
// A list added here is shown, taken back and enabled with its box, but a new enabling box also
// needs the OnClick set in the constructor.
const TListControl ListControls[] = {
    {&TFrmOptions::EdtMailServices, &TOptions::MailServicesList,
     &TFrmOptions::CbxExceptMailServices},
    {&TFrmOptions::EdtPreferences, &TOptions::PreferencesList, &TFrmOptions::CbxPreferences},
    {&TFrmOptions::EdtRemoveDomains, &TOptions::RemoveDomainsList, &TFrmOptions::CbxRemoveDomains},
    {&TFrmOptions::EdtRemoveWords, &TOptions::RemoveWordsList, &TFrmOptions::CbxRemoveWords},
    {&TFrmOptions::EdtIncludeWords, &TOptions::IncludeWordsList, &TFrmOptions::CbxIncludeWords},
    {&TFrmOptions::EdtTitleIncludeWords, &TOptions::TitleIncludeWordsList,
     &TFrmOptions::CbxTitleIncludeWords},
};

}  // namespace

TFrmOptions::TFrmOptions(ui::Services& services) : ui::Form(services, "FrmOptions") {
  SetCaption("Email 过滤选项");
  SetPosition(ui::FormPosition::ScreenCenter);
  CbxRemoveDuplicates.SetCaption("移除重复的 Email");
  CbxNoDuplicateDomains.SetCaption("禁止重复的域");
  CbxExceptMailServices.SetCaption("拒绝下列邮件服务商:");
  CbxPreferences.SetCaption("优先选择:");
  CbxRemoveDomains.SetCaption("移除位于下列域中的地址:");
  CbxNoDuplicateURLDomains.SetCaption("禁止重复的 URL 域");
  CbxMatchEmailAndDomain.SetCaption("每一个 Eail 都必须匹配 URL 域");
  CbxRemoveWords.SetCaption("移除包含下列单词的地址: ");
  CbxIncludeWords.SetCaption("仅包含在地址中包含下列单词的地址:");
  CbxTitleIncludeWords.SetCaption("仅包含页面标题包含下列单词的地址:");
  BitBtn1.SetCaption("确定");
  BitBtn1.SetGlyph("dialog-ok");
  BitBtn2.SetCaption("取消");
  BitBtn2.SetGlyph("dialog-cancel");
  BitBtn3.SetCaption("帮助");
  BitBtn3.SetGlyph("help-contents");

  // Execute has set the ticks before the dialog shows, so the enabled states can be worked out
  // from them here.
  OnShow = [this] {
    Centre();
    FocusControl(CbxRemoveDuplicates);
    ApplyControlRule();
  };
  // The three boxes left out, for duplicate addresses, duplicate URL domains and matching domains,
  // enable nothing else.
  for (ui::CheckBox* rule :
       {&CbxNoDuplicateDomains, &CbxExceptMailServices, &CbxPreferences, &CbxRemoveDomains,
        &CbxRemoveWords, &CbxIncludeWords, &CbxTitleIncludeWords}) {
    rule->OnClick = [this] { ApplyControlRule(); };
  }
  BitBtn1.OnClick = [this] { SetModalResult(ui::ModalResult::OK); };
  BitBtn2.OnClick = [this] { SetModalResult(ui::ModalResult::Cancel); };
  // The help button and the form's OnHelp share one handler, so both open the same topic.
  BitBtn3.OnClick = OnHelp = [this] { ui::OpenHelpTopic(App(), "email_filter_option.htm"); };
}

bool TFrmOptions::Execute(ui::Services& services, TOptions& options) {
  const auto dialog = std::make_unique<TFrmOptions>(services);
  // This must come before ShowModal: on OK, TakeOptions overwrites each option in the tables with
  // what its control holds.
  dialog->ShowOptions(options);
  if (dialog->ShowModal() != ui::ModalResult::OK) return false;
  dialog->TakeOptions(options);
  return true;
}

void TFrmOptions::ShowOptions(const TOptions& options) {
  for (const auto& [box, option] : FlagControls) (this->*box).SetChecked(options.*option);
  for (const TListControl& control : ListControls) {
    (this->*control.Text).SetLines(options.*control.List);
  }
}

void TFrmOptions::TakeOptions(TOptions& options) const {
  // Disabled boxes are read as well, so a rule that is switched off for now keeps its tick in the
  // options.
  for (const auto& [box, option] : FlagControls) options.*option = (this->*box).Checked();
  for (const TListControl& control : ListControls) {
    options.*control.List = (this->*control.Text).Lines();
  }
}

void TFrmOptions::ApplyControlRule() {
  // A disabled box keeps its tick, and its option its value.
  CbxExceptMailServices.SetEnabled(CbxNoDuplicateDomains.Checked());
  CbxPreferences.SetEnabled(CbxNoDuplicateDomains.Checked());
  // A text follows the tick of its box, not whether that box is enabled. With "CbxRemoveWords"
  // unticked its words can't be edited, but they stay in the text and are taken back on OK.
  for (const TListControl& control : ListControls) {
    (this->*control.Text).SetEnabled((this->*control.Enabler).Checked());
  }
}

}  // namespace quarvel::filter
