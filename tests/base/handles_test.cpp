// The owners of Windows handles and of COM interface pointers: when each closes what it holds,
// that it closes it once, and that the caller's last error survives the closing. The rules on a
// made-up handle kind that writes its closes down; each real kind on real handles under Wine.
#include "base/handles.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <unknwn.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/com_ptr.h"

namespace {

// ---- The owner's rules, on a handle kind whose closes are written down ----

// Handles are the addresses of `slots`; "no handle" is the address of `noSlot`, or nullptr. Like
// a close that fails, each close overwrites the last error.
int slots[2];
int noSlot;
std::vector<int*> closedSlots;

struct TRecordedTraits {
  using THandle = int*;
  static THandle InvalidValue() { return &noSlot; }
  static constexpr bool kNullAlsoInvalid = true;
  static void Close(int* slot) {
    closedSlots.push_back(slot);
    SetLastError(ERROR_GEN_FAILURE);
  }
};
using TRecordedOwner = THandleOwner<TRecordedTraits>;

TEST(HandleOwnerRules, ClosesEachHandleOnceAndOnlyHandlesAndKeepsTheLastError) {
  int* const first = &slots[0];
  int* const second = &slots[1];
  const struct {
    const char* what;
    std::function<void()> run;
    std::vector<int*> closed;  // in the order of closing
  } cases[] = {
      {"an owner going", [&] { TRecordedOwner owner(first); }, {first}},
      {"Reset, twice",
       [&] {
         TRecordedOwner owner(first);
         owner.Reset();
         EXPECT_FALSE(owner.Valid());
         owner.Reset();
       },
       {first}},
      {"Reset to another handle",
       [&] {
         TRecordedOwner owner(first);
         owner.Reset(second);
         EXPECT_EQ(closedSlots, std::vector<int*>{first});
         EXPECT_EQ(owner.Get(), second);
       },
       {first, second}},
      {"Reset of an empty owner to a handle",
       [&] {
         TRecordedOwner owner;
         owner.Reset(second);
       },
       {second}},
      {"move construction: the moved-from owner closes nothing",
       [&] {
         TRecordedOwner from(first);
         TRecordedOwner to(std::move(from));
         EXPECT_FALSE(from.Valid());
         EXPECT_EQ(to.Get(), first);
       },
       {first}},
      {"move assignment over a held handle",
       [&] {
         TRecordedOwner to(first);
         TRecordedOwner from(second);
         to = std::move(from);
         EXPECT_EQ(closedSlots, std::vector<int*>{first});
         EXPECT_FALSE(from.Valid());
         EXPECT_EQ(to.Get(), second);
       },
       {first, second}},
      {"move assignment of an empty owner",
       [&] {
         TRecordedOwner to(first);
         TRecordedOwner from;
         to = std::move(from);
         EXPECT_FALSE(to.Valid());
       },
       {first}},
      {"move assignment to itself",
       [&] {
         TRecordedOwner owner(first);
         TRecordedOwner& same = owner;
         owner = std::move(same);
         EXPECT_EQ(owner.Get(), first);
       },
       {first}},
      {"Release",
       [&] {
         TRecordedOwner owner(first);
         EXPECT_EQ(owner.Release(), first);
         EXPECT_FALSE(owner.Valid());
         EXPECT_EQ(owner.Get(), &noSlot);
       },
       {}},
      {"owners of no handle",
       [&] {
         TRecordedOwner byDefault;
         TRecordedOwner invalid(&noSlot);
         TRecordedOwner null(nullptr);
         EXPECT_FALSE(byDefault.Valid());
         EXPECT_FALSE(invalid.Valid());
         EXPECT_FALSE(null.Valid());
         null.Reset(nullptr);
         invalid.Reset();
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    closedSlots.clear();
    SetLastError(ERROR_SHARING_VIOLATION);
    c.run();
    EXPECT_EQ(closedSlots, c.closed);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }
}

// The values that Windows' functions return for "none" hold nothing in the owner of their kind.
template <class TOwner>
void ExpectHoldsNothing(typename TOwner::THandle value) {
  EXPECT_FALSE(TOwner(value).Valid());
  EXPECT_FALSE(TOwner().Valid());
}

TEST(HandleOwnerRules, TheFailureValuesOfEachKindHoldNothing) {
  ExpectHoldsNothing<TFileHandle>(INVALID_HANDLE_VALUE);
  ExpectHoldsNothing<TFileHandle>(nullptr);
  ExpectHoldsNothing<TFindHandle>(INVALID_HANDLE_VALUE);
  ExpectHoldsNothing<TFindHandle>(nullptr);
  ExpectHoldsNothing<TRegKeyHandle>(nullptr);
  ExpectHoldsNothing<TFontHandle>(nullptr);
  ExpectHoldsNothing<TBitmapHandle>(nullptr);
  ExpectHoldsNothing<TPaletteHandle>(nullptr);
  ExpectHoldsNothing<TIconHandle>(nullptr);
  ExpectHoldsNothing<TDcHandle>(nullptr);
  ExpectHoldsNothing<TWindowHandle>(nullptr);
}

// ---- Each kind on real handles: how to make one, and whether it is still open ----

struct TFileKind {
  using TOwner = TFileHandle;
  static constexpr char kName[] = "File";
  // The test program itself, opened for reading.
  static HANDLE Make() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  static bool IsOpen(HANDLE file) {
    DWORD flags = 0;
    return GetHandleInformation(file, &flags) != 0;
  }
};

struct TRegKeyKind {
  using TOwner = TRegKeyHandle;
  static constexpr char kName[] = "RegKey";
  static HKEY Make() {
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key);
    return key;
  }
  static bool IsOpen(HKEY key) {
    return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS;
  }
};

struct TFontKind {
  using TOwner = TFontHandle;
  static constexpr char kName[] = "Font";
  static HFONT Make() {
    LOGFONTW font{};
    font.lfHeight = -12;
    return CreateFontIndirectW(&font);
  }
  static bool IsOpen(HFONT font) { return GetObjectType(font) == OBJ_FONT; }
};

struct TBitmapKind {
  using TOwner = TBitmapHandle;
  static constexpr char kName[] = "Bitmap";
  static HBITMAP Make() { return CreateBitmap(4, 4, 1, 32, nullptr); }
  static bool IsOpen(HBITMAP bitmap) { return GetObjectType(bitmap) == OBJ_BITMAP; }
};

struct TPaletteKind {
  using TOwner = TPaletteHandle;
  static constexpr char kName[] = "Palette";
  static HPALETTE Make() {
    LOGPALETTE palette{};
    palette.palVersion = 0x300;
    palette.palNumEntries = 1;
    return CreatePalette(&palette);
  }
  static bool IsOpen(HPALETTE palette) { return GetObjectType(palette) == OBJ_PAL; }
};

struct TIconKind {
  using TOwner = TIconHandle;
  static constexpr char kName[] = "Icon";
  // A blank 16 by 16 icon: a mask row is 2 bytes, a colour row 16 pixels of 4 bytes.
  static HICON Make() {
    static const BYTE mask[16 * 2] = {};
    static const BYTE colours[16 * 16 * 4] = {};
    return CreateIcon(nullptr, 16, 16, 1, 32, mask, colours);
  }
  static bool IsOpen(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return true;
  }
};

struct TDcKind {
  using TOwner = TDcHandle;
  static constexpr char kName[] = "Dc";
  static HDC Make() { return CreateCompatibleDC(nullptr); }
  static bool IsOpen(HDC dc) { return GetObjectType(dc) == OBJ_MEMDC; }
};

struct TWindowKind {
  using TOwner = TWindowHandle;
  static constexpr char kName[] = "Window";
  static HWND Make() {
    return CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  static bool IsOpen(HWND window) { return IsWindow(window) != FALSE; }
};

template <class TKind>
class RealHandleTest : public testing::Test {
 protected:
  using TOwner = typename TKind::TOwner;
  using THandle = typename TOwner::THandle;

  // A new handle of the kind, open.
  static THandle Make() {
    const THandle handle = TKind::Make();
    EXPECT_TRUE(TOwner::IsValid(handle));
    EXPECT_TRUE(TKind::IsOpen(handle));
    return handle;
  }
  static bool IsOpen(THandle handle) { return TKind::IsOpen(handle); }
};

class TKindNames {
 public:
  template <class TKind>
  static std::string GetName(int) {
    return TKind::kName;
  }
};

using TRealKinds =
    testing::Types<TFileKind, TRegKeyKind, TFontKind, TBitmapKind, TPaletteKind, TIconKind, TDcKind, TWindowKind>;
TYPED_TEST_SUITE(RealHandleTest, TRealKinds, TKindNames);

TYPED_TEST(RealHandleTest, ClosesItsHandleWhenItGoesAndKeepsTheLastError) {
  using TOwner = typename TestFixture::TOwner;
  const auto handle = this->Make();
  {
    const TOwner owner(handle);
    EXPECT_TRUE(owner.Valid());
    EXPECT_TRUE(this->IsOpen(handle));
    SetLastError(ERROR_SHARING_VIOLATION);
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(this->IsOpen(handle));
}

TYPED_TEST(RealHandleTest, ResetClosesTheHeldHandleAndKeepsTheNewOne) {
  using TOwner = typename TestFixture::TOwner;
  const auto first = this->Make();
  const auto second = this->Make();
  TOwner owner(first);
  owner.Reset(second);
  EXPECT_FALSE(this->IsOpen(first));
  EXPECT_TRUE(this->IsOpen(second));
  EXPECT_EQ(owner.Get(), second);
  owner.Reset();
  EXPECT_FALSE(this->IsOpen(second));
  EXPECT_FALSE(owner.Valid());
}

TYPED_TEST(RealHandleTest, MovingHandsTheHandleOverAndClosesWhatItReplaces) {
  using TOwner = typename TestFixture::TOwner;
  const auto moved = this->Make();
  const auto replaced = this->Make();
  TOwner kept;
  {
    TOwner first(moved);
    TOwner second(std::move(first));
    TOwner third(replaced);
    third = std::move(second);
    EXPECT_FALSE(this->IsOpen(replaced));
    EXPECT_TRUE(this->IsOpen(moved));
    kept = std::move(third);
  }
  // The three moved-from owners went without closing anything.
  EXPECT_TRUE(this->IsOpen(moved));
  EXPECT_EQ(kept.Get(), moved);
  kept.Reset();
  EXPECT_FALSE(this->IsOpen(moved));
}

TYPED_TEST(RealHandleTest, ReleaseGivesTheHandleUpOpen) {
  using TOwner = typename TestFixture::TOwner;
  const auto handle = this->Make();
  {
    TOwner owner(handle);
    EXPECT_EQ(owner.Release(), handle);
    EXPECT_FALSE(owner.Valid());
  }
  EXPECT_TRUE(this->IsOpen(handle));
  TOwner(handle).Reset();  // the test's own clean-up
  EXPECT_FALSE(this->IsOpen(handle));
}

// A child window goes with its parent; the owner of the child, declared after the parent's,
// then finds its window gone, and the DestroyWindow that fails sets its own code.
TEST(WindowHandle, AFailingCloseStillLeavesTheCallersLastError) {
  TWindowHandle parent(TWindowKind::Make());
  ASSERT_TRUE(parent.Valid());
  TWindowHandle child(
      CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, parent.Get(), nullptr, nullptr, nullptr));
  ASSERT_TRUE(IsWindow(child.Get()));
  parent.Reset();
  ASSERT_FALSE(IsWindow(child.Get()));

  SetLastError(ERROR_SHARING_VIOLATION);
  child.Reset();
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

// ---- Selecting into a device context ----

TEST(ObjectSelection, SelectsTheObjectWhileItLivesThenPutsBackThePreviousOne) {
  const TDcHandle dc(TDcKind::Make());
  const TFontHandle font(TFontKind::Make());
  ASSERT_TRUE(dc.Valid());
  ASSERT_TRUE(font.Valid());
  const HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_FONT);
  {
    const TObjectSelection selection(dc.Get(), font.Get());
    EXPECT_TRUE(selection.Selected());
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_FONT), font.Get());
    SetLastError(ERROR_SHARING_VIOLATION);
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_FONT), original);
}

