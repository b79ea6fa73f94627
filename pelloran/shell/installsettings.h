#pragma once
// Settings of the installation, in "Pelloran.ini" beside the program: lines "Key=Value"; blank lines and
// lines beginning with ';', '#' or '[' are ignored. Keys:
//   AdminPasswordHash  the built-in administrator's password ("Admin"), in the hashed text form of
//                      PasswordHash; without a valid value nobody can log in as the administrator.
//   LoginSkipHash      the text of "Login.bin" that skips the login, in the same form; without a valid
//                      value the login is never skipped.
// The program carries no password of its own; tools/pwhash prints these lines for a chosen password.
#include <cstddef>
#include <string>

class InstallSettings {
public:
    static const char* const kAdminPasswordKey;  // "AdminPasswordHash"
    static const char* const kLoginSkipKey;      // "LoginSkipHash"

    // False when the file cannot be read; the settings are then empty.
    bool Load(const std::string& path);
    void Parse(const char* text, size_t size);

    const std::string& AdminPasswordHash() const { return m_adminPasswordHash; }
    const std::string& LoginSkipHash() const { return m_loginSkipHash; }
    void SetAdminPasswordHash(const std::string& hash) { m_adminPasswordHash = hash; }
    void SetLoginSkipHash(const std::string& hash) { m_loginSkipHash = hash; }

    // The whole typed text against the setting; false when the setting is missing or not a hashed form.
    bool AdminPasswordMatches(const char* typed) const;
    bool LoginSkipMatches(const char* text) const;

    // The file's text for these settings.
    std::string Format() const;

private:
    std::string m_adminPasswordHash;
    std::string m_loginSkipHash;
};
