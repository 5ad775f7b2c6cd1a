#include "settings/number_checks.h"

#include "settings/capture_text.h"
#include "settings/new_session_form.h"

namespace quarvel::settings {
namespace {

struct TNumberRule {
  const char* Component;
  ui::Edit TNewSessionForm::*Edit;
  ui::TabSheet TNewSessionForm::*Page;
  int Least;
  const char* Message;
  // Whether the run reads the number at all.
  bool (*InForce)(const TNewSessionForm& form);
};

bool Always(const TNewSessionForm&) { return true; }
bool TimeOutChecked(const TNewSessionForm& form) { return form.chkRequestTimeOutPeriod.Checked(); }
bool DepthMode(const TNewSessionForm& form) { return !form.chkGeneralProcessFirstPageOnly.Checked(); }
bool PageCountMode(const TNewSessionForm& form) { return form.chkGeneralProcessFirstPageOnly.Checked(); }

constexpr TNumberRule NumberRules[] = {
    {"txtSearchDepth", &TNewSessionForm::txtSearchDepth, &TNewSessionForm::TabSheet_General, 0,
     "搜集深度不能为负数!", DepthMode},
    {"txtProcessMaxPageVisit", &TNewSessionForm::txtProcessMaxPageVisit,
     &TNewSessionForm::TabSheet_General, 0, "要处理的页面数量不能为负数!", PageCountMode},
    {"txtMaximumThreads", &TNewSessionForm::txtMaximumThreads, &TNewSessionForm::TabSheet_Other, 1,
     "并发线程数量必须至少为 1!", Always},
    {"txtRequestTimeOutPeriod", &TNewSessionForm::txtRequestTimeOutPeriod,
     &TNewSessionForm::TabSheet_Other, 1, "超时时间必须至少为 1 秒!", TimeOutChecked},
};

}  // namespace

std::optional<int> LeastNumberOf(std::string_view component) {
  for (const TNumberRule& rule : NumberRules) {
    if (component == rule.Component) return rule.Least;
  }
  return std::nullopt;
}

std::optional<TNumberCheckFailure> FailedNumberCheck(TNewSessionForm& form) {
  for (const TNumberRule& rule : NumberRules) {
    if (!rule.InForce(form)) continue;
    ui::Edit& edit = form.*rule.Edit;
    const std::optional<int> number = WholeNumber(edit.Text());
    if (number && *number < rule.Least) {
      return TNumberCheckFailure{rule.Message, &(form.*rule.Page), &edit};
    }
  }
  return std::nullopt;
}

}  // namespace quarvel::settings
