#pragma once

#include <cstdint>

// The Windows error codes that the store returns, so hosts can test them as they test the
// registry's.
namespace orvexa {

constexpr int32_t kSuccess = 0;
constexpr int32_t kFileNotFound = 2;
constexpr int32_t kPathNotFound = 3;
constexpr int32_t kTooManyOpenFiles = 4;
constexpr int32_t kAccessDenied = 5;
constexpr int32_t kInvalidHandle = 6;
constexpr int32_t kNotEnoughMemory = 8;
constexpr int32_t kNotSupported = 50;
constexpr int32_t kInvalidParameter = 87;
constexpr int32_t kDiskFull = 112;
constexpr int32_t kAlreadyExists = 183;
constexpr int32_t kFilenameTooLong = 206;
constexpr int32_t kBadFileType = 222;
constexpr int32_t kFileTooLarge = 223;
constexpr int32_t kMoreData = 234;
constexpr int32_t kNoAccess = 998;
constexpr int32_t kRegistryIoFailed = 1016;
constexpr int32_t kKeyDeleted = 1018;

}  // namespace orvexa
