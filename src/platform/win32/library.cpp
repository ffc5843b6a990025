#include "platform/library.h"

#include <windows.h>

#include <filesystem>
#include <vector>

#include "platform/files.h"

namespace tq4::platform {
namespace {

using std::filesystem::path;

constexpr DWORD kLongestText = 32768;

template <typename Query>
std::wstring textFrom(Query query) {
  std::wstring text(kLongestText, L'\0');
  const DWORD length = query(text.data(), kLongestText);
  text.resize(length < kLongestText ? length : 0);
  return text;
}

path systemFolder() { return textFrom(::GetSystemDirectoryW); }

// The usual search order without the current folder: the host program's folder, the system's, then PATH.
std::vector<path> searchFolders() {
  const path program = textFrom([](wchar_t* text, DWORD size) { return ::GetModuleFileNameW(nullptr, text, size); });
  std::vector<path> folders{program.parent_path(), systemFolder(), textFrom(::GetWindowsDirectoryW)};
  const std::wstring list =
      textFrom([](wchar_t* text, DWORD size) { return ::GetEnvironmentVariableW(L"PATH", text, size); });
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find(L';', start), list.size());
    folders.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

// The libraries that `file` itself imports are looked for beside it first.
void* load(const path& file) {
  return file.is_absolute() ? ::LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH) : nullptr;
}

}  // namespace

Library::Library(const std::string& name) {
  for (const path& folder : searchFolders()) {
    if (!isLoaded()) {
      handle_.reset(load(folder / hostPath(name)));
    }
  }
}

Library Library::packetCapture() {
  Library library{"WPCAP.dll"};
  if (!library.isLoaded()) {
    library.handle_.reset(load(systemFolder() / "Npcap" / "wpcap.dll"));
  }
  return library;
}

void Library::Unloader::operator()(void* handle) const { ::FreeLibrary(static_cast<HMODULE>(handle)); }

Library::AnyFunction Library::address(const char* name) const {
  return reinterpret_cast<AnyFunction>(::GetProcAddress(static_cast<HMODULE>(handle_.get()), name));
}

}  // namespace tq4::platform
