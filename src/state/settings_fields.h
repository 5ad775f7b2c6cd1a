#pragma once
// The settings of a run by their own names, as "quarvel-cli analyse --set NAME=VALUE" sets them:
// one row per field of ExtractionSettings that a page's analysis or the engine reads.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "state/extraction_settings.h"

namespace quarvel::state {

using TSettingMember =
    std::variant<bool ExtractionSettings::*, int ExtractionSettings::*,
                 std::string ExtractionSettings::*,
                 std::vector<std::string> ExtractionSettings::*, UrlList ExtractionSettings::*>;

struct TSettingField {
  std::string_view Name;
  TSettingMember Member;
};

const std::vector<TSettingField>& SettingFields();
const TSettingField* FindSettingField(std::string_view name);

// Sets the field from its text: 1/0, true/false, on/off or yes/no for a flag, a whole number,
// the text itself, or lines separated by "\n" (a backslash and an n, or a line break) for a
// list. False when the text does not fit the field.
bool SetSettingFromText(ExtractionSettings& settings, const TSettingField& field,
                        const std::string& text);

}  // namespace quarvel::state
