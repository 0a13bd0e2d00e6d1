# The song content files' key material is a setting of the build. The defaults are the values every shipped
# content file was made with; a build that changes them can no longer open those files.
set(TUMBLEROO_CONTENT_PASSPHRASE "#Wq7Lpv-984!Rtz$Ku2e9y" CACHE STRING
    "Passphrase of the song content files (its SHA-256 is the key-derivation password)")
set(TUMBLEROO_CONTENT_SALT "5A11C37E2D94B648" CACHE STRING "Key-derivation salt of the song content files, in hexadecimal")
set(TUMBLEROO_CONTENT_ITERATIONS "1000" CACHE STRING "Key-derivation iteration count of the song content files")
mark_as_advanced(TUMBLEROO_CONTENT_PASSPHRASE TUMBLEROO_CONTENT_SALT TUMBLEROO_CONTENT_ITERATIONS)

# Messages name the setting, never its value.
if(TUMBLEROO_CONTENT_PASSPHRASE STREQUAL "")
    message(FATAL_ERROR "TUMBLEROO_CONTENT_PASSPHRASE must not be empty")
endif()
if(NOT TUMBLEROO_CONTENT_SALT MATCHES "^([0-9A-Fa-f][0-9A-Fa-f])+$")
    message(FATAL_ERROR "TUMBLEROO_CONTENT_SALT must be a non-empty even number of hexadecimal digits")
endif()
if(NOT TUMBLEROO_CONTENT_ITERATIONS MATCHES "^[1-9][0-9]*$" OR TUMBLEROO_CONTENT_ITERATIONS GREATER 10000000)
    message(FATAL_ERROR "TUMBLEROO_CONTENT_ITERATIONS must be a whole number from 1 to 10000000")
endif()

# As byte lists, so no character of the passphrase needs escaping in C++.
string(HEX "${TUMBLEROO_CONTENT_PASSPHRASE}" passphrase_hex)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " CONTENT_PASSPHRASE_BYTES "${passphrase_hex}")
string(TOLOWER "${TUMBLEROO_CONTENT_SALT}" salt_hex)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " CONTENT_SALT_BYTES "${salt_hex}")
set(CONTENT_KEY_ITERATIONS "${TUMBLEROO_CONTENT_ITERATIONS}")

# Only the decryption source includes the generated header; the fuzz build reaches it through this folder.
set(TUMBLEROO_CONTENT_CRYPTO_DIR "${CMAKE_BINARY_DIR}/generated/content-crypto" CACHE INTERNAL "")
configure_file("${CMAKE_CURRENT_LIST_DIR}/ContentCryptoDefaults.h.in"
               "${TUMBLEROO_CONTENT_CRYPTO_DIR}/ContentCryptoDefaults.h" @ONLY)
target_include_directories(tumbleroo_game PRIVATE "${TUMBLEROO_CONTENT_CRYPTO_DIR}")
