#include "filter/options.h"

#include <utility>
#include <variant>

#include "base/file_utils.h"
#include "base/text_compare.h"

namespace quarvel::filter {
namespace {

using TField = std::variant<bool TOptions::*, std::int32_t TOptions::*, std::string TOptions::*,
                            std::vector<std::string> TOptions::*>;

// The stored properties in their order: the component's own Tag first, as components write
// the properties they inherit before their own.
const std::vector<std::pair<const char*, TField>>& Fields() {
  // A new option has to be entered here to be stored, and its place sets its place in the written
  // order. Renaming an entry makes files with the old name miss it.
  static const std::vector<std::pair<const char*, TField>> fields = {
      {"Tag", &TOptions::Tag},
      {"NoDuplicateDomains", &TOptions::NoDuplicateDomains},
      {"NoDuplicateURLDomains", &TOptions::NoDuplicateURLDomains},
      {"ExceptMailServices", &TOptions::ExceptMailServices},
      {"MatchEmailAndDomain", &TOptions::MatchEmailAndDomain},
      {"Preference", &TOptions::Preference},
      {"RemoveDomains", &TOptions::RemoveDomains},
      {"IncludeWords", &TOptions::IncludeWords},
      {"TitleIncludeWords", &TOptions::TitleIncludeWords},
      {"RemoveWords", &TOptions::RemoveWords},
      {"RemoveDuplicates", &TOptions::RemoveDuplicates},
      {"MailServicesList", &TOptions::MailServicesList},
      {"PreferencesList", &TOptions::PreferencesList},
      {"RemoveDomainsList", &TOptions::RemoveDomainsList},
      {"RemoveWordsList", &TOptions::RemoveWordsList},
      {"IncludeWordsList", &TOptions::IncludeWordsList},
      {"LastLoadFolder", &TOptions::LastLoadFolder},
      {"LastSaveFolder", &TOptions::LastSaveFolder},
      {"TitleIncludeWordsList", &TOptions::TitleIncludeWordsList},
      {"ListColumnSizes", &TOptions::ListColumnSizes},
  };
  return fields;
}

// Whether entry is "name=value" for the name (ignoring case); an entry without "=" names nothing.
bool NamesEntry(std::string_view entry, std::string_view name) {
  // The first "=" ends the name, so a value may hold further ones but a name can't.
  const std::size_t equals = entry.find('=');
  return equals != std::string_view::npos && base::SameTextAnsi(entry.substr(0, equals), name);
}

}  // namespace

std::vector<TPublishedProperty> TOptions::PublishedProperties() const {
  std::vector<TPublishedProperty> properties;
  for (const auto& field : Fields()) {
    const char* name = field.first;
    // The visit turns the variant back into a typed member pointer, so the value is pushed with
    // the member's own type.
    std::visit([&](auto member) { properties.push_back({name, this->*member}); }, field.second);
  }
  return properties;
}

bool TOptions::SetPublishedProperty(const TPublishedProperty& property) {
  for (const auto& [name, field] : Fields()) {
    if (!base::SameTextAnsi(name, property.Name)) continue;
    return std::visit(
        [&](auto member) {
          using TValue = std::remove_reference_t<decltype(this->*member)>;
          // The type has to match exactly, with no conversion: text offered for a bool member
          // gives false and leaves the member as it was.
          const auto* value = std::get_if<TValue>(&property.Value);
          if (value) this->*member = *value;
          return value != nullptr;
        },
        field);
  }
  return false;
}

void TOptions::LoadOptions(const std::string& fileName) {
  if (base::FileSizeOf(fileName) < 0) return;
  // The one place where a broken options file is passed over: the tool starts with what could
  // be read, the rest keeps its values.
  try {
    ReadOptions(fileName);
  } catch (const std::exception&) {
  }
}

void TOptions::ReadOptions(const std::string& fileName) {
  TextToComponent(base::LoadTextFile(fileName), *this);
}

void TOptions::SaveOptions(const std::string& fileName) const {
  base::SaveTextFile(fileName, ComponentToText(*this));
}

std::string TOptions::ColumnSize(const std::string& name) const {
  for (const std::string& entry : ListColumnSizes) {
    // The first matching entry wins: for "LvwInput_URL", the entry "LvwInput_URL=120" gives "120".
    if (NamesEntry(entry, name)) return entry.substr(entry.find('=') + 1);
  }
  return {};
}

void TOptions::SetColumnSize(const std::string& name, const std::string& value) {
  for (std::string& entry : ListColumnSizes) {
    if (NamesEntry(entry, name)) {
      // Replacing the entry in place keeps one entry per name and the order of the list; the name
      // takes the caller's spelling.
      entry = name + "=" + value;
      return;
    }
  }
  ListColumnSizes.push_back(name + "=" + value);
}

}  // namespace quarvel::filter
