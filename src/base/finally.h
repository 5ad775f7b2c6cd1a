#pragma once
// Runs a clean-up when the scope ends, however it ends: the "in all cases" part of a step.

#include <utility>

namespace quarvel::base {

template <typename CleanUp>
class TFinally {
 public:
  explicit TFinally(CleanUp cleanUp) : cleanUp_(std::move(cleanUp)) {}
  ~TFinally() { cleanUp_(); }
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;

 private:
  CleanUp cleanUp_;
};

}  // namespace quarvel::base
