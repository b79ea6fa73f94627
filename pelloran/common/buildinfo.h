#pragma once

// The version text both programs show.
const char* PelloranVersion();
