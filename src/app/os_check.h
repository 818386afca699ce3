#pragma once

#include <QString>

#include <optional>

namespace murmex {

// The class of operating system the console runs on; it decides how printers are listed.
enum class OsClass {
  Windows9x = 0,          // Windows 95, 98, ME: local printers only
  WindowsNt4 = 1,         // Windows NT 4 with Service Pack 3 or later
  WindowsNt5OrLater = 2,  // Windows 2000, XP and every later NT release
};

// What the system reports about itself.
struct OsVersion {
  enum class Family { Windows9x, WindowsNt, Other };
  Family family = Family::Other;
  int major = 0;
  int minor = 0;
  QString servicePack;  // e.g. "Service Pack 3"; empty when none is installed
};

// The class of a reported version, or nothing when the console cannot run on it. NT releases
// after 5 (Vista up to 11) belong to the newest class: they list printers the same way.
std::optional<OsClass> ClassifyOsVersion(const OsVersion& version);

// The class of the running system. On Windows it comes from the real version; other platforms
// are treated as a current system.
std::optional<OsClass> CurrentOsClass();

// The message shown before the program ends on an unsupported system.
QString InvalidOsVersionText();

}  // namespace murmex
