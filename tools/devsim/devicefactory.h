#pragma once
// Makes a device model by its kind name; null with a message for an unknown kind.
#include <memory>
#include <string>

#include "tools/devsim/device.h"

struct DeviceOptions {
    std::string configOverride;  // --config: replaces the config line of bms devices
    int addressOverride = -1;    // --address
};

std::unique_ptr<CDevice> CreateDevice(const std::string& kind, const std::string& name, const DeviceOptions& options,
                                      std::string* error);
