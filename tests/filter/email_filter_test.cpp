// The filter run's tests, their order, their reasons and the one-address-per-domain rule.
#include "filter/email_filter.h"

#include <gtest/gtest.h>

namespace quarvel::filter {
namespace {

// RemoveDuplicates is on by default, so it is cleared first; otherwise a repeated address could be
// skipped for that reason and hide the rule under test. The flag is set last, through a pointer to
// member, so passing &TOptions::RemoveDuplicates would still turn that rule on.
TOptions Only(bool TOptions::*flag) {
  TOptions options;
  options.RemoveDuplicates = false;
  options.*flag = true;
  return options;
}

// Both lists are compared as vectors, so the expectations fix the order of the rows as well as
// their content.
struct TOutcome {
  std::vector<std::string> Kept;
  // "address: reason"
  std::vector<std::string> Skipped;
};

// Each call builds its own filter, so addresses and hosts remembered from one run cannot affect
// the next, even when a test calls this twice with the same options.
TOutcome FilterRows(const TOptions& options, const std::vector<TListRow>& rows) {
  TEmailFilter filter(options);
  for (const TListRow& row : rows) filter.Filter(row);
  TOutcome outcome;
  // Results are taken only after every row has gone in, because a later row can still move an
  // earlier one from kept to skipped, as the preference rule does.
  for (const TListRow& row : filter.TakeKept()) outcome.Kept.push_back(row.Address);
  for (const TSkippedRow& row : filter.TakeSkipped()) {
    outcome.Skipped.push_back(row.Row.Address + ": " + row.Reason);
  }
  return outcome;
}

using Texts = std::vector<std::string>;

TEST(EmailFilter, DuplicatesDifferingInCaseAreOne) {
  // Default options suffice here, since the duplicate rule is the one rule they switch on. The
  // first spelling stays in the kept list and the skipped row is reported in its own spelling.
  const auto outcome = FilterRows(TOptions(), {{"Bob@Example.com", "http://example.com/", "Home"},
                                               {"bob@example.COM", "", ""},
                                               {"ann@example.com", "", ""}});
  EXPECT_EQ(outcome.Kept, (Texts{"Bob@Example.com", "ann@example.com"}));
  EXPECT_EQ(outcome.Skipped, Texts{"bob@example.COM: 重复的 E-mail"});
}

TEST(EmailFilter, TheFirstFailingTestGivesTheReason) {
  // Starts from the defaults and not from Only(), because the duplicate rule has to run together
  // with the other two.
  TOptions options;
  options.RemoveDomains = true;
  options.RemoveDomainsList = {"spam.com"};
  options.IncludeWords = true;
  options.IncludeWordsList = {"sales"};
  const auto outcome = FilterRows(options, {{"sales@shop.com", "", ""},
                                            {"sales@shop.com", "", ""},  // also fails nothing else
                                            {"x@spam.com", "", ""},      // also lacks the word
                                            {"x@spam.com", "", ""},      // repeated first
                                            {"info@shop.com", "", ""}});
  EXPECT_EQ(outcome.Kept, Texts{"sales@shop.com"});
  EXPECT_EQ(outcome.Skipped,
            (Texts{"sales@shop.com: 重复的 E-mail", "x@spam.com: 域来自于移除列表",
                   "x@spam.com: 重复的 E-mail", "info@shop.com: 未包含需要包含的单词"}));
}

TEST(EmailFilter, WordListsCompareIgnoringCaseAndEmptyEntriesNeverMatch) {
  TOptions remove = Only(&TOptions::RemoveWords);
  remove.RemoveWordsList = {"", "ABUSE"};
  EXPECT_EQ(FilterRows(remove, {{"abuse@a.com", "", ""}, {"ok@a.com", "", ""}}).Skipped,
            Texts{"abuse@a.com: 移除列表中已存在的单词"});

  // Including words from an empty list keeps nothing.
  const auto none =
      FilterRows(Only(&TOptions::IncludeWords), {{"a@a.com", "", ""}, {"b@b.com", "", ""}});
  EXPECT_TRUE(none.Kept.empty());
  EXPECT_EQ(none.Skipped,
            (Texts{"a@a.com: 未包含需要包含的单词", "b@b.com: 未包含需要包含的单词"}));
}

TEST(EmailFilter, TitleWordsNeedATitle) {
  TOptions options = Only(&TOptions::TitleIncludeWords);
  options.TitleIncludeWordsList = {"contact"};
  // "contact" is found in "CONTACT us", so case is ignored in titles as well. A missing title and
  // a title without the word give the same reason.
  const auto outcome = FilterRows(
      options, {{"a@a.com", "", "CONTACT us"}, {"b@b.com", "", ""}, {"c@c.com", "", "Products"}});
  EXPECT_EQ(outcome.Kept, Texts{"a@a.com"});
  EXPECT_EQ(outcome.Skipped, (Texts{"b@b.com: 标题页面未包含需要包含的单词",
                                    "c@c.com: 标题页面未包含需要包含的单词"}));
  // An empty title fails even an empty entry's list.
  options.TitleIncludeWordsList = {""};
  EXPECT_EQ(FilterRows(options, {{"b@b.com", "", ""}}).Kept, Texts{});
}

TEST(EmailFilter, OneAddressPerPageHostRowsWithoutUrlShareOne) {
  const auto outcome = FilterRows(Only(&TOptions::NoDuplicateURLDomains),
                                  {{"a@x.com", "", ""},
                                   {"b@y.com", "", ""},
                                   {"c@x.com", "http://www.www.Shop.com/a.htm", ""},
                                   {"d@x.com", "http://shop.com/b.htm", ""},
                                   {"e@x.com", "ftp://ftp.shop.com/", ""},
                                   {"f@x.com", "http://www.ftp.files.com/", ""},
                                   {"g@x.com", "http://files.com/", ""}});
  EXPECT_EQ(outcome.Kept, (Texts{"a@x.com", "c@x.com", "f@x.com"}));
  EXPECT_EQ(outcome.Skipped, (Texts{"b@y.com: 重复的 URL 域", "d@x.com: 重复的 URL 域",
                                    "e@x.com: 重复的 URL 域", "g@x.com: 重复的 URL 域"}));
}

TEST(EmailFilter, AddressMustEndWithThePageHost) {
  const auto outcome = FilterRows(Only(&TOptions::MatchEmailAndDomain),
                                  {{"info@sales.shop.com", "http://www.shop.com/contact.htm", ""},
                                   {"info@shop.com", "http://sales.shop.com/", ""},
                                   {"info@other.com", "", ""},
                                   {"INFO@SHOP.COM", "http://www.shop.com/", ""}});
  EXPECT_EQ(outcome.Kept, (Texts{"info@sales.shop.com", "info@other.com", "INFO@SHOP.COM"}));
  EXPECT_EQ(outcome.Skipped, Texts{"info@shop.com: 域不匹配"});
}

TEST(EmailFilter, APreferredAddressTakesTheKeptOnesPlace) {
  TOptions options = Only(&TOptions::NoDuplicateDomains);
  options.Preference = true;
  // The position in this list is the rank, the first entry being the strongest.
  options.PreferencesList = {"info", "sales"};
  const auto outcome = FilterRows(options, {{"bob@shop.com", "", ""},
                                            {"ann@other.com", "", ""},
                                            {"sales@shop.com", "", ""},
                                            {"info@shop.com", "", ""},
                                            {"support@shop.com", "", ""}});
  // bob matches no preference and gives way to sales, which in turn gives way to info; support
  // matches none and is an ordinary repeat. Each displaced row's reason names the address that
  // replaced it. The newcomer does not inherit the old position: ann, second in the input, ends up
  // first.
  EXPECT_EQ(outcome.Kept, (Texts{"ann@other.com", "info@shop.com"}));
  EXPECT_EQ(outcome.Skipped, (Texts{"bob@shop.com: 已找到优先选择 (sales@shop.com)",
                                    "sales@shop.com: 已找到优先选择 (info@shop.com)",
                                    "support@shop.com: 重复的域"}));
}

TEST(EmailFilter, APreferenceNeverGivesWayToAnEqualOrLowerOne) {
  TOptions options = Only(&TOptions::NoDuplicateDomains);
  options.Preference = true;
  options.PreferencesList = {"info", "sales"};
  // Here the strongest preference arrives first, so the later rows get the plain repeated-domain
  // reason and nothing is displaced.
  const auto outcome = FilterRows(
      options, {{"info@shop.com", "", ""}, {"info2@shop.com", "", ""}, {"sales@shop.com", "", ""}});
  EXPECT_EQ(outcome.Kept, Texts{"info@shop.com"});
  EXPECT_EQ(outcome.Skipped, (Texts{"info2@shop.com: 重复的域", "sales@shop.com: 重复的域"}));
  // Without the preference rule a second address of a domain is simply repeated.
  options.Preference = false;
  // The preference list is still filled, yet with its switch off info does not displace bob.
  // shop.com and Shop.com count as one domain.
  EXPECT_EQ(FilterRows(options, {{"bob@shop.com", "", ""}, {"info@Shop.com", "", ""}}).Skipped,
            Texts{"info@Shop.com: 重复的域"});
}

TEST(EmailFilter, MailServicesAreExemptFromOnePerDomain) {
  TOptions options = Only(&TOptions::NoDuplicateDomains);
  options.ExceptMailServices = true;
  options.MailServicesList = {"mail.example"};
  const auto outcome = FilterRows(options, {{"a@mail.example", "", ""},
                                            {"b@mail.example", "", ""},
                                            {"c@mail.example", "", ""},
                                            {"x@shop.com", "", ""},
                                            {"y@shop.com", "", ""}});
  // The exemption covers only the listed domain: all three mail.example rows stay, while shop.com
  // still keeps just its first address.
  EXPECT_EQ(outcome.Kept,
            (Texts{"a@mail.example", "b@mail.example", "c@mail.example", "x@shop.com"}));
  EXPECT_EQ(outcome.Skipped, Texts{"y@shop.com: 重复的域"});
}

TEST(EmailFilter, RowsWithoutAddressGoNowhere) {
  // A row with an empty address lands in neither list, so kept and skipped together can be fewer
  // than the rows fed in.
  const auto outcome =
      FilterRows(TOptions(), {{"", "http://a.com/", "Title"}, {"a@a.com", "", ""}});
  EXPECT_EQ(outcome.Kept, Texts{"a@a.com"});
  EXPECT_TRUE(outcome.Skipped.empty());
}

}  // namespace
}  // namespace quarvel::filter
