#pragma once

#include <memory>
#include <utility>

#include "platform/library.h"

namespace tq4::hosted {

// The process-wide binding to another maker's library: either all of its entry points or none.
// `Functions` names the file in kFileName and looks its entry points up in bind().
//
// It has no destructor, so shut-down may use it whichever statics have ended by then.
template <class Functions>
class ClientLibrary {
 public:
  // The new reference is taken before an old one is given up, so open connections live through a second load.
  bool load() {
    auto binding = std::make_unique<Binding>();
    binding->library = platform::Library{Functions::kFileName};
    const bool complete = binding->functions.bind(binding->library);
    unload();
    binding_ = complete ? binding.release() : nullptr;
    return complete;
  }

  void unload() { delete std::exchange(binding_, nullptr); }

  [[nodiscard]] bool isLoaded() const { return binding_ != nullptr; }
  // Only while it is loaded.
  [[nodiscard]] const Functions& functions() const { return binding_->functions; }

 private:
  struct Binding {
    platform::Library library;
    Functions functions{};
  };

  Binding* binding_ = nullptr;
};

}  // namespace tq4::hosted
