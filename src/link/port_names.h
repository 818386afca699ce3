#pragma once

#include <QString>

#include <functional>

namespace murmex {

// The console names its port "COM1" … "COM4", an absolute device path (a USB adapter, a
// pseudo-terminal) or "SIM" (the simulated central unit). Returns the device to open, or an
// empty string when the name cannot be used.
QString ResolvePortName(const QString& name);

// Registered once at start-up: gives the device of the simulated central unit (for example the
// slave side of a pseudo-terminal), or an empty string when it is not available.
void SetSimulatedPortProvider(std::function<QString()> provider);

}  // namespace murmex
