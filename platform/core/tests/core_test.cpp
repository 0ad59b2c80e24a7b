// SPDX-License-Identifier: MIT
// Components, property values, the class registry and the run-time helpers.
#include <gtest/gtest.h>

#include <set>

#include "testsupport/Throws.h"
#include "vcl/Classes.h"
#include "vcl/Rtl.h"
#include "vcl/SysUtils.h"

namespace {

using vcl::TComponent;

// Checks component ownership, property values, the class registry, integer formatting and the
// run-time helpers. TProbe is the smallest concrete component: it adds a class name and, when
// given a log, writes its name there on destruction, which makes the order of destruction visible.
// The random generator and the clock are process-wide state, so the tests that use them set that
// state themselves.
class TProbe : public TComponent {
 public:
  TProbe(TComponent* Owner, std::vector<std::string>* Log = nullptr)
      : TComponent(Owner), log_(Log) {}
  ~TProbe() override {
    if (log_ != nullptr) log_->push_back(Name());
  }
  std::string ClassName() const override { return "TProbe"; }

 private:
  std::vector<std::string>* log_;
};

TEST(TComponent, OwnerDestroysOwnedComponentsLastCreatedFirst) {
  std::vector<std::string> log;
  auto* owner = new TProbe(nullptr, &log);
  owner->SetName("Owner");
  // The pointers are not kept, because the owner deletes these components.
  for (const char* name : {"First", "Second", "Third"}) {
    (new TProbe(owner, &log))->SetName(name);
  }
  ASSERT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(owner->FindComponent("Second")->Name(), "Second");
  EXPECT_EQ(owner->FindComponent("Fourth"), nullptr);
  delete owner;
  // The owner's own destructor body runs first, then the owned components go.
  EXPECT_EQ(log, (std::vector<std::string>{"Owner", "Third", "Second", "First"}));
}

TEST(TComponent, DestroyingAnOwnedComponentLeavesItsOwner) {
  TProbe owner(nullptr);
  auto* child = new TProbe(&owner);
  // The child must remove itself from the owner's list; otherwise the owner, leaving scope, would
  // delete it a second time.
  delete child;
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(TComponent, RefusesUnknownPropertiesAndEventsByName) {
  TProbe probe(nullptr);
  probe.SetName("Probe1");
  EXPECT_THROW_MESSAGE(probe.ReadProperty("Colour", vcl::TPropertyValue{}), vcl::EReadError,
                       "A classe TProbe não tem a propriedade Colour (componente Probe1)");
  EXPECT_THROW(probe.SetEvent("OnClick", nullptr), vcl::EReadError);
  EXPECT_THROW_MESSAGE(probe.SetKeyEvent("OnKeyDown", nullptr), vcl::EReadError,
                       "A classe TProbe não tem o evento de tecla OnKeyDown (componente Probe1)");
}

TEST(TPropertyValue, AccessorOfAnotherKindNamesTheProperty) {
  vcl::TPropertyValue value;
  value.Kind = vcl::TPropertyValue::TKind::String;
  value.Text = "x";
  EXPECT_EQ(value.AsString("Caption"), "x");
  EXPECT_THROW_MESSAGE(value.AsInteger("Left"), vcl::EReadError,
                       "Valor inválido para a propriedade Left: esperava-se um número inteiro");
  value.Kind = vcl::TPropertyValue::TKind::Integer;
  // 2^40 fits the 64-bit Integer member but not the int that AsInteger returns, so the kind is
  // right and the range is what fails.
  value.Integer = 1LL << 40;
  EXPECT_THROW(value.AsInteger("Left"), vcl::EReadError);
}

TEST(Registry, CreatesRegisteredClassesAndRefusesOthers) {
  vcl::RegisterClass<TProbe>("TProbe");
  TProbe owner(nullptr);
  TComponent* made = vcl::CreateComponent("TProbe", &owner);
  EXPECT_EQ(made->ClassName(), "TProbe");
  // The created component belongs to owner, so the test does not delete it.
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_THROW(vcl::CreateComponent("TNothing", &owner), vcl::EReadError);
}

TEST(IntToStr, WritesPlainDecimal) {
  EXPECT_EQ(vcl::IntToStr(0), "0");
  EXPECT_EQ(vcl::IntToStr(10), "10");
  EXPECT_EQ(vcl::IntToStr(-7), "-7");
  // The lowest int has no positive counterpart, so formatting by negating first would overflow.
  EXPECT_EQ(vcl::IntToStr(INT32_MIN), "-2147483648");
}

TEST(Rtl, SameSeedSameSequenceAndValuesAreNonNegative) {
  vcl::rtl::srand(1234);
  std::vector<long> first;
  for (int i = 0; i < 100; ++i) first.push_back(vcl::rtl::_lrand());
  vcl::rtl::srand(1234);
  std::set<long> distinct;
  for (int i = 0; i < 100; ++i) {
    const long value = vcl::rtl::_lrand();
    EXPECT_EQ(value, first[i]);
    EXPECT_GE(value, 0);
    // _lrand drops the lowest bit of a 32-bit state, which leaves at most 31 bits.
    EXPECT_LE(value, 0x7FFFFFFFL);
    distinct.insert(value);
  }
  // Not exactly 100, since two states that differ in the dropped bit give the same value.
  EXPECT_GT(distinct.size(), 90u);
  vcl::rtl::srand(1235);
  // One step from seed 1234 gives 1118207421, and from 1235 it gives 1129555160.
  EXPECT_NE(vcl::rtl::_lrand(), first[0]);
}

TEST(Rtl, ClockSeamReplacesAndRestoresTheSystemClock) {
  vcl::rtl::SetClock([] { return std::time_t{86400}; });
  std::time_t stored = 0;
  EXPECT_EQ(vcl::rtl::time(&stored), 86400);
  EXPECT_EQ(stored, 86400);
  // An empty function makes time fall back to the system clock. Leaving the fake one set would
  // affect later tests in the same process.
  vcl::rtl::SetClock(nullptr);
  EXPECT_GT(vcl::rtl::time(nullptr), 1'600'000'000);
}

}  // namespace
