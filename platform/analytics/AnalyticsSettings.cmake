# The analytics collector is a setting of the build: the address the engine and cloud destinations post their
# events to (http:// or https://; empty for none, the default). At run time the environment variable of the same
# name overrides it.
set(TUMBLEROO_ANALYTICS_URL "" CACHE STRING "Address of the analytics collector (http:// or https://); empty for none")
if(TUMBLEROO_ANALYTICS_URL MATCHES "[\n\r]")
    message(FATAL_ERROR "TUMBLEROO_ANALYTICS_URL must be one line")
endif()
if(NOT TUMBLEROO_ANALYTICS_URL STREQUAL "" AND NOT TUMBLEROO_ANALYTICS_URL MATCHES "^https?://")
    message(FATAL_ERROR "TUMBLEROO_ANALYTICS_URL must start with http:// or https://")
endif()
string(HEX "${TUMBLEROO_ANALYTICS_URL}" analytics_url_hex)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " ANALYTICS_URL_BYTES "${analytics_url_hex}")
set(TUMBLEROO_ANALYTICS_SETTINGS_DIR "${CMAKE_BINARY_DIR}/generated/analytics-settings")
configure_file("${CMAKE_CURRENT_LIST_DIR}/AnalyticsBuildSettings.h.in"
               "${TUMBLEROO_ANALYTICS_SETTINGS_DIR}/AnalyticsBuildSettings.h" @ONLY)
target_include_directories(tumbleroo_platform PRIVATE "${TUMBLEROO_ANALYTICS_SETTINGS_DIR}")
