// How a run of the setup ends: its exit code, and why.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// Process exit codes.
inline constexpr std::int32_t kExitFinished = 0;              // finished, cancelled, or stopped by a refusal
inline constexpr std::int32_t kExitWordProcessorRunning = 1;  // silent run: nothing was installed
inline constexpr std::int32_t kExitFileNotWritten = 2;        // a payload file was not written

// The exit code of a run and why it ends with it, in the words of the diagnostic log's last
// line. The step that decides the code gives its reason in the same call, so the two never
// disagree.
class TRunOutcome {
 public:
  std::int32_t Code() const { return code_; }
  // Empty until a step that decides the exit code says why.
  const std::string& Reason() const { return reason_; }
  // True while nothing has stopped the run: the code is still kExitFinished.
  bool Finished() const { return code_ == kExitFinished; }

  void Set(std::int32_t code, std::string reason) {
    code_ = code;
    reason_ = std::move(reason);
  }

 private:
  std::int32_t code_ = kExitFinished;
  std::string reason_;
};
