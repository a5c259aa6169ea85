#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "store_tree.h"

// The store file, version 1:
//
//   orvexa-store 1 <body length in decimal> <CRC-32 of the body, 8 lower-case hex digits>\n
//   <body>
//
// The body is binary, every integer a little-endian u32:
//   body   = rootCount, then per root: its value (0x80000001 for the current user), key
//   key    = name, valueCount, value..., subkeyCount, key...
//   value  = name, type, byteCount, the bytes as stored
//   name   = unitCount, then that many UTF-16LE units
// A root's own name is empty. The header's length and checksum must match the body exactly, so a
// file cut short or damaged anywhere is recognised as such rather than read in part.
//
// A store file holds at most 16 MiB, so that no file, whoever wrote it, costs a reader more.
namespace orvexa {

constexpr std::size_t kMaxStoreFileBytes = std::size_t{16} << 20;

std::string EncodeStore(const StoreTree& tree);

// The tree in a store file; none when the file is damaged, of another version, larger than
// kMaxStoreFileBytes or not a store.
std::optional<StoreTree> DecodeStore(std::string_view file);

}  // namespace orvexa
