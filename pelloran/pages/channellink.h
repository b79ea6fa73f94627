#pragma once
// One row of the system's channel link list ("connectChannl.txt"): while it is enabled, the target
// channel's list on a TAB page shows the source channel's values, position by position. The pages copy
// the rows from the device window's first control configuration on every refresh (the tool bar's
// obtain-state commands switch them on and off).
#include <string>

struct ChannelLink {
    std::string source;
    std::string target;
    bool enabled = false;
};
