#include "folder_mirror.h"

#include <windows.h>

#include <map>

#include "platform/win32/unique_handle.h"

namespace viewer {

using veneerkit::platform::UniqueFile;
using veneerkit::platform::UniqueFind;

namespace {

bool IsDotEntry(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// The folder's entries by name, "." and ".." left out.
std::map<std::wstring, WIN32_FIND_DATAW> ListEntries(const std::wstring& folder) {
    std::map<std::wstring, WIN32_FIND_DATAW> entries;
    WIN32_FIND_DATAW data;
    const UniqueFind find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return entries;
    do {
        if (!IsDotEntry(data.cFileName)) entries.emplace(data.cFileName, data);
    } while (FindNextFileW(find.get(), &data));
    return entries;
}

bool IsFolder(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsLink(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The entry's path with every link resolved, when it is a folder or a file on a disk; empty for a
// device, a FIFO or a socket, and for what cannot be opened. Opened for no access, which never
// waits on a FIFO.
std::wstring FinalPathOf(const std::wstring& path) {
    UniqueFile entry(CreateFileW(path.c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry || GetFileType(entry.get()) != FILE_TYPE_DISK) return {};
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD capacity = static_cast<DWORD>(buffer.size());
        const DWORD length =
            GetFinalPathNameByHandleW(entry.get(), buffer.data(), capacity, FILE_NAME_NORMALIZED);
        if (length == 0) return {};
        if (length < capacity) {
            buffer.resize(length);
            return buffer;
        }
        buffer.assign(length, L'\0');
    }
}

// Whether path, links resolved, lies inside root (a final path as FinalPathOf gives it).
bool LiesInside(const std::wstring& path, const std::wstring& root) {
    const std::wstring real = FinalPathOf(path);
    return real.size() > root.size() && real[root.size()] == L'\\' &&
           CompareStringOrdinal(real.c_str(), static_cast<int>(root.size()), root.c_str(),
                                static_cast<int>(root.size()), TRUE) == CSTR_EQUAL;
}

bool SameFile(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
    return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
           CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0;
}

void RemoveEntry(const std::wstring& path, const WIN32_FIND_DATAW& entry) {
    if (IsFolder(entry) && !IsLink(entry)) {
        RemoveFolderTree(path);
    } else if (IsFolder(entry)) {
        RemoveDirectoryW(path.c_str());
    } else {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
    }
}

bool MirrorInside(const std::wstring& source, const std::wstring& target,
                  const std::wstring& root) {
    CreateDirectoryW(target.c_str(), nullptr);
    const auto wanted = ListEntries(source);
    const auto present = ListEntries(target);
    bool complete = true;
    for (const auto& [name, entry] : present) {
        const auto match = wanted.find(name);
        if (match == wanted.end() || IsLink(match->second) ||
            IsFolder(match->second) != IsFolder(entry)) {
            RemoveEntry(target + L"\\" + name, entry);
        }
    }
    for (const auto& [name, entry] : wanted) {
        const std::wstring from = source + L"\\" + name;
        const std::wstring to = target + L"\\" + name;
        // Wine shows a Unix link as what it points to, so the resolved path is checked as well.
        if (IsLink(entry) || !LiesInside(from, root)) continue;
        if (IsFolder(entry)) {
            complete = MirrorInside(from, to, root) && complete;
            continue;
        }
        const auto copy = present.find(name);
        if (copy != present.end() && SameFile(entry, copy->second)) continue;
        // CopyFileW keeps the time of the last write, which the next round compares.
        complete = CopyFileW(from.c_str(), to.c_str(), FALSE) && complete;
    }
    return complete;
}

}  // namespace

bool MirrorFolder(const std::wstring& source, const std::wstring& target) {
    const std::wstring root = FinalPathOf(source);
    return !root.empty() && MirrorInside(source, target, root);
}

void RemoveFolderTree(const std::wstring& folder) {
    for (const auto& [name, entry] : ListEntries(folder)) RemoveEntry(folder + L"\\" + name, entry);
    RemoveDirectoryW(folder.c_str());
}

}  // namespace viewer
