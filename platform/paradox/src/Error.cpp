// The root exception of the Paradox library and its message format.
#include "paradox/Error.h"

#include <utility>

namespace paradox {

namespace {

std::string FormatMessage(const std::string& File, const std::string& Reason, std::int64_t Offset) {
  std::string Message = File + ": " + Reason;
  if (Offset >= 0) Message += " (offset " + std::to_string(Offset) + ")";
  return Message;
}

}  // namespace

Error::Error(std::string File, std::string Reason, std::int64_t Offset)
    : std::runtime_error(FormatMessage(File, Reason, Offset)),
      file_(std::move(File)),
      reason_(std::move(Reason)),
      offset_(Offset) {}

}  // namespace paradox
