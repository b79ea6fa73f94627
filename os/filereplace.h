#pragma once
// Puts a finished temporary file in place of a target file in one step, so that a reader sees either the
// whole old file or the whole new one, never half a file. Both paths must lie in the same folder.

namespace os {

// Moves `tempPath` over `targetPath` (which may or may not exist), flushing it to the disk first.
// Returns false when that failed; the temporary file is then left where it was.
bool ReplaceFileWith(const char* tempPath, const char* targetPath);

}  // namespace os
