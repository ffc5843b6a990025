#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace tq4 {

// State that the rooms above keep per connection (a socket, a variable list, work tables) without the connection
// knowing their types: at most one object of each type, made on first use and destroyed with the connection.
class Attachments {
 public:
  template <class T>
  T& get() {
    for (const auto& [key, object] : objects_) {
      if (key == &kKey<T>) {
        return *static_cast<T*>(object.get());
      }
    }
    auto object = std::make_shared<T>();
    objects_.emplace_back(&kKey<T>, object);
    return *object;
  }

 private:
  // Only its address counts. It is not const, so that no linker folds two of them into one.
  template <class T>
  static inline char kKey = 0;

  std::vector<std::pair<const char*, std::shared_ptr<void>>> objects_;
};

}  // namespace tq4
