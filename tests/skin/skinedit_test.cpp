// The skinned edit.
#include <gtest/gtest.h>

#include "skinui/skinedit.h"
#include "skintest.h"
