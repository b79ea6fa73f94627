#pragma once
// The skin kit's XML reader: CXmlDocument parses a window description in place, CXmlNode walks it.
#include "skinui/xmldocument.h"
#include "skinui/xmlnode.h"
