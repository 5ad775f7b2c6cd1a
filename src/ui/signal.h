#pragma once
// A minimal observer list: components announce changes through it so that a view (or a test)
// can follow them. Emitting calls the observers in connection order.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace quarvel::ui {

template <typename... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  // Returns an id for Disconnect.
  std::size_t Connect(Slot slot) {
    slots_.emplace_back(++lastId_, std::move(slot));
    return lastId_;
  }

  void Disconnect(std::size_t id) {
    std::erase_if(slots_, [id](const auto& entry) { return entry.first == id; });
  }

  void Emit(Args... args) const {
    // Copy, so that an observer may disconnect itself while being called.
    const auto current = slots_;
    for (const auto& [id, slot] : current) slot(args...);
  }

 private:
  std::vector<std::pair<std::size_t, Slot>> slots_;
  std::size_t lastId_ = 0;
};

}  // namespace quarvel::ui
