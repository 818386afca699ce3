/*
 * Checks that ClassifyOsVersion sorts reported Windows versions into OS classes, and that the
 * machine running the tests is classed as NT 5 or later. Each table row is turned into an
 * OsVersion and compared with its expected class; std::nullopt marks a version the classifier
 * rejects. The table shows three rules: Windows 9x versions 4.0, 4.10 and 4.90 are accepted; NT
 * 4.0 is accepted only from "Service Pack 3" on; NT 3.51 and the Other family are rejected.
 */
#include <gtest/gtest.h>

#include "app/os_check.h"

namespace murmex {
namespace {

using Family = OsVersion::Family;

// One table row. servicePack is a plain Latin-1 C string, converted to QString when the OsVersion
// is built; expected is std::nullopt when the version must be rejected.
struct OsCase {
  Family family;
  int major;
  int minor;
  const char* servicePack;
  std::optional<OsClass> expected;
};

TEST(OsCheckTest, ClassifiesReportedVersions) {
  const OsCase cases[] = {
      {Family::Windows9x, 4, 0, "", OsClass::Windows9x},   // 95
      {Family::Windows9x, 4, 10, "", OsClass::Windows9x},  // 98
      {Family::Windows9x, 4, 90, "", OsClass::Windows9x},  // ME
      {Family::WindowsNt, 4, 0, "", std::nullopt},         // NT 4 without a service pack
      {Family::WindowsNt, 4, 0, "Service Pack 1", std::nullopt},
      {Family::WindowsNt, 4, 0, "Service Pack 2", std::nullopt},
      {Family::WindowsNt, 4, 0, "Service Pack 3", OsClass::WindowsNt4},
      {Family::WindowsNt, 4, 0, "Service Pack 6a", OsClass::WindowsNt4},
      {Family::WindowsNt, 3, 51, "Service Pack 5", std::nullopt},
      {Family::WindowsNt, 5, 0, "", OsClass::WindowsNt5OrLater},                // 2000
      {Family::WindowsNt, 5, 1, "Service Pack 3", OsClass::WindowsNt5OrLater},  // XP
      {Family::WindowsNt, 6, 1, "", OsClass::WindowsNt5OrLater},                // 7
      {Family::WindowsNt, 10, 0, "", OsClass::WindowsNt5OrLater},               // 10 and 11
      {Family::Other, 10, 0, "", std::nullopt},
  };
  // Several rows share 4.0, so the failure message prints the major, minor and service pack text
  // to tell them apart.
  for (const OsCase& c : cases) {
    OsVersion version;
    version.family = c.family;
    version.major = c.major;
    version.minor = c.minor;
    version.servicePack = QString::fromLatin1(c.servicePack);
    EXPECT_EQ(ClassifyOsVersion(version), c.expected)
        << c.major << "." << c.minor << " " << c.servicePack;
  }
}

// The result depends on the host, not on a table. It passes only on a system that CurrentOsClass
// reports as NT 5 or later.
TEST(OsCheckTest, TheRunningSystemIsSupported) {
  EXPECT_EQ(CurrentOsClass(), OsClass::WindowsNt5OrLater);
}

}  // namespace
}  // namespace murmex
