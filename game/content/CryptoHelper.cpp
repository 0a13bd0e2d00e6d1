/*
 * Decryption and encryption share one path here. The passphrase is hashed with SHA-256, the digest
 * goes with the salt through PBKDF2, and the bytes that come out serve as AES key and IV for a
 * single cipher routine that runs in either direction. The content-file calls do the hashing and
 * hand over to the AES calls, which take their password bytes as given. OpenSSL failures turn into
 * ContentError, and digest and derived key are wiped on the way out.
 */
#include "game/content/CryptoHelper.h"

#include <array>
#include <cstdint>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include "ContentCryptoDefaults.h"
#include "game/content/ContentError.h"

namespace {

// 32 + 16 = 48 bytes: 0 to 31 are the key, 32 to 47 the IV.
constexpr size_t DERIVED_SIZE = CryptoHelper::KEY_SIZE + CryptoHelper::BLOCK_SIZE;

// Key first, then IV, drawn one after the other from the same derivation; wiped when it goes out of scope.
struct DerivedKey {
    std::array<uint8_t, DERIVED_SIZE> bytes{};
    // A plain memset just before the end of a lifetime may be optimized away; OPENSSL_cleanse is
    // not. As a destructor it also runs when a throw unwinds.
    ~DerivedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    const uint8_t* Key() const { return bytes.data(); }
    const uint8_t* Iv() const { return bytes.data() + CryptoHelper::KEY_SIZE; }
};

void Derive(std::span<const uint8_t> password, const ContentCryptoSettings& settings, DerivedKey& derived)
{
    // Default-constructed settings have 0 iterations, so settings nobody filled in stop here.
    if (settings.iterations < 1) throw ContentError("Content key derivation needs at least one iteration");
    // Salt, iteration count, hash and output order all shape key and IV: change one and existing
    // files no longer decrypt.
    const int ok = PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                                     settings.salt.data(), static_cast<int>(settings.salt.size()), settings.iterations,
                                     EVP_sha1(), static_cast<int>(DERIVED_SIZE), derived.bytes.data());
    if (ok != 1) throw ContentError("Content key derivation failed");
}

struct PasswordDigest {
    std::array<uint8_t, 32> bytes{};
    ~PasswordDigest() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// The digest becomes the PBKDF2 password, so a passphrase of any length enters the derivation as
// 32 bytes.
void HashPassphrase(const std::string& passphrase, PasswordDigest& digest)
{
    unsigned int size = 0;
    if (EVP_Digest(passphrase.data(), passphrase.size(), digest.bytes.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != digest.bytes.size())
        throw ContentError("Content passphrase hashing failed");
}

std::vector<uint8_t> RunCipher(std::span<const uint8_t> input, const DerivedKey& derived, bool encrypt)
{
    using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
    // Owned by the pointer, so each throw below still frees the context.
    Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, derived.Key(), derived.Iv(),
                                      encrypt ? 1 : 0) != 1)
        throw ContentError("Content cipher could not be set up");

    // EVP takes int lengths: a content file is far below 2 GB, and one that is not is refused, not truncated.
    if (input.size() > static_cast<size_t>(INT32_MAX) - 2 * CryptoHelper::BLOCK_SIZE)
        throw ContentError("Content file is too large");
    // Room for one block more than the input: padding adds 1 to 16 bytes when encrypting, so 40
    // bytes become 48 and 32 also become 48.
    std::vector<uint8_t> output(input.size() + CryptoHelper::BLOCK_SIZE);
    int written = 0;
    int finalWritten = 0;
    // Final appends where Update stopped. Decrypting 48 bytes that hold 40, Update writes 32 and
    // keeps the last block back; Final checks its padding and writes the other 8.
    const bool ok = EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) == 1 &&
                    EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) == 1;
    if (!ok) {
        // Update may already have written plaintext, so the buffer is wiped before it is freed.
        OPENSSL_cleanse(output.data(), output.size());
        throw ContentError("Content could not be decrypted (wrong key or damaged file)");
    }
    output.resize(static_cast<size_t>(written + finalWritten));
    return output;
}

} // namespace

ContentCryptoSettings CryptoHelper::BuiltInSettings()
{
    ContentCryptoSettings settings;
    settings.passphrase.assign(std::begin(CONTENT_PASSPHRASE_BYTES), std::end(CONTENT_PASSPHRASE_BYTES));
    settings.salt.assign(std::begin(CONTENT_SALT_BYTES), std::end(CONTENT_SALT_BYTES));
    settings.iterations = CONTENT_KEY_ITERATIONS;
    return settings;
}

std::vector<uint8_t> CryptoHelper::DeCryptContentFile(std::span<const uint8_t> bytesToBeDecrypted,
                                                      const ContentCryptoSettings& settings)
{
    PasswordDigest digest;
    HashPassphrase(settings.passphrase, digest);
    return AES_Decrypt(bytesToBeDecrypted, digest.bytes, settings);
}

// Passing the raw passphrase here gives another key than DeCryptContentFile does, since that one
// passes its SHA-256 digest.
std::vector<uint8_t> CryptoHelper::AES_Decrypt(std::span<const uint8_t> bytesToBeDecrypted,
                                               std::span<const uint8_t> passwordBytes, const ContentCryptoSettings& settings)
{
    // Checked before the costly derivation: 40 bytes leave a remainder of 8 and are refused at
    // once.
    if (bytesToBeDecrypted.size() % BLOCK_SIZE != 0)
        throw ContentError("Content is not a whole number of cipher blocks");
    DerivedKey derived;
    Derive(passwordBytes, settings, derived);
    return RunCipher(bytesToBeDecrypted, derived, false);
}

std::vector<uint8_t> CryptoHelper::EnCryptContentFile(std::span<const uint8_t> plainBytes,
                                                      const ContentCryptoSettings& settings)
{
    PasswordDigest digest;
    HashPassphrase(settings.passphrase, digest);
    return AES_Encrypt(plainBytes, digest.bytes, settings);
}

std::vector<uint8_t> CryptoHelper::AES_Encrypt(std::span<const uint8_t> plainBytes, std::span<const uint8_t> passwordBytes,
                                               const ContentCryptoSettings& settings)
{
    // No length check as in AES_Decrypt: padding fills up whatever the plain bytes leave open.
    DerivedKey derived;
    Derive(passwordBytes, settings, derived);
    return RunCipher(plainBytes, derived, true);
}
