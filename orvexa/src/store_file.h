#pragma once

#include <cstdint>
#include <functional>

#include "store_tree.h"

// The user's store file, looked at for every call so that other processes' writes show at once.
namespace orvexa {

// The store as it is on disk now. A missing store reads as empty, and so does a damaged one or
// anything but a regular file of at most kMaxStoreFileBytes at its name. The file is read again
// only when it or its folder changed since the last read, or when that read could not be sure of
// it.
int32_t ReadStore(StoreTree& tree);

// Reads the store under the exclusive lock, lets `change` edit it, and writes it back when
// `change` returns 0 and reports a change; 223 when the store would then be larger than a store
// file may be. A damaged store file, or anything else at its name, is first kept aside as
// "store.corrupt-<seconds since 1970>", so nothing that was in it is lost.
int32_t UpdateStore(const std::function<int32_t(StoreTree& tree, bool& changed)>& change);

}  // namespace orvexa
