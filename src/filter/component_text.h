#pragma once
// The textual component format the filter options file is stored in:
//
//   object TOptions
//     RemoveDuplicates = True
//     LastLoadFolder = '/home/me/lists/'
//     MailServicesList.Strings = (
//       'example.com'
//       'it'#39's')
//   end
//
// Boolean properties are always written, integers when not 0, strings and lists when not empty.
// A string is written as quoted runs of characters (neither control characters nor the single
// quote) and "#code" pieces for the others; '' for an empty string; a written value that grows
// beyond 64 characters goes on on the next line after " +". Lines end with CR LF.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quarvel::filter {

using TPropertyValue = std::variant<bool, std::int32_t, std::string, std::vector<std::string>>;

struct TPublishedProperty {
  std::string Name;
  TPropertyValue Value;
};

// What a component offers to the format: its class, its name (usually empty) and its stored
// properties in declared order.
class TStreamableComponent {
 public:
  virtual ~TStreamableComponent() = default;
  virtual std::string ClassName() const = 0;
  virtual std::string ComponentName() const { return {}; }
  virtual std::vector<TPublishedProperty> PublishedProperties() const = 0;
  // Takes one property read from text; false when the component has no property of that name
  // and type.
  virtual bool SetPublishedProperty(const TPublishedProperty& property) = 0;
};

// Malformed text, another class, or a property the component does not take.
class EComponentTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string ComponentToText(const TStreamableComponent& component);
// Reads the properties of text into component in file order. Throws EComponentTextError at
// the first fault; the properties before it have been set.
void TextToComponent(std::string_view text, TStreamableComponent& component);

}  // namespace quarvel::filter
