// SPDX-License-Identifier: MIT
// Failure texts of the exception-and-message assertion.
#include "testsupport/Throws.h"

#include <memory>
#include <string>

#if defined(__GNUC__)
#include <cxxabi.h>

#include <cstdlib>
#endif

namespace testsupport::detail {

namespace {

// The readable name of a type, such as "paradox::IoError".
std::string NameOf(const std::type_info& Type) {
#if defined(__GNUC__)
  int Status = 0;
  // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. It turns
  // "St11logic_error" into "std::logic_error".
  std::unique_ptr<char, void (*)(void*)> Name(
      abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status), std::free);
  if (Status == 0 && Name != nullptr) return Name.get();
#endif
  // Also the way out when demangling fails: the name is then given as the library has it.
  return Type.name();
}

// The quotes make a blank at either end of a message visible in the failure text.
std::string Quoted(std::string_view Text) { return "\"" + std::string(Text) + "\""; }

}  // namespace

::testing::AssertionResult ThrewSomethingElse(std::exception_ptr Thrown,
                                              const std::type_info& Expected,
                                              std::string_view Message,
                                              std::string_view StatementText) {
  ::testing::AssertionResult Failure = ::testing::AssertionFailure();
  Failure << StatementText << " throws ";
  try {
    // An exception_ptr can't be looked into directly, so the exception is thrown again and sorted
    // by the handlers. Thrown must not be null.
    std::rethrow_exception(Thrown);
  } catch (const std::exception& Other) {
    // typeid on a reference to a polymorphic class gives the dynamic type, so a derived exception
    // is named as itself and not as std::exception.
    Failure << NameOf(typeid(Other)) << " with the message\n  " << Quoted(Other.what());
  } catch (...) {
    // A thrown int ends here; it has no what() to quote.
    Failure << "an exception that is not a std::exception";
  }
  return Failure << "\nexpected " << NameOf(Expected) << " with the message\n  " << Quoted(Message);
}

::testing::AssertionResult ThrewAnotherMessage(const std::type_info& Thrown, std::string_view What,
                                               std::string_view Message,
                                               std::string_view StatementText) {
  return ::testing::AssertionFailure()
         << StatementText << " throws " << NameOf(Thrown) << " with the message\n  " << Quoted(What)
         << "\nexpected the message\n  " << Quoted(Message);
}

::testing::AssertionResult ThrewNothing(const std::type_info& Expected, std::string_view Message,
                                        std::string_view StatementText) {
  // With no exception to describe, only the expected type and message are given.
  return ::testing::AssertionFailure()
         << StatementText << " throws nothing\nexpected " << NameOf(Expected)
         << " with the message\n  " << Quoted(Message);
}

}  // namespace testsupport::detail
