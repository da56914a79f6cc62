// Owners of Windows handles: one move-only type per handle kind, closing its handle when it goes.
#pragma once

#include <windows.h>

#include <cassert>
#include <utility>

// Owns one handle of the kind `TTraits` describes and closes it when it goes, on Reset, and when
// another owner is moved over it. Closing leaves the caller's GetLastError() as it was, so the
// reason for a failure survives the clean-up. The traits give:
//   THandle                          the handle type;
//   static THandle InvalidValue()    the value that stands for "no handle";
//   static constexpr bool kNullAlsoInvalid
//                                    whether nullptr means "no handle" too;
//   static void Close(THandle)       closes a valid handle; its result is not looked at, since
//                                    nothing more can be done about a handle that will not close.
template <typename TTraits>
class THandleOwner {
 public:
  using THandle = typename TTraits::THandle;

  // True when `handle` is a handle rather than one of the values that mean "no handle".
  static bool IsValid(THandle handle) {
    if (handle == TTraits::InvalidValue()) return false;
    if constexpr (TTraits::kNullAlsoInvalid) {
      if (handle == nullptr) return false;
    }
    return true;
  }

  // An owner holding no handle.
  THandleOwner() = default;

  // Takes over `handle`, which may be one of the invalid values: the owner then holds nothing.
  explicit THandleOwner(THandle handle) : handle_(handle) {}

  // The handle moves over; `other` is left holding nothing.
  THandleOwner(THandleOwner&& other) noexcept : handle_(other.Release()) {}

