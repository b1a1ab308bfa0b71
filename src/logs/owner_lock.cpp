/*
 * Moves a lock between objects so that held_ passes to the new owner: the moved-from object skips
 * _release(), and assignment first releases a lock the target holds.
 */
#include "logs/owner_lock.h"

#include <utility>

namespace logs {

OwnerLock::OwnerLock(OwnerLock&& other) noexcept
    : path_(std::move(other.path_)), handle_(other.handle_), held_(std::exchange(other.held_, false)) {}

OwnerLock& OwnerLock::operator=(OwnerLock&& other) noexcept {
    if (this != &other) {
        if (held_) _release();
        path_ = std::move(other.path_);
        handle_ = other.handle_;
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

OwnerLock::~OwnerLock() {
    if (held_) _release();
}

}  // namespace logs
