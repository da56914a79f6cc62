// The owner of a COM interface pointer.
#pragma once

#include <windows.h>

#include <utility>

// Owns one reference to a COM interface and releases it when it goes, leaving the caller's
// GetLastError() as it was. Move-only: a reference is never shared between two owners.
template <typename TInterface>
class TComPtr {
 public:
  // An owner holding no interface.
  TComPtr() = default;
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;

  // The reference moves over; `other` is left holding nothing.
  TComPtr(TComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}

  // Releases the interface held here, then takes over the one of `other`, which is left empty.
  TComPtr& operator=(TComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }

  ~TComPtr() { Reset(); }

  // Calls go straight to the interface held, which must be there.
  TInterface* operator->() const { return pointer_; }

  // True when an interface is held.
  explicit operator bool() const { return pointer_ != nullptr; }

  // The interface held, still owned here; nullptr when there is none.
  TInterface* Get() const { return pointer_; }

  // Where a creating call (CoCreateInstance, QueryInterface) puts the new pointer; whatever was
  // held before is released first.
  void** Receive() {
    Reset();
    return reinterpret_cast<void**>(&pointer_);
  }

  // The same for a call that hands the new pointer back in its own type rather than as void**
  // (a property getter such as get_Application, IShellView's QueryActiveShellView).
  TInterface** ReceiveTyped() {
    Reset();
    return &pointer_;
  }

  // Releases the interface held, if any; the owner then holds nothing.
  void Reset() {
    if (pointer_ == nullptr) return;
    // Emptied before the call, so a Release that reaches back into the owner finds nothing.
    TInterface* const pointer = std::exchange(pointer_, nullptr);
    const DWORD lastError = GetLastError();
    pointer->Release();
    SetLastError(lastError);
  }

 private:
  TInterface* pointer_ = nullptr;
};
