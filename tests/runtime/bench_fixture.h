// Shared fixture of the runtime tests: a machine loaded with the whole
// library, and call helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/runtime/runtime_image.h"
#include "tests/runtime/z80_machine.h"

namespace runtime_bench {

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const RuntimeImage& image = FullLibrary();
    ASSERT_TRUE(image.error.empty()) << image.error;
    machine_ = std::make_unique<Z80Machine>();
    machine_->Load(RuntimeImage::kOrigin, image.bytes);
  }

  uint16_t Label(const std::string& name) const { return FullLibrary().Address(name); }

  // Calls a routine; a hang or a stray write fails the test.
  CallResult Run(const std::string& label, const Registers& in, uint64_t limit = 2000000) {
    CallResult result = machine_->Call(Label(label), in, limit);
    EXPECT_TRUE(result.returned) << label << " did not return";
    EXPECT_TRUE(machine_->BadWrites().empty())
        << label << " wrote outside its cells, first at " << machine_->BadWrites().front();
    return result;
  }

  Z80Machine& M() { return *machine_; }

 private:
  std::unique_ptr<Z80Machine> machine_;
};

}  // namespace runtime_bench