TEST(ObjectSelection, SelectsNothingForNoObjectOrWhenWindowsRefuses) {
  const TDcHandle dc(TDcKind::Make());
  const TDcHandle otherDc(TDcKind::Make());
  const TBitmapHandle bitmap(TBitmapKind::Make());
  const HGDIOBJ original = GetCurrentObject(otherDc.Get(), OBJ_BITMAP);
  {
    const TObjectSelection none(otherDc.Get(), nullptr);
    EXPECT_FALSE(none.Selected());
  }
  EXPECT_EQ(GetCurrentObject(otherDc.Get(), OBJ_BITMAP), original);

  // A bitmap is selected into one device context at a time.
  const TObjectSelection held(dc.Get(), bitmap.Get());
  ASSERT_TRUE(held.Selected());
  {
    const TObjectSelection refused(otherDc.Get(), bitmap.Get());
    EXPECT_FALSE(refused.Selected());
  }
  EXPECT_EQ(GetCurrentObject(otherDc.Get(), OBJ_BITMAP), original);
  EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), bitmap.Get());
}

// ---- COM interface pointers ----

// A COM object that counts the Release calls it gets and, like an object whose last reference
// goes, changes the last error while it is released.
class TCountingObject : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override {
    ++Releases;
    SetLastError(ERROR_GEN_FAILURE);
    return 0;
  }

  int Releases = 0;
};