  // Closes the handle held here, then takes over the one of `other`, which is left holding nothing.
  THandleOwner& operator=(THandleOwner&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  THandleOwner(const THandleOwner&) = delete;
  THandleOwner& operator=(const THandleOwner&) = delete;

  ~THandleOwner() { Reset(); }

  // The handle held, still owned here; the invalid value when there is none.
  THandle Get() const { return handle_; }

  // True when a handle is held.
  bool Valid() const { return IsValid(handle_); }

  // Gives the handle up without closing it and returns it; the owner then holds nothing.
  THandle Release() { return std::exchange(handle_, TTraits::InvalidValue()); }

  // Closes the handle held, if any, and takes over `handle` instead (by default nothing). The
  // new handle is in place before the old one closes, so the owner never holds a closed handle.
  void Reset(THandle handle = TTraits::InvalidValue()) {
    // Handing an owner its own handle would close the handle it goes on to hold.
    assert(!IsValid(handle) || handle != handle_);
    const THandle old = std::exchange(handle_, handle);
    if (!IsValid(old)) return;
    const DWORD lastError = GetLastError();
    TTraits::Close(old);
    SetLastError(lastError);
  }

 private:
  THandle handle_ = TTraits::InvalidValue();
};

// Traits of the handle kinds whose only "no handle" value is nullptr.
template <typename THandleType>
struct TNullInvalidTraits {
  using THandle = THandleType;
  static THandle InvalidValue() { return nullptr; }
  static constexpr bool kNullAlsoInvalid = false;
};

// Kernel handles: files, and anything else CloseHandle closes. The functions that open them
// report a failure as INVALID_HANDLE_VALUE, some as nullptr: both mean "no handle".
struct TKernelHandleTraits {
  using THandle = HANDLE;
  static THandle InvalidValue() { return INVALID_HANDLE_VALUE; }
  static constexpr bool kNullAlsoInvalid = true;
  static void Close(HANDLE handle) { CloseHandle(handle); }
};

// The searches of FindFirstFileW. A failed search is INVALID_HANDLE_VALUE; nullptr is never a
// search either, and is kept from FindClose as well.
struct TFindHandleTraits {
  using THandle = HANDLE;
  static THandle InvalidValue() { return INVALID_HANDLE_VALUE; }
  static constexpr bool kNullAlsoInvalid = true;
  static void Close(HANDLE search) { FindClose(search); }
};

// Registry keys the program opened or created. A predefined root (HKEY_CURRENT_USER and the
// like) is never held: closing one would close the process's shared handle to that root.
struct TRegKeyTraits : TNullInvalidTraits<HKEY> {
  static bool IsPredefinedRoot(HKEY key) {
    // The roots are the numbers 0x80000000 to 0x80000006, sign-extended in 64-bit programs.
    const auto value = reinterpret_cast<LONG_PTR>(key);
    return value >= reinterpret_cast<LONG_PTR>(HKEY_CLASSES_ROOT) && value <= reinterpret_cast<LONG_PTR>(HKEY_DYN_DATA);
  }
  static void Close(HKEY key) {
    assert(!IsPredefinedRoot(key));
    RegCloseKey(key);
  }
};

// GDI objects made by the program: fonts, bitmaps, palettes. An object must not be selected
// into a device context when it goes; TObjectSelection puts the previous one back in time.
template <typename TObject>
struct TGdiObjectTraits : TNullInvalidTraits<TObject> {
  static void Close(TObject object) { DeleteObject(object); }
};

// Icons the program made itself (CreateIconIndirect, CopyIcon), never the shared ones of LoadIcon.
struct TIconTraits : TNullInvalidTraits<HICON> {
  static void Close(HICON icon) { DestroyIcon(icon); }
};

// Device contexts the program created itself (CreateCompatibleDC), never those of GetDC.
struct TDcTraits : TNullInvalidTraits<HDC> {
  static void Close(HDC dc) { DeleteDC(dc); }
};

// Windows made by this thread; DestroyWindow only works on the thread that made the window.
struct TWindowTraits : TNullInvalidTraits<HWND> {
  static void Close(HWND window) { DestroyWindow(window); }
};

// Other kernel objects, closed like a file, each with a type of its own, so that a process is
// never handed where a file is expected.
struct TProcessTraits : TKernelHandleTraits {};
struct TThreadTraits : TKernelHandleTraits {};
struct TPipeTraits : TKernelHandleTraits {};
struct TTokenTraits : TKernelHandleTraits {};

// An open file or folder (CreateFileW).
using TFileHandle = THandleOwner<TKernelHandleTraits>;
// A process (CreateProcessW, DuplicateHandle of one); waited for, and its exit code read.
using TProcessHandle = THandleOwner<TProcessTraits>;
// A thread (the first thread of a started process).
using TThreadHandle = THandleOwner<TThreadTraits>;
// One end of an anonymous pipe (CreatePipe).
using TPipeHandle = THandleOwner<TPipeTraits>;
// A process's access token (OpenProcessToken).
using TTokenHandle = THandleOwner<TTokenTraits>;
// A file search of FindFirstFileW, ended with FindClose.
using TFindHandle = THandleOwner<TFindHandleTraits>;
// An open registry key, closed with RegCloseKey; never a predefined root.
using TRegKeyHandle = THandleOwner<TRegKeyTraits>;
// A font, deleted with DeleteObject.
using TFontHandle = THandleOwner<TGdiObjectTraits<HFONT>>;
// A bitmap, deleted with DeleteObject.
using TBitmapHandle = THandleOwner<TGdiObjectTraits<HBITMAP>>;
// A palette, deleted with DeleteObject.
using TPaletteHandle = THandleOwner<TGdiObjectTraits<HPALETTE>>;
// A brush the program made.
using TBrushHandle = THandleOwner<TGdiObjectTraits<HBRUSH>>;
// An icon the program made, destroyed with DestroyIcon.
using TIconHandle = THandleOwner<TIconTraits>;
// A device context the program created, deleted with DeleteDC.
using TDcHandle = THandleOwner<TDcTraits>;
// A window made by this thread, destroyed with DestroyWindow.
using TWindowHandle = THandleOwner<TWindowTraits>;

// Selects a GDI object (a font, a bitmap, a pen or a brush) into a device context for as long as
// it lives, then selects back the object that was there before, leaving the caller's
// GetLastError() as it was. Declared after the owner of the object, it goes first, so the object
// is no longer selected when its owner deletes it. A null object selects nothing.
class TObjectSelection {
 public:
  TObjectSelection(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(dc != nullptr && object != nullptr ? SelectObject(dc, object) : nullptr) {}
  TObjectSelection(const TObjectSelection&) = delete;
  TObjectSelection& operator=(const TObjectSelection&) = delete;
  ~TObjectSelection() {
    if (!Selected()) return;
    const DWORD lastError = GetLastError();
    SelectObject(dc_, previous_);
    SetLastError(lastError);
  }

  // True when the object was selected; false when there was none or Windows refused it.
  bool Selected() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};
