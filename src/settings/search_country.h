#pragma once
// What the new-extraction dialog needs of the search-engine dialog: the chosen country. The
// dialog keeps its own choice until the search-engine dialog takes over (SetSearchEngines).

#include <string>

namespace quarvel::settings {

class TSearchCountryChoice {
 public:
  virtual ~TSearchCountryChoice() = default;
  virtual int CountryIndex() const = 0;
  // Selects a country; a changed selection loads that country's engine list.
  virtual void SelectCountry(int index) = 0;
  virtual std::string CountryName() const = 0;
};

// The choice as a bare number, with no engine lists behind it.
class TStoredCountryChoice : public TSearchCountryChoice {
 public:
  int CountryIndex() const override { return index_; }
  void SelectCountry(int index) override { index_ = index; }
  std::string CountryName() const override { return {}; }

 private:
  int index_ = 0;
};

}  // namespace quarvel::settings
