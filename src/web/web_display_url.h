#pragma once

#include "settings/web_display_settings.h"

#include <QString>

namespace murmex {

// The address a browser opens, with the key when one is set; a listen address that means every
// address of the machine is shown as this machine's loopback address.
QString WebDisplayUrl(const WebDisplaySettings& values, int port);

}  // namespace murmex