// An owner of `object`, as a creating call would fill it.
TComPtr<IUnknown> Holding(IUnknown* object) {
  TComPtr<IUnknown> pointer;
  *pointer.Receive() = object;
  return pointer;
}

TEST(ComPtr, ReleasesEachInterfaceOnceAndKeepsTheLastError) {
  TCountingObject first;
  TCountingObject second;
  const struct {
    const char* what;
    std::function<void()> run;
    int firstReleases;
    int secondReleases;
  } cases[] = {
      {"an owner going",
       [&] {
         const TComPtr<IUnknown> pointer = Holding(&first);
         EXPECT_TRUE(pointer);
         EXPECT_EQ(pointer.Get(), &first);
         EXPECT_EQ(first.Releases, 0);
       },
       1, 0},
      {"Reset, twice",
       [&] {
         TComPtr<IUnknown> pointer = Holding(&first);
         pointer.Reset();
         EXPECT_FALSE(pointer);
         EXPECT_EQ(pointer.Get(), nullptr);
         pointer.Reset();
       },
       1, 0},
      {"move construction: the moved-from owner releases nothing",
       [&] {
         TComPtr<IUnknown> from = Holding(&first);
         const TComPtr<IUnknown> to(std::move(from));
         EXPECT_FALSE(from);
         EXPECT_EQ(to.Get(), &first);
       },
       1, 0},
      {"move assignment over a held interface",
       [&] {
         TComPtr<IUnknown> to = Holding(&first);
         TComPtr<IUnknown> from = Holding(&second);
         to = std::move(from);
         EXPECT_EQ(first.Releases, 1);
         EXPECT_EQ(second.Releases, 0);
         EXPECT_EQ(to.Get(), &second);
       },
       1, 1},
      {"Receive over a held interface",
       [&] {
         TComPtr<IUnknown> pointer = Holding(&first);
         void** slot = pointer.Receive();
         EXPECT_EQ(first.Releases, 1);
         EXPECT_EQ(*slot, nullptr);
         *slot = static_cast<IUnknown*>(&second);
         EXPECT_EQ(pointer.Get(), &second);
       },
       1, 1},
      {"an empty owner", [&] { const TComPtr<IUnknown> pointer; }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    first.Releases = 0;
    second.Releases = 0;
    SetLastError(ERROR_SHARING_VIOLATION);
    c.run();
    EXPECT_EQ(first.Releases, c.firstReleases);
    EXPECT_EQ(second.Releases, c.secondReleases);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }
}

TEST(ComPtr, CallsGoToTheInterfaceHeld) {
  TCountingObject object;
  const TComPtr<IUnknown> pointer = Holding(&object);
  void* other = &object;
  EXPECT_EQ(pointer->QueryInterface(IID_IUnknown, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

}  // namespace
