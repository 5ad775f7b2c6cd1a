// Reads arbitrary bytes as the textual component format (the filter options file). Whatever
// reads without an error must write back to a text that reads to the same values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "filter/component_text.h"

using namespace quarvel::filter;

namespace {

class TAnyProperties : public TStreamableComponent {
 public:
  std::string ClassName() const override { return "TOptions"; }
  std::vector<TPublishedProperty> PublishedProperties() const override { return Properties; }
  bool SetPublishedProperty(const TPublishedProperty& property) override {
    if (property.Name.size() > 40) return false;
    Properties.push_back(property);
    return true;
  }
  std::vector<TPublishedProperty> Properties;
};

bool SameValues(const std::vector<TPublishedProperty>& a, const std::vector<TPublishedProperty>& b) {
  // Values the format leaves out (false is kept; 0, "" and empty lists are not written).
  auto stored = [](const std::vector<TPublishedProperty>& all) {
    std::vector<TPublishedProperty> kept;
    for (const auto& p : all) {
      if (const auto* n = std::get_if<std::int32_t>(&p.Value); n && *n == 0) continue;
      if (const auto* s = std::get_if<std::string>(&p.Value); s && s->empty()) continue;
      if (const auto* l = std::get_if<std::vector<std::string>>(&p.Value); l && l->empty()) continue;
      kept.push_back(p);
    }
    return kept;
  };
  const auto x = stored(a), y = stored(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i].Name != y[i].Name || x[i].Value != y[i].Value) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  TAnyProperties first;
  try {
    TextToComponent(text, first);
  } catch (const EComponentTextError&) {
    return 0;
  }
  TAnyProperties second;
  TextToComponent(ComponentToText(first), second);
  if (!SameValues(first.Properties, second.Properties)) std::abort();
  return 0;
}
