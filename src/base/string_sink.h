#pragma once
// An output stream whose bytes go to the end of a string: a download's body held in memory.

#include <ostream>
#include <streambuf>
#include <string>

namespace quarvel::base {

class TStringSink final : public std::ostream {
 public:
  explicit TStringSink(std::string& target) : std::ostream(&buffer_), buffer_(target) {}

 private:
  class TBuffer final : public std::streambuf {
   public:
    explicit TBuffer(std::string& target) : target_(target) {}

   protected:
    int_type overflow(int_type c) override {
      if (c != traits_type::eof()) target_.push_back(traits_type::to_char_type(c));
      return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override {
      target_.append(data, static_cast<std::size_t>(count));
      return count;
    }

   private:
    std::string& target_;
  };
  TBuffer buffer_;
};

}  // namespace quarvel::base
