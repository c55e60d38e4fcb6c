/*
 * Fills an output device's fixed product-name field from a string, cutting it to fit and always
 * leaving a terminating NUL.
 */
#include "platform/queue/EngineOutput.h"

#include <algorithm>
#include <cstring>

void setProductName(OutputDeviceCaps &caps, const std::string &name)
{
    std::memset(caps.productName, 0, sizeof caps.productName);
    std::size_t n = std::min(name.size(), sizeof caps.productName - 1);
    std::memcpy(caps.productName, name.data(), n);
}
