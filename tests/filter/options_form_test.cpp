// The options dialog: what it shows of the options, the rule between its controls, and what
// OK and Cancel do.
#include "filter/options_form.h"

#include <gtest/gtest.h>

#include "platform/headless_services.h"

namespace quarvel::filter {
namespace {

using Texts = std::vector<std::string>;

class OptionsDialog : public ::testing::Test {
 protected:
  // Shows the dialog on options_; `user` plays the user and answers.
  bool Execute(const std::function<ui::ModalResult(TFrmOptions&)>& user) {
    // The answer has to be queued before the dialog is shown, because no real user is there to
    // close it. The cast relies on the form queued under this name being a TFrmOptions.
    services_.QueueModal("FrmOptions",
                         [user](ui::Form& form) { return user(static_cast<TFrmOptions&>(form)); });
    // True means the dialog was confirmed and options_ updated; false means it was cancelled and
    // options_ left as it was.
    return TFrmOptions::Execute(services_, options_);
  }

  platform::HeadlessServices services_;
  // Lives as long as the test, so a second Execute starts from whatever the first one left here.
  TOptions options_;
};

TEST_F(OptionsDialog, FirstStartShowsOnlyTheDuplicateRuleTicked) {
  // The expectations run inside the callback, while the dialog is open; the return value of
  // Execute does not matter here.
  Execute([](TFrmOptions& dialog) {
    EXPECT_EQ(dialog.Caption(), "Email 过滤选项");
    EXPECT_EQ(dialog.FocusedControl(), &dialog.CbxRemoveDuplicates);
    EXPECT_TRUE(dialog.CbxRemoveDuplicates.Checked());
    for (ui::CheckBox* box :
         {&dialog.CbxNoDuplicateDomains, &dialog.CbxExceptMailServices, &dialog.CbxPreferences,
          &dialog.CbxRemoveDomains, &dialog.CbxNoDuplicateURLDomains,
          &dialog.CbxMatchEmailAndDomain, &dialog.CbxRemoveWords, &dialog.CbxIncludeWords,
          &dialog.CbxTitleIncludeWords}) {
      EXPECT_FALSE(box->Checked()) << box->Name();
    }
    // A text is enabled by the tick of its own box, so with these boxes unticked each one starts
    // disabled as well as empty.
    for (ui::Memo* text :
         {&dialog.EdtMailServices, &dialog.EdtPreferences, &dialog.EdtRemoveDomains,
          &dialog.EdtRemoveWords, &dialog.EdtIncludeWords, &dialog.EdtTitleIncludeWords}) {
      EXPECT_TRUE(text->Lines().empty()) << text->Name();
      EXPECT_FALSE(text->Enabled()) << text->Name();
    }
    // These two boxes refine the one-address-per-domain rule and are usable only while
    // CbxNoDuplicateDomains is ticked.
    EXPECT_FALSE(dialog.CbxExceptMailServices.Enabled());
    EXPECT_FALSE(dialog.CbxPreferences.Enabled());
    EXPECT_TRUE(dialog.CbxRemoveDuplicates.Enabled());
    EXPECT_TRUE(dialog.BitBtn3.Enabled());
    return ui::ModalResult::Cancel;
  });
}

TEST_F(OptionsDialog, EachRuleEnablesItsControls) {
  Execute([](TFrmOptions& dialog) {
    // Setting the tick from code must update the dependent controls at once, since the next lines
    // read their state without any further event.
    dialog.CbxNoDuplicateDomains.SetChecked(true);
    EXPECT_TRUE(dialog.CbxExceptMailServices.Enabled());
    EXPECT_TRUE(dialog.CbxPreferences.Enabled());
    dialog.CbxExceptMailServices.SetChecked(true);
    EXPECT_TRUE(dialog.EdtMailServices.Enabled());
    // Ticking one box enables only its own text; CbxPreferences is usable by now but still
    // unticked.
    EXPECT_FALSE(dialog.EdtPreferences.Enabled());

    // Unticking the domain rule disables its two boxes; they keep their ticks and the text of
    // a ticked one stays enabled.
    dialog.CbxNoDuplicateDomains.SetChecked(false);
    EXPECT_FALSE(dialog.CbxExceptMailServices.Enabled());
    EXPECT_FALSE(dialog.CbxPreferences.Enabled());
    EXPECT_TRUE(dialog.CbxExceptMailServices.Checked());
    EXPECT_TRUE(dialog.EdtMailServices.Enabled());

    const std::pair<ui::CheckBox*, ui::Memo*> rules[] = {
        {&dialog.CbxRemoveDomains, &dialog.EdtRemoveDomains},
        {&dialog.CbxRemoveWords, &dialog.EdtRemoveWords},
        {&dialog.CbxIncludeWords, &dialog.EdtIncludeWords},
        {&dialog.CbxTitleIncludeWords, &dialog.EdtTitleIncludeWords}};
    // Each pair is tried in both directions, so a text that is enabled by the tick but not
    // disabled again would fail too.
    for (const auto& [box, text] : rules) {
      box->SetChecked(true);
      EXPECT_TRUE(text->Enabled()) << box->Name();
      box->SetChecked(false);
      EXPECT_FALSE(text->Enabled()) << box->Name();
    }
    return ui::ModalResult::Cancel;
  });
}

TEST_F(OptionsDialog, OkTakesEveryControlCancelNone) {
  // One list and one switch differ from the defaults, so the first checks in the edit can tell
  // that the dialog was filled from the options.
  options_.MailServicesList = {"mail.example"};
  options_.NoDuplicateURLDomains = true;
  // Used for both showings. Its two opening expectations therefore also prove, the second time,
  // that Cancel left the options untouched.
  const auto edit = [](TFrmOptions& dialog) {
    EXPECT_EQ(dialog.EdtMailServices.Lines(), Texts{"mail.example"});
    EXPECT_TRUE(dialog.CbxNoDuplicateURLDomains.Checked());
    dialog.CbxRemoveDuplicates.SetChecked(false);
    dialog.CbxNoDuplicateURLDomains.SetChecked(false);
    dialog.CbxMatchEmailAndDomain.SetChecked(true);
    dialog.CbxNoDuplicateDomains.SetChecked(true);
    dialog.CbxPreferences.SetChecked(true);
    // The line break at the end adds no entry, so this gives two lines, info and sales.
    dialog.EdtPreferences.SetText("info\r\nsales\r\n");
    dialog.EdtMailServices.SetText("");
    // The empty line in the middle is kept as an entry, giving three in all.
    dialog.EdtTitleIncludeWords.SetText("联系\r\n\r\nabout");
  };
  EXPECT_FALSE(Execute([&](TFrmOptions& dialog) {
    edit(dialog);
    dialog.BitBtn2.Click();
    // None leaves the decision to the button that was clicked, so the buttons themselves are
    // tested and not the callback's answer.
    return ui::ModalResult::None;
  }));
  EXPECT_TRUE(options_.RemoveDuplicates);
  EXPECT_EQ(options_.MailServicesList, Texts{"mail.example"});

  EXPECT_TRUE(Execute([&](TFrmOptions& dialog) {
    edit(dialog);
    dialog.BitBtn1.Click();
    return ui::ModalResult::None;
  }));
  EXPECT_FALSE(options_.RemoveDuplicates);
  EXPECT_FALSE(options_.NoDuplicateURLDomains);
  EXPECT_TRUE(options_.MatchEmailAndDomain);
  EXPECT_TRUE(options_.NoDuplicateDomains);
  EXPECT_TRUE(options_.Preference);
  EXPECT_FALSE(options_.ExceptMailServices);
  EXPECT_EQ(options_.PreferencesList, (Texts{"info", "sales"}));
  // Emptying the text clears the list that held mail.example, so OK replaces lists and does not
  // merge them.
  EXPECT_TRUE(options_.MailServicesList.empty());
  EXPECT_EQ(options_.TitleIncludeWordsList, (Texts{"联系", "", "about"}));
}

}  // namespace
}  // namespace quarvel::filter
