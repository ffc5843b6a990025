#pragma once

#include <cstddef>
#include <iterator>

#include "pdu/variable_status.h"

namespace tq4::pdu {

// A view of those records of a list that take part in a job.
class Selection {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Variable*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Variable*;

    Iterator(Variables rest, int Variable::*takesPart) : rest_{rest}, takesPart_{takesPart} { skipOthers(); }

    Variable* operator*() const { return rest_.front(); }
    Iterator& operator++() {
      rest_ = rest_.subspan(1);
      skipOthers();
      return *this;
    }
    bool operator==(const Iterator& other) const { return rest_.size() == other.rest_.size(); }

   private:
    void skipOthers() {
      while (!rest_.empty() && rest_.front()->*takesPart_ == 0) {
        rest_ = rest_.subspan(1);
      }
    }

    Variables rest_;
    int Variable::*takesPart_;
  };

  Selection(Variables list, int Variable::*takesPart) : begin_{list, takesPart}, end_{{}, takesPart} {}

  [[nodiscard]] Iterator begin() const { return begin_; }
  [[nodiscard]] Iterator end() const { return end_; }
  [[nodiscard]] bool empty() const { return begin_ == end_; }
  [[nodiscard]] std::size_t size() const { return std::distance(begin_, end_); }
  [[nodiscard]] Variable* front() const { return *begin_; }

 private:
  Iterator begin_;
  Iterator end_;
};

}  // namespace tq4::pdu
