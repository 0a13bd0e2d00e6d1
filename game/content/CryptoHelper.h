// CryptoHelper — turns a stored song content file (bare AES-256-CBC ciphertext) back into its MIDI bytes, and
// makes such files for the content tool. Key and IV both come from the passphrase, so a file has no header.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The key material: the build's settings unless a caller (the content tool) brings its own.
struct ContentCryptoSettings {
    std::string passphrase;
    std::vector<uint8_t> salt;
    int iterations = 0;
};

class CryptoHelper {
public:
    static constexpr size_t KEY_SIZE = 32;    // AES-256
    static constexpr size_t BLOCK_SIZE = 16;  // also the IV size

    static ContentCryptoSettings BuiltInSettings();

    // Both throw ContentError when the input is not whole blocks or its padding is wrong (a wrong key or a
    // damaged file). Each call runs the full key derivation; nothing is kept between calls.
    static std::vector<uint8_t> DeCryptContentFile(std::span<const uint8_t> bytesToBeDecrypted,
                                                   const ContentCryptoSettings& settings = BuiltInSettings());
    static std::vector<uint8_t> AES_Decrypt(std::span<const uint8_t> bytesToBeDecrypted,
                                            std::span<const uint8_t> passwordBytes,
                                            const ContentCryptoSettings& settings = BuiltInSettings());

    // The inverse, for the content tool and tests. Deterministic: the IV is derived, never drawn.
    static std::vector<uint8_t> EnCryptContentFile(std::span<const uint8_t> plainBytes,
                                                   const ContentCryptoSettings& settings = BuiltInSettings());
    static std::vector<uint8_t> AES_Encrypt(std::span<const uint8_t> plainBytes, std::span<const uint8_t> passwordBytes,
                                            const ContentCryptoSettings& settings = BuiltInSettings());
};
