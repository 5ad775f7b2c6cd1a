// The textual component format: exact text written, and everything written reads back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "filter/component_text.h"

namespace quarvel::filter {
namespace {

// A component with one property of each kind, stored in declared order.
class TSample : public TStreamableComponent {
 public:
  // This name stands after "object" in the text, and reading refuses a text that carries another
  // one.
  std::string ClassName() const override { return "TSample"; }
  // The order of this list is the order of the lines in the written text.
  std::vector<TPublishedProperty> PublishedProperties() const override {
    return {{"Active", Active}, {"Tag", Tag}, {"Folder", Folder}, {"Words", Words}};
  }
  // Tests the kind before std::get, which would throw std::bad_variant_access on a mismatch. An
  // unknown name or a wrong kind returns false and changes nothing; the reader then reports a
  // fault.
  bool SetPublishedProperty(const TPublishedProperty& p) override {
    if (p.Name == "Active" && std::holds_alternative<bool>(p.Value)) Active = std::get<bool>(p.Value);
    else if (p.Name == "Tag" && std::holds_alternative<std::int32_t>(p.Value)) Tag = std::get<std::int32_t>(p.Value);
    else if (p.Name == "Folder" && std::holds_alternative<std::string>(p.Value)) Folder = std::get<std::string>(p.Value);
    else if (p.Name == "Words" && std::holds_alternative<std::vector<std::string>>(p.Value)) Words = std::get<std::vector<std::string>>(p.Value);
    else return false;
    return true;
  }

  bool Active = false;
  std::int32_t Tag = 0;
  std::string Folder;
  std::vector<std::string> Words;
};

TEST(ComponentText, WritesBooleansAlwaysAndLeavesOutEmptyValues) {
  TSample sample;
  // A Tag of 0, an empty string and an empty list are left out, but a False is written.
  EXPECT_EQ(ComponentToText(sample), "object TSample\r\n  Active = False\r\nend\r\n");
  sample.Active = true;
  sample.Tag = -3;
  sample.Folder = "/home/me/";
  // A quote or a control character leaves the quoted part and becomes # with its decimal code: 39
  // for the apostrophe, 9 for the tab. An empty item inside a list is kept, unlike an empty
  // property, since dropping it would shift the items after it.
  sample.Words = {"it's", "", "a\tb"};
  EXPECT_EQ(ComponentToText(sample),
            "object TSample\r\n"
            "  Active = True\r\n"
            "  Tag = -3\r\n"
            "  Folder = '/home/me/'\r\n"
            "  Words.Strings = (\r\n"
            "    'it'#39's'\r\n"
            "    ''\r\n"
            "    'a'#9'b')\r\n"
            "end\r\n");
}

TEST(ComponentText, ContinuesALongValueOnTheNextLine) {
  TSample sample;
  // 70 characters split into a first piece of 64 and a rest of 6 on the continued line.
  sample.Folder = std::string(70, 'x');
  const std::string text = ComponentToText(sample);
  EXPECT_NE(text.find("  Folder = '" + std::string(64, 'x') + "' +\r\n    'xxxxxx'\r\n"),
            std::string::npos)
      << text;
  // Chinese text (UTF-8) is never cut inside a character.
  std::string chinese;
  // 30 characters of three bytes are 90 bytes, enough to need a split. 64 is no multiple of 3 (21
  // characters take 63 bytes), so a cut at a fixed byte 64 would land inside the 22nd character.
  for (int i = 0; i < 30; ++i) chinese += "\xE6\x95\xB0";
  sample.Folder = chinese;
  const std::string written = ComponentToText(sample);
  const std::string joint = "' +\r\n    '";
  std::size_t joints = 0;
  for (std::size_t at = written.find(joint); at != std::string::npos;
       at = written.find(joint, at + 1), ++joints) {
    // 0xB0 is the last byte of the character and 0xE6 its first, so each piece must end and begin
    // on a whole character.
    EXPECT_EQ(static_cast<unsigned char>(written[at - 1]), 0xB0u) << at;
    EXPECT_EQ(static_cast<unsigned char>(written[at + joint.size()]), 0xE6u) << at;
  }
  // Without a joint the loop above would have checked nothing.
  EXPECT_GE(joints, 1u);
}

TEST(ComponentText, ReadsBackWhatItWrites) {
  TSample written;
  written.Active = true;
  written.Tag = 42;
  // The long run forces a split, and the tail mixes a quote, a control character and multi-byte
  // text in one value.
  written.Folder = std::string(150, 'f') + "'\x01\xE6\x95\xB0";
  // Bytes that are no UTF-8 text (a run of continuation bytes) come back unchanged as well.
  written.Words = {"", "a'b", std::string(200, 'w'), "\xE6\x95\xB0\xE6\x8D\xAE", "x)",
                   "\xC0" + std::string(100, '\x87') + "'"};
  TSample read;
  TextToComponent(ComponentToText(written), read);
  EXPECT_EQ(read.Active, written.Active);
  EXPECT_EQ(read.Tag, written.Tag);
  EXPECT_EQ(read.Folder, written.Folder);
  EXPECT_EQ(read.Words, written.Words);
}

TEST(ComponentText, StopsAtTheFirstFaultKeepingWhatWasReadBefore) {
  TSample sample;
  EXPECT_THROW(TextToComponent("object TSample\r\n  Active = True\r\n  Unknown = 1\r\n"
                               "  Folder = 'x'\r\nend\r\n",
                               sample),
               EComponentTextError);
  // Reading does not roll back: Active, set before the fault, keeps its new value, and Folder,
  // which comes after it, is never reached.
  EXPECT_TRUE(sample.Active);
  EXPECT_EQ(sample.Folder, "");

  // In order: another class, a quote left open, no boolean, a number beyond 32 bits, a character
  // code above 255, a missing end, and no text at all.
  const char* broken[] = {
      "object TOther\r\nend\r\n",
      "object TSample\r\n  Folder = 'open\r\nend\r\n",
      "object TSample\r\n  Active = Maybe\r\nend\r\n",
      "object TSample\r\n  Tag = 99999999999\r\nend\r\n",
      "object TSample\r\n  Folder = #300\r\nend\r\n",
      "object TSample\r\n  Active = True\r\n",
      "",
  };
  for (const char* text : broken) {
    // A new component for each text, so that nothing read from one can affect the next.
    TSample fresh;
    EXPECT_THROW(TextToComponent(text, fresh), EComponentTextError) << text;
  }
}

}  // namespace
}  // namespace quarvel::filter
