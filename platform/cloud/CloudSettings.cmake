# The cloud stand-in's remote-configuration document is a setting of the build: its address (file://, http:// or
# https://; empty for none) and the fetch time-out. At run time the environment variables of the same names
# override both, so a tester can point a built game at another document.
set(TUMBLEROO_REMOTE_CONFIG_URL "" CACHE STRING
    "Address of the remote-configuration document (file://, http:// or https://); empty for none")
set(TUMBLEROO_REMOTE_CONFIG_TIMEOUT "5" CACHE STRING "Seconds the remote-configuration fetch may take")

if(TUMBLEROO_REMOTE_CONFIG_URL MATCHES "[\n\r]")
    message(FATAL_ERROR "TUMBLEROO_REMOTE_CONFIG_URL must be one line")
endif()
if(NOT TUMBLEROO_REMOTE_CONFIG_URL STREQUAL "" AND NOT TUMBLEROO_REMOTE_CONFIG_URL MATCHES "^(file|https?)://")
    message(FATAL_ERROR "TUMBLEROO_REMOTE_CONFIG_URL must start with file://, http:// or https://")
endif()
if(NOT TUMBLEROO_REMOTE_CONFIG_TIMEOUT MATCHES "^[0-9]+(\\.[0-9]+)?$" OR TUMBLEROO_REMOTE_CONFIG_TIMEOUT LESS_EQUAL 0
   OR TUMBLEROO_REMOTE_CONFIG_TIMEOUT GREATER 600)
    message(FATAL_ERROR "TUMBLEROO_REMOTE_CONFIG_TIMEOUT must be a number of seconds above 0, at most 600")
endif()

# As a byte list, so no character of the address needs escaping in C++.
string(HEX "${TUMBLEROO_REMOTE_CONFIG_URL}" remote_config_url_hex)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " REMOTE_CONFIG_URL_BYTES "${remote_config_url_hex}")
set(REMOTE_CONFIG_TIMEOUT_SECONDS "${TUMBLEROO_REMOTE_CONFIG_TIMEOUT}")

set(TUMBLEROO_CLOUD_SETTINGS_DIR "${CMAKE_BINARY_DIR}/generated/cloud-settings")
configure_file("${CMAKE_CURRENT_LIST_DIR}/CloudBuildSettings.h.in"
               "${TUMBLEROO_CLOUD_SETTINGS_DIR}/CloudBuildSettings.h" @ONLY)
target_include_directories(tumbleroo_platform PRIVATE "${TUMBLEROO_CLOUD_SETTINGS_DIR}")
