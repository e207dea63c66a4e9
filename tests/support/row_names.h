// Names for the rows of a value-parameterized test: "Row0", "Row1", ...
// GoogleTest's default name prints a row that it cannot print otherwise
// as its bytes, pointers included, which change between the listing of
// the tests and their run; a row named so is then reported as failed.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kx::test {

struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return "Row" + std::to_string(info.index);
  }
};

}  // namespace kx::test
