#pragma once
// The private-profile (INI file) calls of the system with their 8-bit (ANSI, GBK) semantics: on Windows the
// platform's own functions, natively a small reader and writer of our own that behaves the same way
// (sections in file order, the first section of a name answers lookups, names compared without regard to
// ASCII case, blanks around keys and values dropped, lines starting with ';' skipped in section reads).
// Paths may use '\\' as separator on both builds.
#include <cstdint>

namespace profile {

// All section names as NUL-terminated texts followed by one more NUL. Returns the characters stored
// without the final NUL; when the buffer is too small, the list is cut, closed by two NULs, and the result
// is size - 2. 0 for a missing file or a file without sections.
uint32_t ReadSectionNames(char* buffer, uint32_t size, const char* path);

// The lines "key=value" (or the bare text of a line without '=') of the first section of that name, in
// the same list form and with the same result as ReadSectionNames. 0 for a missing or empty section.
uint32_t ReadSection(const char* section, char* buffer, uint32_t size, const char* path);

// The value of a key (surrounding quotes removed), or `fallback` when the key is missing; cut to size - 1
// characters. Returns the characters stored.
uint32_t ReadString(const char* section, const char* key, const char* fallback, char* buffer, uint32_t size,
                    const char* path);

// The value read as a number (decimal, or with a 0x / 0o / 0b prefix, optional sign); `fallback` when the
// key is missing or empty.
uint32_t ReadInt(const char* section, const char* key, int32_t fallback, const char* path);

// Sets a key (creating the file and the section as needed). A null `value` deletes the key; a null `key`
// deletes the whole section. False when the file could not be written.
bool WriteString(const char* section, const char* key, const char* value, const char* path);

// Replaces the lines of a section with `lines` (NUL-separated, closed by a second NUL); a null `lines`
// deletes the section. False when the file could not be written.
bool WriteSection(const char* section, const char* lines, const char* path);

}  // namespace profile
